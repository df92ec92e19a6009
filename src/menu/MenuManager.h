#pragma once

#include <cstdint>
#include <vector>

#include "board/PuzzleLevelFileHandler.h"
#include "data/LevelOpener.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {
class Camera;
class GameObject;
class Label;
class ParticleSystem;
class Sprite;
}  // namespace engine

class LevelPanel;
class LevelPrompt;
class MenuLayout;
class MenuLessons;
class ParallaxScrolling;

// The controller of the menu scene, on the scene object "Managers". Builds the menu when the
// scene starts, fresh or coming back from a level (then on the page of the level just played,
// with its unlock, the menu lessons and, after the last level, the game-complete panel); runs
// the buttons of the home screen, the instructions panel, the tile-theme switch and the back
// key; hands a chosen level to the level prompt and starts the game scene from it.
class MenuManager final : public engine::Cloneable<MenuManager>, public LevelOpener {
  public:
    // Map positions of the home screen and the three level pages.
    static constexpr float kHome = 0;
    static constexpr float kPage1 = 19.2f;
    static constexpr float kPage2 = 38.4f;
    static constexpr float kPage3 = 57.6f;
    static constexpr std::int32_t kLastLevel = 63;
    static constexpr float kMoveSeconds = 1;
    // A page asked for by a key or the wheel.
    static constexpr float kPageMoveSeconds = 0.5f;
    static constexpr float kHomeButtonSeconds = 0.25f;

    // Switch sprites of the menu's switch collection.
    static constexpr int kSoundOn = 21, kSoundOff = 22, kMusicOn = 16, kMusicOff = 17;

    // Rest and shown places of the two big panels.
    static constexpr engine::Vector3 kInfoRest{-20, 0, -13};
    static constexpr float kInfoLeaveX = 20;
    static constexpr engine::Vector3 kGameCompleteRest{-18, 0, -13};
    static constexpr float kGameCompleteLeaveX = 18;
    static constexpr engine::Color kInfoOverlay{0.023529412f, 0.09019608f, 0.023529412f, 0};
    static constexpr float kInfoOverlayAlpha = 0.78431374f;
    static constexpr engine::Color kGameCompleteOverlay{0, 0.2f, 0, 0};
    static constexpr float kGameCompleteOverlayAlpha = 0.5f;
    // Theme previews: the one shown at 0, the other waiting at the side.
    static constexpr float kPreviewAside = 5;

    // Set by the game scene whenever it returns to the menu; cleared by the menu's build.
    static bool returnedFromGame;
    // Set when a won level unlocked the next; the map shows the unlock, and the build clears it.
    static bool unlockLevel;

    // The map position of the page holding level `levelID`: the first page for ids up to 27,
    // the second up to 45, the third above (ids past the last level stay on it).
    static float PageOf(std::int32_t levelID);
    // Where the map shows level `levelID` in the window's layout: its page, or in a tall window
    // its set.
    float MapPositionOf(std::int32_t levelID) const;

    // --- scene settings ---
    ParallaxScrolling* scroll = nullptr;
    // The layout for the window's shape; the wide one as built when not set.
    MenuLayout* layout = nullptr;
    PuzzleLevelFileHandler fileHandler;
    std::vector<LevelPanel*> levelPanels;
    LevelPrompt* levelPrompt = nullptr;
    MenuLessons* tutorial = nullptr;
    // The object the lessons draw on; switched on before a lesson shows.
    engine::GameObject* tutorialObject = nullptr;
    engine::Camera* cam1 = nullptr;
    engine::Camera* cam2 = nullptr;
    engine::Sprite* sprSound = nullptr;
    engine::Sprite* sprMusic = nullptr;
    engine::GameObject* btnHome = nullptr;
    engine::GameObject* tilesClassic = nullptr;
    engine::GameObject* tilesSlovak = nullptr;
    engine::Label* txtChestCoins = nullptr;
    engine::GameObject* infoPanel = nullptr;
    engine::Sprite* sprFullOverlay = nullptr;
    engine::GameObject* gameComplete = nullptr;
    engine::Label* txtGameComplete = nullptr;
    engine::ParticleSystem* psGameComplete = nullptr;
    engine::GameObject* fullscreenBlocker = nullptr;
    engine::GameObject* firstScreenBlocker = nullptr;
    engine::GameObject* secondScreenBlocker = nullptr;
    engine::Label* txtInstructionsTitle = nullptr;
    engine::Label* txtGoal = nullptr;
    engine::Label* txtInstructions = nullptr;
    engine::Label* txtTools = nullptr;
    engine::Label* txtInstrUndo = nullptr;
    engine::Label* txtInstrShuffle = nullptr;
    engine::Label* txtInstrHint = nullptr;
    engine::Label* txtInstrDragon = nullptr;
    engine::Label* txtInstrSmoke = nullptr;
    engine::Label* txtInstrLuck = nullptr;
    // A camera refresh is running.
    bool UPDATING_CAMERA = false;

    // Where the chosen level is kept for the game scene, which reads it when it starts.
    std::int32_t* selectedLevel = nullptr;
    // On a desktop the player's window stays as the player chose it (size, windowed or full
    // screen), the back key on the level map goes home instead of quitting, and quitting
    // stores the player's data first.
    bool desktop = kDesktopByDefault;

    // --- bound to buttons ---
    void OnPlayClicked();
    void OnHomeClicked();
    void OnSoundsClicked();
    void OnMusicClicked();
    void OnInfoClicked();
    void InfoClosed();
    void GameCompleteClosed();
    void TilesetRightClicked();
    void TilesetLeftClicked();
    void HideLevelPrompt();
    void PlayLevel();

    // Opens the level prompt for a level (X::LoadLevel calls it for a tapped level button).
    void LoadLevel(std::int32_t levelID, OneSave levelSave) override;

    // The map one page to the right (+1) or left (-1), as the keys and the wheel ask; nothing
    // while a panel, a lesson or a motion is in front.
    void MovePage(int direction);
    // The back key.
    void Back();

    engine::Routine InitMainMenu();
    engine::Routine InitMainMenuFromGame();
    engine::Routine ResetCameraMatrix();

  protected:
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void RemapLinks(const engine::CloneMap& map) override;

  private:
#if defined(__ANDROID__)
    static constexpr bool kDesktopByDefault = false;
#else
    static constexpr bool kDesktopByDefault = true;
#endif

    void MapReached();
    void HomeReached();
    void SharedSetUp();
    void SetInstructionTexts();
    void ShowGameComplete();
    void SwitchTheme(bool fromLeft);
    void ClosePanel(engine::GameObject* panel, float leaveX, engine::Vector3 rest);
    void SetScrolling(bool on);
    void SetActive(engine::GameObject* object, bool active);
    void Quit();
};
