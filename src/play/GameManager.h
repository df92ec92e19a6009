#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/PuzzleLevel.h"
#include "board/PuzzleOperations.h"
#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Physics.h"
#include "engine/Ray.h"
#include "play/DeadEndWatch.h"
#include "play/LevelResult.h"
#include "play/SavedLevel.h"
#include "ui/FocusNavigation.h"
#include "ui/PanelKeys.h"

namespace engine {
class BlurEffect;
class Camera;
class GameObject;
class Label;
class ParticleSystem;
class SlicedSprite;
class Sprite;
class TileRenderer;
class Transform;
}  // namespace engine

class AutoZoomCamera;
class FocusRing;
class X;
class NoMovesPanel;
class PausePanel;
class ProgressBarSprite;
class PuzzleTileView;
class SimpleAnimationPositionSprite;
class ToolButtonSprite;
class WonPanel;
struct GameOptions;

// The controller of the game scene: one per scene, so every level played starts from a fresh
// controller. It holds the level in play (the loaded record and the working copy), the tile
// objects, the selection, score, clock, undo list and the state flags the tools and lessons
// read and write.
//
// Its members are defined where their subsystems are: level start and layout in
// GameManager.cpp, the frame loop, taps, gestures and removals in GameManagerInput.cpp, the
// questions, pause, win and focus in GameManagerFlow.cpp, keyboard play and the mouse hover in
// GameManagerKeyboard.cpp, the tool inventory, tips and messages
// in gametools/GameManagerToolButtons.cpp, the tools at work in gametools/GameManagerTools.cpp,
// the lessons in tutorials/GameManagerLessons.cpp, the level kept across runs in
// play/GameManagerResume.cpp.
class GameManager final : public engine::Cloneable<GameManager> {
  public:
    // The level to play; the menu sets it before it opens the game scene. -1: none chosen.
    static std::int32_t selectedLevel;

    // Board-edge limits of the pinch and drag.
    static constexpr float kMinZoom = 1, kMaxZoom = 2.5f;
    static constexpr float kPanLimitX = 4.8f, kPanLimitY = 3.6f;
    static constexpr float kDragMinPixels = 20;
    // Scale change of one wheel notch, as a pinch of about 33 pixels would make.
    static constexpr float kWheelStep = 0.1f;
    static constexpr std::int32_t kLastLevel = 63;

    // --- scene settings ---
    // Loads a level by id; the packaged level files when not set.
    std::function<std::optional<PuzzleLevel>(std::int32_t)> fileHandler;
    AutoZoomCamera* autoCamera = nullptr;
    engine::Camera* gameCamera = nullptr;
    engine::Camera* uiCamera = nullptr;
    engine::Transform* autoZoomArea = nullptr;
    engine::Transform* tileArea = nullptr;
    engine::Transform* tileAreaUndo = nullptr;
    engine::Transform* classicBlock = nullptr;
    engine::Transform* slovakBlock = nullptr;
    std::vector<engine::TextureRef> symbolsBamboo, symbolsCharacters, symbolsCoins, symbolsWinds,
        symbolsDragons, symbolsFlowers, symbolsSeasons;
    engine::TextureRef sprFind;
    engine::TextureRef texImmobile;
    std::vector<engine::TextureRef> symbolsSkBamboo, symbolsSkCharacters, symbolsSkCoins,
        symbolsSkWinds, symbolsSkDragons, symbolsSkFlowers, symbolsSkSeasons;
    engine::TextureRef sprSkFind;
    engine::TextureRef texSkImmobile;
    std::vector<engine::TextureRef> sprNozniceLeft, sprNozniceRight;
    engine::AnimationCurve hintHighlightAnimation;
    engine::AnimationCurve unselectableRotationAnimation, unselectableScaleAnimation;
    engine::ParticleSystem* psUnlock = nullptr;
    engine::Material matUnlockClassic, matUnlockSlovak;
    engine::Transform* lastMoveArea = nullptr;
    engine::Sprite* sprGameArea = nullptr;
    engine::Sprite* sprLastMove = nullptr;
    engine::Sprite* sprPanelPictogram = nullptr;
    SimpleAnimationPositionSprite* topPanelAnim = nullptr;
    SimpleAnimationPositionSprite* rightPanelAnim = nullptr;
    ProgressBarSprite* progTime = nullptr;
    engine::Label* txtRemainingTiles = nullptr;
    engine::Label* txtTime = nullptr;
    engine::Label* txtScore = nullptr;
    engine::Label* txtScoreTitle = nullptr;
    // The six tool buttons in tool id order (undo, shuffle, hint, dragon, smoke, luck).
    ToolButtonSprite* btnUndo = nullptr;
    ToolButtonSprite* btnShuffle = nullptr;
    ToolButtonSprite* btnHint = nullptr;
    ToolButtonSprite* btnDragon = nullptr;
    ToolButtonSprite* btnSmoke = nullptr;
    ToolButtonSprite* btnLuck = nullptr;
    std::vector<engine::Transform*> trToolTips;
    std::vector<engine::Label*> txtToolTips;
    engine::GameObject* objToolBlocker = nullptr;
    SimpleAnimationPositionSprite* bottomPanel = nullptr;
    engine::GameObject* btnPopupYes = nullptr;
    engine::GameObject* btnPopupNo = nullptr;
    engine::GameObject* btnPopupCancel = nullptr;
    engine::Label* txtPopup = nullptr;
    engine::Label* txtYes = nullptr;
    engine::Label* txtNo = nullptr;
    engine::Label* txtCancel = nullptr;
    SimpleAnimationPositionSprite* tutorialPanel = nullptr;
    engine::Label* txtTutorial = nullptr;
    PausePanel* pause = nullptr;
    // The level-complete panel with the rate-us prompt.
    WonPanel* gameWon = nullptr;
    NoMovesPanel* noMoves = nullptr;
    engine::Sprite* fullOverlay = nullptr;
    engine::BlurEffect* blurEffect = nullptr;
    engine::GameObject* objBlocker = nullptr;
    // The part of the game camera's view the HUD leaves to the board (world units); set by the
    // scene's layout.
    engine::Vector2 boardRoom{1e9f, 1e9f};
    // Program settings shared with the scene (the seed of the next deal); may be null.
    GameOptions* options = nullptr;

    // --- level and play state ---
    std::optional<PuzzleLevel> _openLevel;
    PuzzleLevel currentLevel;
    std::optional<Solution> currentSolution;
    // The removal order the deal recorded, kept as dealt (currentSolution moves on).
    std::optional<Solution> dealtSolution;
    engine::Vector3 singleBlockSize;
    engine::Vector3 lastMoveAreaPosition;
    engine::TileRenderer* _tileMeshRenderer = nullptr;
    std::vector<std::int32_t> pouziteNoznice{0, 1, 2, 3, 4, 5};
    std::vector<PuzzleTileView*> undoList;
    engine::Vector2 realPuzzleDimensions;
    std::int32_t remainingTilesValue = 0;
    float timeFromStart = 0;
    std::int32_t timeFromStartSeconds = 0;
    std::int32_t scoreValue = 0;
    bool _dragonBreath = false;
    float scoreBonusTime = 0;
    float scoreBonus = 0;
    std::vector<float> scoreOverSession;
    engine::Ray ray;
    std::optional<engine::RaycastHit> hit;
    PuzzleTileView* hitTile = nullptr;
    PuzzleTileView* previousHitTile = nullptr;

    // --- state flags ---
    bool INPUT_LOCK = true;
    bool UI_LOCK = false;
    bool FULL_INIT = false;
    bool GAME_RUNNING = false;
    bool GAME_RESTART = false;
    bool GAME_TO_MENU = false;
    bool RATE_US_VISIBLE = false;
    bool RETURNING_FROM_RATE = false;
    bool CAN_ZOOM = true;
    bool PAIR_MOVING = false;
    bool TUTORIAL_ACTIVE = false;
    bool WAITING_FOR_ONE_PAIR = false;
    bool WAITING_FOR_ONE_TILE = false;
    bool WAITING_FOR_NO_MOVES = false;
    bool LUCK_ACTIVE = false;
    bool HINT_ACTIVE = false;
    bool UNDO_ACTIVE = false;
    bool SHUFFLE_ACTIVE = false;
    bool DRAGON_WAITING = false;
    bool DRAGON_ACTIVE = false;
    bool SMOKE_ACTIVE = false;
    bool UPDATING_CAMERA = false;

    // What the last win left in the save (empty until a level is won).
    std::optional<LevelResultOutcome> lastResult;
    // The seed the board was dealt with.
    std::optional<std::uint32_t> dealSeed;

    // --- properties ---
    std::int32_t Score() const { return scoreValue; }
    void SetScore(std::int32_t value);
    std::int32_t RemainingTiles() const { return remainingTilesValue; }
    void SetRemainingTiles(std::int32_t value);
    // The bonus for the move scored now; renews the bonus window.
    float GetBonusScore();
    // 3 gold, 2 silver, 1 bronze, 0 none, against the level's (raised) times.
    int MedalForTime(float t) const;
    // The pause goal: the medal still in reach at the shown seconds, and its time.
    std::pair<float, int> PauseTarget() const;

    // --- level start ---
    void LoadLevel(std::int32_t levelID);
    engine::Routine DelayedLevelLoading();
    void InitGameField();
    void PlaceTileOnPosition(const PuzzleTile& tileData, std::function<void()> onComplete);
    engine::TextureRef GetSpriteForTileValue(std::string_view tileValue) const;
    void LockLockedTiles();
    void RefreshSelectable();
    void ReloadSingleBlockSize();

    // --- play ---
    engine::Routine AnimateAndDestroy(PuzzleTileView* tile0);
    engine::Routine AnimateAndDestroy(PuzzleTileView* tile0, PuzzleTileView* tile1);
    engine::Routine SmashUnlockingTiles(PuzzleTileView* tile0, PuzzleTileView* tile1);
    engine::Routine MoveTilesToLastMoveBox(PuzzleTileView* tile0, PuzzleTileView* tile1,
                                           float delay);
    void UnlockLocked(std::int32_t lockGroup);
    void LockUnlocked(std::int32_t lockGroup);
    void AddToUndoList(PuzzleTileView* tile0);
    void AddToUndoList(PuzzleTileView* tile0, PuzzleTileView* tile1);
    void CheckIfComplete();
    // The tile objects on the board and in the undo area, in child order.
    std::vector<PuzzleTileView*> BoardTiles() const;
    std::vector<PuzzleTileView*> UndoTiles() const;
    // The board's tile object of a record's place, or null.
    PuzzleTileView* TileAt(std::int32_t row, std::int32_t column, std::int32_t layer) const;
    // Board input is accepted: the level is built, nothing locks taps.
    bool AcceptsTaps() const { return GAME_RUNNING && !INPUT_LOCK; }

    // --- tool inventory, tips and messages ---
    // Tool ids: 0 undo, 1 shuffle, 2 hint, 3 dragon breath, 4 smoke bomb, 5 lucky charm.
    static constexpr int kToolCount = 6;
    // Seconds a long press on a tool button takes to open its tip.
    static constexpr float kLongPress = 0.5f;
    void SetStartToolCount();
    void RefreshToolCount();
    // All buttons unusable but the one of `activeTool` (none for an id outside 0..5).
    void DeactivateAllToolsExcept(int activeTool);
    // Calls `onComplete` (may be empty) once `time` + 0.5 s of running play have passed.
    void FillTools(float time, std::function<void()> onComplete);
    void ToolUndoInfo();
    void ToolShuffleInfo();
    void ToolHintInfo();
    void ToolDragonInfo();
    void ToolSmokeInfo();
    void ToolLuckInfo();
    void HideToolTip();
    void ToolInfoPauseUnpause();
    // Tells what a tool did on the bottom message panel, without buttons, for `hold` seconds.
    void ShowToolMessage(const std::string& key, float hold);
    // One unit of tool `id` used: the count on X drops by one, is stored, and the button shows it.
    void ConsumeTool(int id);
    // The button of tool `id`, or null.
    ToolButtonSprite* ToolButton(int id) const;
    // A tip is open (from its info operation until HideToolTip).
    bool toolTipOpen() const { return tipOpen_; }

    // --- the six tools at work (src/gametools/GameManagerTools.cpp) ---
    // Tool ids of the game scene.
    enum ToolId : int { kUndo = 0, kShuffle = 1, kHint = 2, kDragon = 3, kSmoke = 4, kLuck = 5 };
    static constexpr float kHintSeconds = 5;
    static constexpr float kSmokeSpeed = 25;  // seconds of level time taken back per second
    // The use operations, as the tool buttons call them.
    void ToolUndo();
    void ToolShuffle();
    void ShuffleConfirmed();
    void ShuffleDenied();
    engine::Routine enShuffle(std::function<void()> onComplete);
    void ToolHint();
    engine::Routine EnableHintAfterSeconds(float sec);
    void ToolDragonBreath();
    void DragonCancelled();
    engine::Routine DragonDestroy(std::string tileValue);
    void ToolSmokeBomb();
    engine::Routine enToolSmokeBomb();
    void ToolLuckyCharm();
    void UnLuck();
    // A press of tool `id`'s button or of its desktop key: acts only where the button can be
    // pressed (its count above 0, the game running or stuck without moves). False when refused.
    bool PressTool(int id);
    // The count of tool `id` on the app object (0 without one).
    std::int32_t ToolCount(int id) const;

    // --- lessons (tutorials/GameManagerLessons.cpp) ---
    // Starts the lesson of the level being played, if it has not been finished yet.
    void StartTutorial();
    engine::Routine Tutorial1();
    engine::Routine Tutorial2();
    engine::Routine Tutorial3();
    engine::Routine Tutorial4();
    engine::Routine Tutorial5();
    engine::Routine Tutorial6();
    engine::Routine Tutorial7();

    // --- flow: questions, pause, win, no moves, leaving ---
    void ShowRestartPopup();
    void ShowToMenuPopup();
    void PopupYesClicked();
    void PopupNoClicked();
    void RestartConfirmed();
    void RestartDenied();
    void ToMenuConfirmed();
    void ToMenuDenied();
    void PauseGame();
    void PauseSoundClicked();
    void PauseMusicClicked();
    void PauseContinueClicked();
    void PauseRestartClicked();
    void PauseToMenuClicked();
    void ShowGameWon();
    void OnNextClicked();
    void OnCloseRateUsClicked();
    engine::Routine RateUsContinueLoading(float delay);
    void ShowNoMoves();
    void HideNoMoves();
    void OnMenuClicked();
    void OnRestartClicked();
    void DirtyRestart();
    engine::Routine enShowGameWon();
    engine::Routine ResetCameraMatrix();
    // The pause panel is up and its continue has not been pressed.
    bool pauseOpen() const { return pauseOpen_; }

    // --- dead-end warning (play/GameManagerDeadEnd.cpp) ---
    // A completion check that leaves moves asks the solver, on its worker, whether the board can
    // still be cleared; a proven dead end shows a calm line on the HUD and makes the undo and
    // shuffle buttons glow until the board changes back (undo, shuffle) or the level ends.
    // Frames an answer may take at 60 fps and still come within 100 ms of the check.
    static constexpr int kDeadEndFrameBudget = 6;
    // Scene settings: the line (its object is shown and hidden) and the glows behind the undo
    // and shuffle buttons.
    engine::Label* txtDeadEnd = nullptr;
    std::vector<engine::Sprite*> deadEndGlows;
    // Answers whether a board can still be cleared; the exact solver when not set.
    DeadEndWatch::Solver deadEndSolver;
    void WatchForDeadEnd();
    // The pause panel's switch: the warning off or on, stored at once.
    void PauseDeadEndClicked();
    bool deadEndShown() const { return deadBoard_.has_value(); }
    // A question is with the solver and its answer has not been applied.
    bool deadEndPending() const { return deadEndWatch_.Open(); }
    // Frames from the last answered question to its answer being applied; -1 before any.
    int deadEndAnswerFrames() const { return deadEndFrames_; }
    // Blocks until the solver has answered the open question (true) or `seconds` passed. The
    // answer is applied by the next frame step, as in play.
    bool WaitForDeadEndAnswer(float seconds);
    // --- the level kept across runs (play/GameManagerResume.cpp) ---
    // Set by the menu's offer: the next game scene continues the saved level instead of
    // dealing a new board. Taken (and cleared) by that scene's deal.
    static bool resumeSavedLevel;
    // The level's state now, as the store keeps it.
    SavedLevel CaptureLevelState() const;
    // Writes the state once per change, when the board has settled after a move or a tool;
    // drops it once the level is cleared. Runs every frame.
    void KeepLevelState();
    // Forgets the saved state: the level was restarted or left.
    void DropLevelState();

    // --- keyboard play and the mouse hover (play/GameManagerKeyboard.cpp) ---
    // The arrow keys move a focus between free tiles, Enter or Space taps the focused tile, Tab
    // (Shift+Tab back) goes to the next free tile that pairs with the selected one (any free tile
    // with none selected). The focus shows from the first of these keys on; a mouse or finger
    // press puts it away until the next. A mouse pointer over a free tile lifts its highlight.
    // The ring that shows the focus; set by the scene.
    FocusRing* focusRing = nullptr;
    // The ring that shows the keyboard focus on a panel's buttons; set by the scene.
    FocusRing* panelFocusRing = nullptr;
    // The tile the focus is on, or null (also while the focus is put away).
    PuzzleTileView* FocusedTile() const;
    // The panel button the keyboard focus is on, or null while the ring is put away.
    engine::GameObject* PanelFocus() const { return panelKeys_.focused(); }
    PuzzleTileView* HoveredTile() const { return hovered_; }
    // The tiles the focus may rest on (free ones on the board), in reading order: row, column,
    // then the upper layer first.
    std::vector<PuzzleTileView*> FocusableTiles() const;
    // Where the focus measures a tile from: its centre on the screen.
    std::optional<engine::Vector2> FocusPoint(const PuzzleTileView& tile) const;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void RemapLinks(const engine::CloneMap& map) override;

  private:
    // Lesson steps shared by the lessons.
    void ShowTutorialText(const char* key);
    engine::Routine HideTutorialAndSettle();
    engine::Routine OpenTutorial();
    engine::Routine FinishTutorial(bool X::*flag);
    void GrantTool(int id);
    void OfferTool(int id, const char* key);
    engine::Routine TeachToolOnLockedBoard(int id, const char* key, const bool& used);
    using TileFilter = std::function<bool(const PuzzleTile&)>;
    // Greys every tile `keep` does not pick and makes it refuse taps; the picked ones are put in
    // their plain look and take taps when `plainKept`, and stay as they are otherwise.
    void FocusTiles(const TileFilter& keep, bool plainKept);
    engine::Routine FocusTutorial(const char* key, TileFilter keep, bool plainKept, bool& waiting,
                                  bool spareCentre, bool X::*flag);

    void ClockStep(float dt);
    // A tap at a screen point on the board. False when the tap ended the frame (no gestures
    // then).
    bool TapSteps(engine::Vector2 screen);
    engine::Camera* BoardCamera() const;
    // Keys on the panel that is up (play/GameManagerPanelKeys.cpp): its buttons, and this
    // frame's keys on them (true when a key was used).
    PanelButtons OpenPanelButtons() const;
    bool PanelKeysStep();
    // Keyboard play and the hover (play/GameManagerKeyboard.cpp); `keysTaken` when the keys of
    // this frame went to a panel.
    void KeyboardPlay(bool keysTaken);
    void SetFocus(PuzzleTileView* tile);
    bool Focusable(const PuzzleTileView* tile) const;
    // Moves a focus off a tile that left the board or stopped being free to the nearest free one.
    void KeepFocusOnBoard();
    // The tile the focus starts on when it first shows.
    PuzzleTileView* FocusStart() const;
    void MoveFocus(FocusDirection direction);
    void FocusNextMatch(bool backwards);
    // A tap where a finger would touch the focused tile.
    void TapFocused();
    void HoverLift();
    void SetHovered(PuzzleTileView* tile);
    void Gestures();
    void DesktopGestures();
    void Pinch();
    void Drag();
    void Deselect();
    void ClampPosition();
    void ZoomBoardBy(float d, std::optional<engine::Vector2> around);
    void HidePreviousMoveTile();
    void ScoreMove(float basePoints, int tilesRemoved);
    void Turn(PuzzleTileView* tile);
    void SetHudCount(engine::Label* label, std::int32_t value);
    void RefreshClockLabel();
    bool FitWidthLimited() const { return fitWidthLimited_; }
    // The escape key (and P) as the situation asks; desktop reach of the tool tips.
    void KeyAnswers();
    // The bottom message panel is up (a question or a tool message).
    bool BottomPanelVisible() const;
    void ToolTipInput();
    // The tool whose button lies under a screen point on the tool panel, or -1.
    int ToolUnder(engine::Vector2 screen) const;
    void ShowToolInfo(int id);
    void AskQuestion(const char* key, bool& flag);
    void CloseQuestion(bool& flag);
    engine::Routine FillToolsRoutine(float time, std::function<void()> onComplete);

    // Tools (src/gametools/GameManagerTools.cpp).
    void ToolKeys();
    void ShakeToolButton(int id);
    void SetPopupTexts(const char* key);
    void AskOnBottomPanel();
    void ResumeFromNoMoves();
    // A removal has left the board but is not scored yet (its routine still runs).
    bool RemovalInFlight() const;
    // Every entry of the current solution is a free tile on the board.
    bool SolutionStillFree() const;
    void UndoBurnedGroup();
    void UndoFoundTile();
    void UndoPair();
    void ReturnToBoard(PuzzleTileView* tile, std::function<void()> onArrival);
    void ShowNewestInLastMoveBox();
    void WindScoreBack();
    engine::Routine CountPlayTime(float seconds, std::function<void()> onComplete);

    // Dead-end warning (play/GameManagerDeadEnd.cpp).
    // Applies the solver's answer at the start of the frame step, and takes the warning down
    // once the board is no longer the lost one or a part of it.
    void DeadEndStep();
    bool StillDeadEnd() const;
    void ShowDeadEnd();
    void HideDeadEnd();
    void RemapDeadEndLinks(const engine::CloneMap& map);
    DeadEndWatch deadEndWatch_;
    // The board proven lost while the warning is up; what is left of it after later removals is
    // lost too, so the warning stays while the board only shrinks from it.
    std::optional<PuzzleLevel> deadBoard_;
    // The board as the warning last saw it, and the undo list's length then: a shorter list
    // means an undo has begun.
    PuzzleLevel deadEndSeen_;
    std::size_t deadEndUndoSize_ = 0;
    bool deadEndRecheck_ = false;
    // The last board the solver answered for: checking it again asks nothing.
    std::optional<PuzzleLevel> deadEndAnswered_;
    int deadEndAskedFrame_ = 0;
    int deadEndFrames_ = -1;
    // Level kept across runs.
    bool ResumeSavedBoard();
    void PlaceResumedTile(const PuzzleTile& tile, engine::Transform* area);
    bool LevelCleared() const;
    // The last state written (or resumed), its clock left out; none until play is ready.
    // Compared as a record: encoding it at every step cost a resting level more than drawing.
    std::optional<SavedLevel> keptState_;
    bool keptDropped_ = false;
    // Running play time the lucky charm has been at work, for its rest to be kept.
    float luckPlayed_ = 0;

    bool fitWidthLimited_ = false;
    bool pauseOpen_ = false;
    bool tipOpen_ = false;
    // The open tip stopped the clock, so its close starts it again; a tip opened while the game
    // was not running leaves the clock alone both ways.
    bool tipPausedGame_ = false;
    // A press on a tool button that may become a long press: the tool and when it began.
    int pressTool_ = -1;
    float pressStart_ = 0;
    engine::Vector2 pressAt_;

    // The keyboard on the open panel's buttons.
    PanelKeys panelKeys_;
    // Keyboard focus and hover.
    PuzzleTileView* focused_ = nullptr;
    bool focusShown_ = false;
    // Where the focused tile last stood on the screen, to find its nearest free neighbour once
    // it has gone.
    engine::Vector2 focusAt_;
    PuzzleTileView* hovered_ = nullptr;
};
