// GameManager: pause, no moves, win, leaving the scene, focus and the camera refresh. The pause
// and no-moves panels are shown and hidden whole here; their own components (goal text,
// pointers to the tools) come with the game-flow panels. The win hands the result to the
// level-complete panel.

#include <string>

#include "app/SceneChange.h"
#include "base/Log.h"
#include "base/SceneIndex.h"
#include "data/X.h"
#include "engine/Camera.h"
#include "engine/Label.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "localization/LocalizationManager.h"
#include "play/CameraFixer.h"
#include "play/GameManager.h"
#include "play/PlaySound.h"
#include "results/WonPanel.h"

namespace {

void ChangeScene(engine::World& world, int index) {
    if (SceneChange::i != nullptr)
        SceneChange::i->ChangeScene(index);
    else
        world.scenes().LoadScene(index);
}

void ButtonSound() {
    if (AM::i != nullptr) AM::i->PlayButtonSound();
}

std::string ClockText(float seconds) {
    const auto whole = static_cast<int>(seconds);
    auto twoDigits = [](int v) {
        std::string s = std::to_string(v);
        return s.size() < 2 ? "0" + s : s;
    };
    return twoDigits(whole / 60) + ":" + twoDigits(whole % 60);
}

}  // namespace

void GameManager::PauseGame() {
    if (!GAME_RUNNING) return;
    GAME_RUNNING = false;
    ButtonSound();
    const auto [time, coin] = PauseTarget();
    if (txtPauseGoal != nullptr) {
        static constexpr const char* kCoinKeys[] = {"", "GOAL_BRONZE", "GOAL_SILVER", "GOAL_GOLD"};
        LocalizationManager& texts = LocalizationManager::i();
        std::string goal =
            texts.GetText(currentLevel.gameModes == GameMode::FIND ? "GOAL_FIND" : "GOAL_CLASSIC") +
            " ";
        const std::string clock = ClockText(time);
        const std::size_t mark = goal.find("[xx:xx]");
        if (mark != std::string::npos)
            goal.replace(mark, 7, clock);
        else
            goal += " " + clock;
        if (coin >= 1 && coin <= 3) goal += " " + texts.GetText(kCoinKeys[coin]);
        txtPauseGoal->SetText(goal);
    }
    if (pause != nullptr) pause->SetActive(true);
    pauseOpen_ = true;
}

void GameManager::PauseContinueClicked() {
    if (!pauseOpen_) return;
    ButtonSound();
    pauseOpen_ = false;
    StartRoutine(ContinueAfterPause());
}

// Play resumes as the panel has gone, 0.45 s after the continue button.
engine::Routine GameManager::ContinueAfterPause() {
    if (pause != nullptr) pause->SetActive(false);
    co_await engine::wait::seconds(0.45f);
    GAME_RUNNING = true;
    CheckIfComplete();
}

void GameManager::RestartDenied() {
    ButtonSound();
    GAME_RESTART = false;
}

void GameManager::ToMenuDenied() {
    ButtonSound();
    GAME_TO_MENU = false;
}

void GameManager::ShowNoMoves() {
    GAME_RUNNING = false;
    if (noMoves != nullptr) noMoves->SetActive(true);
}

void GameManager::ShowGameWon() {
    GAME_RUNNING = false;
    StartRoutine(enShowGameWon());
}

engine::Routine GameManager::enShowGameWon() {
    CAN_ZOOM = false;
    co_await engine::wait::seconds(1);
    if (gameWon == nullptr) co_return;
    OneSave stored(selectedLevel, 0, 0, 0);
    if (X::i != nullptr) {
        const Save& save = X::i->GetSave();
        if (selectedLevel >= 0 && static_cast<std::size_t>(selectedLevel) < save.levels.size())
            stored = save.levels[static_cast<std::size_t>(selectedLevel)];
    }
    gameWon->SetLevelInformations(currentLevel, stored, timeFromStart, scoreValue);
    gameWon->Show();
}

void GameManager::OnMenuClicked() {
    ButtonSound();
    ChangeScene(*world(), kMenuSceneIndex);
}

void GameManager::OnRestartClicked() {
    ButtonSound();
    ChangeScene(*world(), kGameSceneIndex);
}

void GameManager::OnNextClicked() {
    ButtonSound();
    if (X::i != nullptr && X::i->showRateUs && gameWon != nullptr) {
        RATE_US_VISIBLE = true;
        gameWon->ShowRateUs();
        return;
    }
    ChangeScene(*world(), kMenuSceneIndex);
}

void GameManager::OnCloseRateUsClicked() {
    ButtonSound();
    ChangeScene(*world(), kMenuSceneIndex);
}

engine::Routine GameManager::RateUsContinueLoading(float delay) {
    if (RETURNING_FROM_RATE) co_return;
    RETURNING_FROM_RATE = true;
    co_await engine::wait::realtime(delay);
    ChangeScene(*world(), kMenuSceneIndex);
}

void GameManager::OnApplicationFocus(bool hasFocus) {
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
    if (UPDATING_CAMERA) co_return;
    UPDATING_CAMERA = true;
    engine::Screen& screen = world()->screen();
    Log::Var(std::to_string(screen.width()) + " " + std::to_string(screen.height()));
    Log::State("Camera update");
    if (X::i != nullptr) ApplyLandscapeResolution(screen, X::i->screenWidth, X::i->screenHeight);
    co_await engine::wait::next_frame();
    if (gameCamera != nullptr) gameCamera->ResetProjectionMatrix();
    if (uiCamera != nullptr) uiCamera->ResetProjectionMatrix();
    Log::State("Camera updated");
    UPDATING_CAMERA = false;
}
