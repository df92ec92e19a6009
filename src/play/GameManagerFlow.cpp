// GameManager: the questions on the bottom message panel, pause, no moves, the win (handed to the
// level-complete panel), leaving the scene, the escape key, focus and the camera refresh.

#include <string>

#include "app/SceneChange.h"
#include "base/Log.h"
#include "base/SceneIndex.h"
#include "board/PuzzleOperations.h"
#include "data/X.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "gametools/ToolButtonSprite.h"
#include "localization/LocalizationManager.h"
#include "play/CameraFixer.h"
#include "play/GameManager.h"
#include "play/NoMovesPanel.h"
#include "play/OverlayTint.h"
#include "play/PausePanel.h"
#include "play/PlaySound.h"
#include "results/WonPanel.h"
#include "ui/SimpleAnimationPositionSprite.h"

namespace {

// Goes through SceneChange when one exists and otherwise loads the scene directly, so leaving a
// level works without it too.
void ChangeScene(engine::World& world, int index) {
    if (SceneChange::i != nullptr)
        SceneChange::i->ChangeScene(index);
    else
        world.scenes().LoadScene(index);
}

void ButtonSound() {
    if (AM::i != nullptr) AM::i->PlayButtonSound();
}

void Show(engine::GameObject* o, bool on) {
    if (o != nullptr) o->SetActive(on);
}

}  // namespace

// --- questions ---------------------------------------------------------------------------------

void GameManager::AskQuestion(const char* key, bool& flag) {
    if (fullOverlay != nullptr) FadeInTint(*fullOverlay, 0.35f);
    LocalizationManager& texts = LocalizationManager::i();
    if (txtPopup != nullptr) txtPopup->SetText(texts.GetText(key));
    if (txtYes != nullptr) txtYes->SetText(texts.GetText("YES"));
    if (txtNo != nullptr) txtNo->SetText(texts.GetText("NO"));
    if (txtCancel != nullptr) txtCancel->SetText(texts.GetText("CANCEL"));
    // These questions take only yes or no, so the cancel button is hidden; it shares the panel and
    // may have been left on by another use.
    Show(btnPopupYes, true);
    Show(btnPopupNo, true);
    Show(btnPopupCancel, false);
    if (bottomPanel != nullptr) bottomPanel->Show(0);
    // The caller's flag records which question is open. The shared buttons and the escape key read
    // it to route the answer, so each question needs its own flag.
    flag = true;
}

void GameManager::ShowRestartPopup() {
    AskQuestion("RESTART", GAME_RESTART);
}

void GameManager::ShowToMenuPopup() {
    AskQuestion("SURE", GAME_TO_MENU);
}

// The shared yes and no buttons answer the open question; the shuffle question is the only one
// asked while play is live.
void GameManager::PopupYesClicked() {
    // The order decides when several flags hold. Restart is tested before GAME_RUNNING, so it wins
    // even during play; the menu question is reached only with play stopped, as it is after
    // PauseGame.
    if (GAME_RESTART)
        RestartConfirmed();
    else if (GAME_RUNNING)
        ShuffleConfirmed();
    else if (GAME_TO_MENU)
        ToMenuConfirmed();
}

void GameManager::PopupNoClicked() {
    if (GAME_RESTART)
        RestartDenied();
    else if (GAME_RUNNING)
        ShuffleDenied();
    else if (GAME_TO_MENU)
        ToMenuDenied();
}

void GameManager::RestartConfirmed() {
    ButtonSound();
    DropLevelState();
    GAME_RESTART = false;
    ChangeScene(*world(), kGameSceneIndex);
}

void GameManager::ToMenuConfirmed() {
    ButtonSound();
    GAME_TO_MENU = false;
    OnMenuClicked();
}

void GameManager::CloseQuestion(bool& flag) {
    ButtonSound();
    if (fullOverlay != nullptr) {
        engine::Sprite* overlay = fullOverlay;
        // The lambda captures a copy of the pointer, not `this`. Once the 0.35 second fade ends,
        // the tint is fully transparent and its object is switched off.
        engine::DOFade(*overlay, 0, 0.35f).OnComplete([overlay] {
            overlay->color = {0, 0, 0, 0};
            overlay->gameObject()->SetActive(false);
        });
    }
    // Cleared at once rather than when the fade ends, so a further tap on yes or no does not find
    // this question still open.
    flag = false;
    if (bottomPanel != nullptr) bottomPanel->Hide(0);
}

void GameManager::RestartDenied() {
    CloseQuestion(GAME_RESTART);
}

void GameManager::ToMenuDenied() {
    CloseQuestion(GAME_TO_MENU);
}

// Leaving a level for the menu abandons it (a win has dropped its state already).
void GameManager::OnMenuClicked() {
    ButtonSound();
    DropLevelState();
    ChangeScene(*world(), kMenuSceneIndex);
}

void GameManager::OnRestartClicked() {
    ButtonSound();
    ShowRestartPopup();
}

// Reloads the game scene with no question and no sound, and bypasses SceneChange even when one
// exists.
void GameManager::DirtyRestart() {
    DropLevelState();
    world()->scenes().LoadScene(kGameSceneIndex);
}

// --- pause -------------------------------------------------------------------------------------

void GameManager::PauseGame() {
    // Escape, P, focus loss and system pause can all lead here; whichever comes second finds the
    // game stopped and changes nothing.
    if (!GAME_RUNNING) return;
    GAME_RUNNING = false;
    ButtonSound();
    const auto [time, coin] = PauseTarget();
    // Set before the null check, so that without a pause panel the escape key can still reach
    // PauseContinueClicked and resume play.
    pauseOpen_ = true;
    if (pause == nullptr) return;
    pause->SetStuff(time, coin, currentLevel.gameModes == GameMode::FIND);
    pause->SetDeal(dealSeed);
    pause->Show();
}

void GameManager::PauseContinueClicked() {
    // pauseOpen_ is cleared before the panel hides, so a second tap during the hiding stops here
    // and cannot resume twice.
    if (!pauseOpen_) return;
    ButtonSound();
    pauseOpen_ = false;
    // Play restarts only when this runs: handed to the panel's Hide, or called directly if there
    // is no panel. Until then both GAME_RUNNING and pauseOpen_ are false, so escape neither pauses
    // nor resumes.
    auto resume = [this] {
        GAME_RUNNING = true;
        CheckIfComplete();
    };
    if (pause != nullptr)
        pause->Hide(resume);
    else
        resume();
}

bool GameManager::BottomPanelVisible() const {
    return bottomPanel != nullptr && bottomPanel->visible;
}

void GameManager::PauseRestartClicked() {
    ButtonSound();
    // A visible bottom panel may already hold a question. Opening another would set a second flag,
    // and with both set yes would restart even if the menu was asked about last.
    if (!BottomPanelVisible()) ShowRestartPopup();
}

void GameManager::PauseToMenuClicked() {
    ButtonSound();
    if (!BottomPanelVisible()) ShowToMenuPopup();
}

void GameManager::PauseSoundClicked() {
    if (AM::i != nullptr) AM::i->ToggleSound();
    ButtonSound();
    if (pause != nullptr) pause->SetSoundsAndMusic();
}

void GameManager::PauseMusicClicked() {
    if (AM::i != nullptr) {
        AM::i->ToggleMusic();
        // Read after the toggle, so the track is started only when the music has just been
        // switched on.
        if (X::i != nullptr && X::i->music) AM::i->PlayGameMusic(0);
    }
    ButtonSound();
    if (pause != nullptr) pause->SetSoundsAndMusic();
}

// --- the escape key ------------------------------------------------------------------------------

void GameManager::KeyAnswers() {
    const engine::Input& input = world()->input();
    if (input.backPressed()) {
        // One press does one thing. A question opened from the pause panel leaves pauseOpen_ true,
        // so questions are tested first: the first press denies the question, the next one resumes
        // play.
        if (tipOpen_)
            // A tip closes first, as a tap anywhere would close it.
            HideToolTip();
        else if (GAME_RUNNING)
            PauseGame();
        else if (GAME_RESTART)
            RestartDenied();
        else if (GAME_TO_MENU)
            ToMenuDenied();
        else if (RATE_US_VISIBLE)
            StartRoutine(RateUsContinueLoading(0));
        else if (pauseOpen_)
            // Only the pause panel answers: while loading, stuck or won the key does nothing,
            // so it can neither start the clock early, reopen the no-moves panel, nor hand a won
            // level over twice.
            PauseContinueClicked();
        // Ends the key handling for this frame. Otherwise escape and P pressed together would
        // pause the game and then resume it straight away.
        return;
    }
    // P pauses a running game and plays on from the pause panel while no question is open.
    if (input.GetKeyDown(engine::KeyCode::P) && !tipOpen_) {
        if (GAME_RUNNING)
            PauseGame();
        else if (pauseOpen_ && !GAME_RESTART && !GAME_TO_MENU && !BottomPanelVisible())
            PauseContinueClicked();
    }
}

// --- no moves --------------------------------------------------------------------------------

void GameManager::ShowNoMoves() {
    GAME_RUNNING = false;
    if (noMoves != nullptr) noMoves->Show();
    // Counts only the tools really offered, so their positions have no gaps. With undos and
    // dragons left but no shuffles, undo gets 0 and dragon gets 1.
    int next = 0;
    if (X::i == nullptr) return;
    const X& x = *X::i;
    if (x.undoCount > 0 && btnUndo != nullptr) btnUndo->ShowOnNoMoves(next++);
    if (x.shuffleCount > 0 && btnShuffle != nullptr) {
        // A trial deal on a copy: the board itself is not touched.
        PuzzleLevel trial = PuzzleOperations::CopyLevel(currentLevel);
        // Having shuffles left is not enough: the button is offered only if the trial deal
        // succeeds. The dealt copy is then thrown away.
        if (PuzzleOperations::GenerateSolvablePuzzle(trial, true))
            btnShuffle->ShowOnNoMoves(next++);
    }
    if (x.dragonCount > 0 && btnDragon != nullptr) btnDragon->ShowOnNoMoves(next++);
}

void GameManager::HideNoMoves() {
    if (noMoves != nullptr) noMoves->Hide();
    // Hides all three, whether or not ShowNoMoves offered them, so nothing has to remember which
    // were shown.
    for (ToolButtonSprite* b : {btnUndo, btnShuffle, btnDragon}) {
        if (b != nullptr) b->HideOnNoMoves();
    }
}

// --- the win ---------------------------------------------------------------------------------

void GameManager::ShowGameWon() {
    // Cleared before the routine starts its one-second wait, so PauseGame refuses to open over a
    // won level in the meantime.
    GAME_RUNNING = false;
    StartRoutine(enShowGameWon());
}

engine::Routine GameManager::enShowGameWon() {
    CAN_ZOOM = false;
    co_await engine::wait::seconds(1);
    if (gameWon == nullptr) co_return;
    // Stays a zero record when the level has no saved entry. With 20 saved levels, indexes 0 to 19
    // are looked up, while -1 or 20 keeps the zeros.
    OneSave stored(selectedLevel, 0, 0, 0);
    if (X::i != nullptr) {
        const Save& save = X::i->GetSave();
        if (selectedLevel >= 0 && static_cast<std::size_t>(selectedLevel) < save.levels.size())
            stored = save.levels[static_cast<std::size_t>(selectedLevel)];
    }
    gameWon->SetLevelInformations(currentLevel, stored, timeFromStart, scoreValue);
    gameWon->Show();
}

void GameManager::OnNextClicked() {
    ButtonSound();
    if (X::i != nullptr && X::i->showRateUs && gameWon != nullptr) {
        RATE_US_VISIBLE = true;
        gameWon->ShowRateUs();
        // The scene stays loaded while the rating question shows; OnCloseRateUsClicked or the
        // escape key then leads on to the menu.
        return;
    }
    ChangeScene(*world(), kMenuSceneIndex);
}

void GameManager::OnCloseRateUsClicked() {
    ButtonSound();
    ChangeScene(*world(), kMenuSceneIndex);
}

engine::Routine GameManager::RateUsContinueLoading(float delay) {
    // Escape can be pressed again before the scene has changed; the flag is not cleared here, so
    // later starts end at once and the menu is requested only once.
    if (RETURNING_FROM_RATE) co_return;
    RETURNING_FROM_RATE = true;
    co_await engine::wait::realtime(delay);
    ChangeScene(*world(), kMenuSceneIndex);
}

// --- focus and system pause ------------------------------------------------------------------

void GameManager::OnApplicationFocus(bool hasFocus) {
    // Losing focus pauses a running game, but regaining it only refreshes the cameras: the player
    // resumes from the pause panel.
    if (!hasFocus) {
        if (GAME_RUNNING) PauseGame();
        return;
    }
    StartRoutine(ResetCameraMatrix());
    Log::State("Gained focus");
}

void GameManager::OnApplicationPause(bool paused) {
    if (paused) {
        if (GAME_RUNNING) PauseGame();
        return;
    }
    StartRoutine(ResetCameraMatrix());
    Log::State("Game unpaused");
}

engine::Routine GameManager::ResetCameraMatrix() {
    // Focus and system pause can both start this routine on one return to the game. The second
    // ends here while the first still waits for its frame.
    if (UPDATING_CAMERA) co_return;
    UPDATING_CAMERA = true;
    engine::Screen& screen = world()->screen();
    Log::Var(std::to_string(screen.width()) + " " + std::to_string(screen.height()));
    Log::State("Camera update");
    if (X::i != nullptr) ApplyLandscapeResolution(screen, X::i->screenWidth, X::i->screenHeight);
    // The wait puts the projection reset one frame after the resolution change instead of in the
    // same frame.
    co_await engine::wait::next_frame();
    if (gameCamera != nullptr) gameCamera->ResetProjectionMatrix();
    if (uiCamera != nullptr) uiCamera->ResetProjectionMatrix();
    Log::State("Camera updated");
    // Must be reached on every path past the guard, or all later refreshes would end at once.
    UPDATING_CAMERA = false;
}
