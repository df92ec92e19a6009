/*
 * Drives the menu scene: Start picks one of two build routines, which spread their work over
 * several frames behind the full-screen blocker, and button handlers, the back key and page moves
 * take over from there. The first and second screen blockers double as state, the first being
 * active on the map and the second on the home screen. Handlers that start a motion raise the
 * full-screen blocker and lower it in the motion's completion callback; Back and MovePage read it
 * to ignore input meanwhile. Scrolling is switched off when a panel, lesson or level prompt opens
 * and on again by the methods that close the panels and the prompt. Player data comes through
 * X::i, which may be null.
 */
#include "menu/MenuManager.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "app/SceneChange.h"
#include "audio/AM.h"
#include "base/Log.h"
#include "base/SceneIndex.h"
#include "data/X.h"
#include "engine/Camera.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/TransformTweens.h"
#include "engine/World.h"
#include "localization/LocalizationManager.h"
#include "menu/LevelPanel.h"
#include "menu/LevelPrompt.h"
#include "menu/MenuCalls.h"
#include "menu/MenuLayout.h"
#include "menu/MenuLessons.h"
#include "menu/ParallaxScrolling.h"

// These are static so that the values outlive the scene's objects and carry over from the game
// scene to the next menu.
bool MenuManager::returnedFromGame = false;
bool MenuManager::unlockLevel = false;

namespace {

using menu::GetText;
using menu::PlayButtonSound;

}  // namespace

float MenuManager::PageOf(std::int32_t levelID) {
    if (levelID < 28) return kPage1;
    if (levelID < 46) return kPage2;
    return kPage3;
}

float MenuManager::MapPositionOf(std::int32_t levelID) const {
    return layout != nullptr ? layout->MapPositionOf(levelID) : PageOf(levelID);
}

void MenuManager::RemapLinks(const engine::CloneMap& map) {
    map.Remap(scroll);
    map.Remap(layout);
    map.Remap(levelPanels);
    map.Remap(levelPrompt);
    map.Remap(cam1);
    map.Remap(cam2);
    map.Remap(sprSound);
    map.Remap(sprMusic);
    map.Remap(sprFullOverlay);
    map.Remap(psGameComplete);
    map.Remap(txtChestCoins);
    map.Remap(txtGameComplete);
    // The list holds the addresses of the members, so Remap changes the members themselves and not
    // copies of their pointers.
    for (engine::GameObject** link :
         {&tutorialObject, &btnHome, &tilesClassic, &tilesSlovak, &infoPanel, &gameComplete,
          &fullscreenBlocker, &firstScreenBlocker, &secondScreenBlocker})
        map.Remap(*link);
    for (engine::Label** link :
         {&txtInstructionsTitle, &txtGoal, &txtInstructions, &txtTools, &txtInstrUndo,
          &txtInstrShuffle, &txtInstrHint, &txtInstrDragon, &txtInstrSmoke, &txtInstrLuck})
        map.Remap(*link);
}

void MenuManager::SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

void MenuManager::SetScrolling(bool on) {
    if (scroll) scroll->SetEnabled(on);
}

// The two callbacks cover arrival by dragging. Moves started by buttons and keys pass their own
// completion to MoveToPosition instead.
void MenuManager::Start() {
    if (scroll) scroll->SetDragCompletitions([this] { MapReached(); }, [this] { HomeReached(); });
    if (returnedFromGame) {
        StartRoutine(InitMainMenuFromGame());
    } else {
        StartRoutine(InitMainMenu());
    }
}

// Runs on arrival at the map from the home side, whether by a drag, the play button or MovePage.
// It also starts the first lesson while firstTutorialMenu is unset, with scrolling held off during
// it.
void MenuManager::MapReached() {
    SetActive(firstScreenBlocker, true);
    SetActive(secondScreenBlocker, false);
    if (btnHome) {
        engine::DOScale(*btnHome->transform(), 1, kHomeButtonSeconds)
            .SetEase(engine::Ease::OutBack);
    }
    if (X::i && !X::i->firstTutorialMenu && tutorial) {
        SetScrolling(false);
        SetActive(tutorialObject, true);
        tutorial->ShowFirstLevelTutorial(nullptr);
    }
}

// The counterpart of MapReached for a drag; OnHomeClicked makes the same changes itself, but
// shrinks the button at the start of its move.
void MenuManager::HomeReached() {
    SetActive(firstScreenBlocker, false);
    SetActive(secondScreenBlocker, true);
    if (btnHome) engine::DOScale(*btnHome->transform(), 0, kHomeButtonSeconds);
}

// Brings the scene in line with the saved settings, for both build routines. Without player data
// it returns at once and everything here stays as built, the instruction texts included.
void MenuManager::SharedSetUp() {
    if (!X::i) return;
    const X& x = *X::i;
    if (sprSound) sprSound->SetSprite(x.sounds ? kSoundOn : kSoundOff);
    if (sprMusic) sprMusic->SetSprite(x.music ? kMusicOn : kMusicOff);
    engine::GameObject* shown = x.classicTileset ? tilesClassic : tilesSlovak;
    engine::GameObject* aside = x.classicTileset ? tilesSlovak : tilesClassic;
    if (shown) shown->transform()->SetLocalPosition({0, 0, 0});
    if (aside) aside->transform()->SetLocalPosition({kPreviewAside, 0, 0});
    if (txtChestCoins) txtChestCoins->text = std::to_string(x.coins);
    SetInstructionTexts();
    // Hidden by scale, not by SetActive, because MapReached and InitMainMenuFromGame grow it back
    // with a tween. In the latter this has to run before that tween starts.
    if (btnHome) btnHome->transform()->SetLocalScale({0, 0, 0});
}

void MenuManager::SetInstructionTexts() {
    const std::pair<engine::Label*, std::string> texts[] = {
        {txtInstructionsTitle, GetText("INSTRUCTIONS_TITLE")},
        {txtGoal, LocalizationManager::i().GetLabel("GOAL")},
        {txtInstructions, GetText("INSTRUCTIONS")},
        {txtTools, LocalizationManager::i().GetLabel("INSTR_TOOLS")},
        {txtInstrUndo, GetText("INSTR_UNDO")},
        {txtInstrShuffle, GetText("INSTR_SHUFFLE")},
        {txtInstrHint, GetText("INSTR_HINT")},
        {txtInstrDragon, GetText("INSTR_DRAGON")},
        {txtInstrSmoke, GetText("INSTR_SMOKE")},
        {txtInstrLuck, GetText("INSTR_LUCK")},
    };
    for (const auto& [label, text] : texts) {
        if (label) label->text = text;
    }
}

// The build for a fresh start, which begins on the home screen. The panels are filled last and
// without an unlock animation, and only then is the full-screen blocker lowered.
engine::Routine MenuManager::InitMainMenu() {
    engine::Screen& screen = world()->screen();
    if (X::i) {
        X::i->screenWidth = screen.width();
        X::i->screenHeight = screen.height();
        // The stored size is kept with the longer side as width: a 1080 by 1920 screen is stored
        // as 1920 by 1080. The swap comes before the routine is started, because ResetCameraMatrix
        // reads these two values when not on a desktop.
        if (X::i->screenWidth < X::i->screenHeight) {
            std::swap(X::i->screenWidth, X::i->screenHeight);
            StartRoutine(ResetCameraMatrix());
        }
    }
    SetActive(fullscreenBlocker, true);
    SetActive(firstScreenBlocker, false);
    SetActive(secondScreenBlocker, true);
    SharedSetUp();
    co_await engine::wait::next_frame();

    if (AM::i) {
        AM::i->InitAudio();
        AM::i->PlayMenuMusic(0.2f);
    }
    co_await engine::wait::next_frame();

    // Reads a level file once, so the first level tapped opens without that first read.
    (void)PuzzleLevelFileHandler::LoadXML(0);
    co_await engine::wait::next_frame();

    for (std::size_t k = 0; k < levelPanels.size(); ++k) {
        if (levelPanels[k]) levelPanels[k]->SetPanel(static_cast<int>(k), false);
    }
    SetActive(fullscreenBlocker, false);
}

// The build after a level, which opens on the map instead of the home screen. Without
// selectedLevel, L is 0: that falls on the first page and matches neither a lesson nor the last
// level.
engine::Routine MenuManager::InitMainMenuFromGame() {
    const std::int32_t L = selectedLevel ? *selectedLevel : 0;
    // Cleared early, so that a later Start takes the fresh build unless the flag has been set
    // again.
    returnedFromGame = false;
    SetActive(fullscreenBlocker, true);
    SetActive(firstScreenBlocker, true);
    SetActive(secondScreenBlocker, false);

    float page = PageOf(L);
    if (layout != nullptr && layout->tall()) {
        // A tall window shows one set: the one where the unlock plays, else the level's own.
        page = layout->MapPositionOf(unlockLevel && X::i ? X::i->GetSave().lastUnlockedLevel : L);
    } else if (unlockLevel && X::i) {
        // A set that opens a new page is shown on that page.
        const std::int32_t last = X::i->GetSave().lastUnlockedLevel;
        // Winning level 27 unlocks 28: PageOf(27) is 19.2, but the new level is on the page at
        // 38.4. In the same way 46 leads to 57.6. Other unlocks stay on the page of the level
        // played.
        if (last == 28) {
            page = kPage2;
        } else if (last == 46) {
            page = kPage3;
        }
    }
    // Set before the first wait, so the map is already on its page while the rest of the build
    // runs.
    if (scroll) scroll->SetPositionDirty(page);
    co_await engine::wait::next_frame();

    SharedSetUp();
    if (AM::i) AM::i->PlayMenuMusic(0.2f);
    co_await engine::wait::next_frame();

    (void)PuzzleLevelFileHandler::LoadXML(0);
    co_await engine::wait::next_frame();
    co_await engine::wait::next_frame();

    for (std::size_t k = 0; k < levelPanels.size(); ++k) {
        if (levelPanels[k]) levelPanels[k]->SetPanel(static_cast<int>(k), unlockLevel);
    }
    // Cleared only now, because the choice of page and each SetPanel call above read it. Clearing
    // it sooner would lose the unlock.
    unlockLevel = false;
    SetActive(fullscreenBlocker, false);
    if (btnHome) {
        engine::DOScale(*btnHome->transform(), 1, kHomeButtonSeconds)
            .SetEase(engine::Ease::OutBack);
    }

    if (X::i && tutorial) {
        const X& x = *X::i;
        // Coming back from level 1 shows the second lesson only if the first is done and neither
        // flag of the second is set. The branch for level 2 follows the same pattern one lesson
        // further on.
        if (L == 1 && x.firstTutorial && !x.secondTutorialMenu && !x.secondTutorial) {
            SetScrolling(false);
            SetActive(tutorialObject, true);
            tutorial->ShowSecondLevelTutorial(nullptr);
        } else if (L == 2 && x.secondTutorial && !x.thirdTutorialMenu && !x.thirdTutorial) {
            SetScrolling(false);
            SetActive(tutorialObject, true);
            tutorial->ShowThirdLevelTutorial(nullptr);
        }
    }

    if (L == kLastLevel) ShowGameComplete();
}

// Picks the stronger ending text only when all 63 levels have medal 3; a single lower medal, or
// missing player data, gives ENDGAME_1.
void MenuManager::ShowGameComplete() {
    bool allGold = false;
    if (X::i) {
        const Save& save = X::i->GetSave();
        // Levels are indexed by their id, so the list needs at least 64 entries for index 63 to
        // exist. With fewer, allGold is false and the loop does not run.
        allGold = save.levels.size() > static_cast<std::size_t>(kLastLevel);
        for (std::int32_t id = 1; allGold && id <= kLastLevel; ++id)
            allGold = save.levels[static_cast<std::size_t>(id)].medal == 3;
    }
    if (txtGameComplete) txtGameComplete->text = GetText(allGold ? "ENDGAME_2" : "ENDGAME_1");
    SetScrolling(false);
    PlayButtonSound();
    SetActive(fullscreenBlocker, true);
    if (sprFullOverlay) {
        // This colour has alpha 0, so the overlay is switched on invisible and the fade brings it
        // in from there.
        sprFullOverlay->color = kGameCompleteOverlay;
        sprFullOverlay->gameObject()->SetActive(true);
        engine::DOFade(*sprFullOverlay, kGameCompleteOverlayAlpha, 0.4f);
    }
    if (psGameComplete) psGameComplete->Play();
    if (gameComplete) {
        // The panel starts moving after 1 second and takes half a second, so the blocker comes
        // down about 1.5 seconds after the call.
        engine::DOLocalMoveX(*gameComplete->transform(), 0, 0.5f)
            .SetDelay(1)
            .SetEase(engine::Ease::OutBack)
            .OnComplete([this] { SetActive(fullscreenBlocker, false); });
    }
}

// Moves to the last unlocked level, or to level 1 without player data. The completion runs
// MapReached, so a player who clicks gets the same home button and first lesson as one who drags.
void MenuManager::OnPlayClicked() {
    SetActive(fullscreenBlocker, true);
    if (AM::i) AM::i->PlaySound(S::PLAY, 1);
    const float target = MapPositionOf(X::i ? X::i->GetSave().lastUnlockedLevel : 1);
    if (scroll) {
        scroll->MoveToPosition(target, kMoveSeconds, [this] {
            SetActive(fullscreenBlocker, false);
            MapReached();
        });
    }
}

// The button shrinks as the move begins, while the screen blockers change over only on arrival.
// Until then firstScreenBlocker still marks the map as the current screen.
void MenuManager::OnHomeClicked() {
    if (btnHome) engine::DOScale(*btnHome->transform(), 0, kHomeButtonSeconds);
    SetActive(fullscreenBlocker, true);
    PlayButtonSound();
    if (scroll) {
        scroll->MoveToPosition(kHome, kMoveSeconds, [this] {
            SetActive(fullscreenBlocker, false);
            SetActive(firstScreenBlocker, false);
            SetActive(secondScreenBlocker, true);
        });
    }
}

// The audio manager does the toggling when there is one; otherwise the setting is flipped and
// saved here. The sprite is chosen afterwards, from the setting as it stands after the toggle.
void MenuManager::OnSoundsClicked() {
    if (AM::i) {
        AM::i->ToggleSound();
    } else if (X::i) {
        X::i->sounds = !X::i->sounds;
        X::i->SaveMinimal();
    }
    PlayButtonSound();
    if (sprSound && X::i) sprSound->SetSprite(X::i->sounds ? kSoundOn : kSoundOff);
}

void MenuManager::OnMusicClicked() {
    if (AM::i) {
        AM::i->ToggleMusic();
    } else if (X::i) {
        X::i->music = !X::i->music;
        X::i->SaveMinimal();
    }
    PlayButtonSound();
    if (!X::i) return;
    // Read after the toggle: when the music is now on, the menu track has to be asked for again.
    if (X::i->music) {
        if (AM::i) AM::i->PlayMenuMusic(0);
        if (sprMusic) sprMusic->SetSprite(kMusicOn);
    } else if (sprMusic) {
        sprMusic->SetSprite(kMusicOff);
    }
}

// Scrolling stays off while the panel is open; ClosePanel turns it back on.
void MenuManager::OnInfoClicked() {
    SetScrolling(false);
    PlayButtonSound();
    SetActive(fullscreenBlocker, true);
    if (sprFullOverlay) {
        sprFullOverlay->color = kInfoOverlay;
        sprFullOverlay->gameObject()->SetActive(true);
        engine::DOFade(*sprFullOverlay, kInfoOverlayAlpha, 0.4f);
    }
    if (infoPanel) {
        engine::DOLocalMoveX(*infoPanel->transform(), 0, 0.5f)
            .SetEase(engine::Ease::OutBack)
            .OnComplete([this] { SetActive(fullscreenBlocker, false); });
    }
}

void MenuManager::InfoClosed() {
    ClosePanel(infoPanel, kInfoLeaveX, kInfoRest);
}

void MenuManager::GameCompleteClosed() {
    ClosePanel(gameComplete, kGameCompleteLeaveX, kGameCompleteRest);
}

// Both panels cross the screen from left to right. The instructions panel rests at x -20, is shown
// at 0, leaves towards 20 and is then put back at -20, so the next opening comes in from the left
// again.
void MenuManager::ClosePanel(engine::GameObject* panel, float leaveX, engine::Vector3 rest) {
    SetScrolling(true);
    PlayButtonSound();
    SetActive(fullscreenBlocker, true);
    if (panel) {
        engine::DOLocalMoveX(*panel->transform(), leaveX, 0.4f).SetEase(engine::Ease::InBack);
    }
    // The panel and its rest place are captured by value, because this can run after ClosePanel
    // has returned.
    auto done = [this, panel, rest] {
        SetActive(fullscreenBlocker, false);
        if (sprFullOverlay) sprFullOverlay->gameObject()->SetActive(false);
        if (panel) panel->transform()->SetLocalPosition(rest);
    };
    if (sprFullOverlay) {
        // The fade takes 0.5 seconds and the slide 0.4, so the panel has left the view before it
        // jumps back to its rest place.
        engine::DOFade(*sprFullOverlay, 0, 0.5f).OnComplete(done);
    } else {
        done();
    }
}

void MenuManager::TilesetRightClicked() {
    SwitchTheme(true);
}

void MenuManager::TilesetLeftClicked() {
    SwitchTheme(false);
}

// The new preview comes in from the left for the right arrow and from the right for the left.
void MenuManager::SwitchTheme(bool fromLeft) {
    if (!X::i) return;
    PlayButtonSound();
    SetActive(fullscreenBlocker, true);
    // A copy of the old setting: both previews are chosen from it, and the new setting is its
    // opposite.
    const bool classic = X::i->classicTileset;
    engine::GameObject* incoming = classic ? tilesSlovak : tilesClassic;
    engine::GameObject* outgoing = classic ? tilesClassic : tilesSlovak;
    // For the right arrow side is 5: the new preview starts at -5 and the old one leaves to 5. For
    // the left arrow both signs turn round.
    const float side = fromLeft ? kPreviewAside : -kPreviewAside;
    if (incoming && outgoing) {
        incoming->transform()->SetLocalPosition({-side, 0, 0});
        engine::DOLocalMoveX(*outgoing->transform(), side, 0.15f);
        engine::DOLocalMoveX(*incoming->transform(), 0, 0.35f)
            .SetEase(engine::Ease::OutBack)
            .OnComplete([this, incoming] {
                incoming->transform()->SetLocalPosition({0, 0, 0});
                SetActive(fullscreenBlocker, false);
            });
    } else {
        SetActive(fullscreenBlocker, false);
    }
    // Changed and saved at once, without waiting for the slide, so the choice does not depend on
    // the animation finishing.
    X::i->classicTileset = !classic;
    X::i->SaveMinimal();
}

// Prepares the prompt for the chosen level but does not start the game. Scrolling goes off here
// and comes back on with HideLevelPrompt, or below when the level cannot be read.
void MenuManager::LoadLevel(std::int32_t levelID, OneSave levelSave) {
    SetScrolling(false);
    PlayButtonSound();
    // PlayLevel takes no id, so this is how the choice reaches the game scene.
    if (selectedLevel) *selectedLevel = levelID;
    const std::optional<PuzzleLevel> level = PuzzleLevelFileHandler::LoadXML(levelID);
    if (!level) {
        // The loader has named the file and what is wrong with it; the map stays usable.
        Log::Error("Level " + std::to_string(levelID) + " cannot be opened");
        SetScrolling(true);
        return;
    }
    if (!levelPrompt) return;
    levelPrompt->SetLevelInformations(*level, levelSave);
    if (!tutorial || !tutorial->tutorialActive()) {
        levelPrompt->Show();
    } else {
        // The prompt waits until the lesson has gone, so the two are not shown together. The
        // pointer is tested again because the callback may run later.
        tutorial->HideTutorial([this] {
            if (levelPrompt) levelPrompt->Show();
        });
    }
}

void MenuManager::HideLevelPrompt() {
    SetScrolling(true);
    if (levelPrompt) levelPrompt->Hide();
}

// Relies on LoadLevel having stored the chosen level. The blocker is raised before the scene
// change is asked for, which keeps the back key and page moves on the map from acting meanwhile.
void MenuManager::PlayLevel() {
    PlayButtonSound();
    SetActive(fullscreenBlocker, true);
    if (SceneChange::i) {
        SceneChange::i->ChangeScene(kGameSceneIndex);
    } else {
        Log::Error("No scene change overlay to open the level with");
    }
}

void MenuManager::Update() {
    if (world()->input().backPressed()) Back();
}

// Undoes the frontmost thing first: the prompt, then an open panel, then on a desktop the map. On
// the home screen with nothing open, it quits.
void MenuManager::Back() {
    // A panel counts as open only when it stands exactly at 0, 0, where the opening tween ends. At
    // rest its x is -20 or -18, and a panel that is not set counts as closed.
    const auto atZero = [](const engine::GameObject* panel) {
        if (!panel) return false;
        const engine::Vector3 p = panel->transform()->localPosition();
        return p.x == 0 && p.y == 0;
    };
    if (levelPrompt && levelPrompt->visible) {
        HideLevelPrompt();
    } else if (atZero(infoPanel)) {
        InfoClosed();
    } else if (atZero(gameComplete)) {
        // An active firstScreenBlocker means the map is the current screen. During a lesson or a
        // motion the key press is dropped here and does not fall through to Quit.
        GameCompleteClosed();
    } else if (desktop && firstScreenBlocker && firstScreenBlocker->activeSelf()) {
        // On the level map: a desktop player expects Escape to step back, not to quit. Not
        // while a lesson holds the map still: the move home would wait for the map forever,
        // behind the blocker it raised.
        const bool lesson = tutorial && tutorial->tutorialActive();
        if (!lesson && (!fullscreenBlocker || !fullscreenBlocker->activeSelf())) OnHomeClicked();
    } else {
        Quit();
    }
}

void MenuManager::Quit() {
    // The store is made durable before the process goes.
    if (X::i && X::i->store) X::i->Store().Flush();
    world()->RequestQuit();
}

void MenuManager::MovePage(int direction) {
    // Disabled scrolling stands for an open panel or a running lesson, and scroll->move for a
    // motion under way.
    if (!scroll || !scroll->enabled() || scroll->move || direction == 0) return;
    if (fullscreenBlocker && fullscreenBlocker->activeSelf()) return;
    if (levelPrompt && levelPrompt->visible) return;
    const std::vector<float> positions =
        layout != nullptr ? layout->MapStops() : std::vector<float>{kHome, kPage1, kPage2, kPage3};
    // Keeps a position that is off by rounding from counting the stop it already stands on as the
    // next one.
    constexpr float kSlack = 0.01f;
    const float current = scroll->currentPosition;
    std::optional<float> target;
    // Both searches need the stops in ascending order. To the right the first stop beyond the
    // current position wins, so the loop breaks there.
    if (direction > 0) {
        for (float p : positions) {
            if (p > current + kSlack) {
                target = p;
                break;
            }
        }
    } else {
        // There is no break, so the last match stays, which is the nearest stop to the left. From
        // 38.4 both 0 and 19.2 qualify and the target ends as 19.2.
        for (float p : positions) {
            if (p < current - kSlack) target = p;
        }
    }
    if (!target) return;
    // Cleared before the branch, so the move home starts without leftover inertia as well.
    scroll->inertia = 0;
    // An exact comparison works because the stop is kHome itself, copied into the list and not
    // calculated.
    if (*target == kHome) {
        OnHomeClicked();
        return;
    }
    PlayButtonSound();
    SetActive(fullscreenBlocker, true);
    // A target other than home means the list has a second entry, so this index exists. Any place
    // short of the first map stop counts as home: from 5 with a stop at 19.2, the move takes a
    // full second and ends in MapReached, while a move between pages takes half a second.
    const bool fromHome = current < positions[1] - kSlack;
    scroll->MoveToPosition(*target, fromHome ? kMoveSeconds : kPageMoveSeconds, [this, fromHome] {
        SetActive(fullscreenBlocker, false);
        if (fromHome) MapReached();
    });
}

// Regaining focus and resuming from a pause can come close together. Both start the same routine,
// and its UPDATING_CAMERA flag lets only one of them run at a time.
void MenuManager::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) StartRoutine(ResetCameraMatrix());
}

void MenuManager::OnApplicationPause(bool paused) {
    if (!paused) StartRoutine(ResetCameraMatrix());
}

engine::Routine MenuManager::ResetCameraMatrix() {
    if (UPDATING_CAMERA) co_return;
    UPDATING_CAMERA = true;
    engine::Screen& screen = world()->screen();
    // A desktop window is given its own current size and mode again, so the player's choice is
    // kept. Elsewhere the size stored by InitMainMenu is applied in full screen.
    if (desktop) {
        screen.SetResolution(screen.width(), screen.height(), screen.fullScreen());
    } else if (X::i) {
        screen.SetResolution(X::i->screenWidth, X::i->screenHeight, true);
    }
    // The projections are reset a frame later, so that they are worked out after the resolution
    // has been set.
    co_await engine::wait::next_frame();
    if (cam1) cam1->ResetProjectionMatrix();
    if (cam2) cam2->ResetProjectionMatrix();
    // Has to be cleared at the end, or each later refresh would return at the check above.
    UPDATING_CAMERA = false;
}
