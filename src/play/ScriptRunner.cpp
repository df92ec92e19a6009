// The script driver's setup: booting the scenes, opening levels, the stored values a script
// sets, time, and what it prints besides the state.

#include "play/ScriptRunner.h"

#include <cmath>
#include <ostream>

#include "app/SceneChange.h"
#include "base/Random.h"
#include "base/SceneIndex.h"
#include "board/PuzzleOperations.h"
#include "data/X.h"
#include "engine/GameObject.h"
#include "engine/SceneHarness.h"
#include "engine/World.h"
#include "menu/MenuManager.h"
#include "play/GameManager.h"
#include "play/GameOptions.h"
#include "play/ScriptLevelState.h"
#include "play/ScriptSupport.h"

ScriptRunner::ScriptRunner(engine::SceneHarness& harness, GameOptions& options, Host host,
                           std::ostream& out, std::ostream& err)
    : harness_(harness), options_(options), host_(std::move(host)), out_(out), err_(err) {
    // A scripted run sees the dead-end solver's answer at the same frame every time.
    options_.awaitSolver = true;
    subscription_ = harness_.world().scenes().SubscribeActiveSceneChanged([this](int, int) {
        ++sceneChanges_;
        // Every scene brings its own deal. A new manager may be built where the last one
        // was freed, so its address alone would pass for the old, already played board.
        playing_ = nullptr;
    });
    // Each write of the level's state is printed around the write, so that a run killed at any
    // moment tells what the store can hold: the last "kept" state, or the "keeping" one after it.
    options_.levelStateKept = [this](const GameManager& gm, bool written) {
        out_ << (written ? "kept " : "keeping ") << LevelStateValue(gm).Json() << "\n";
        out_.flush();
    };
}

ScriptRunner::~ScriptRunner() {
    options_.levelStateKept = nullptr;
    harness_.world().scenes().UnsubscribeActiveSceneChanged(subscription_);
}

GameManager* ScriptRunner::Manager() const {
    if (harness_.world().scenes().activeSceneIndex() != kGameSceneIndex) return nullptr;
    return harness_.Get<GameManager>("Managers");
}

GameManager* ScriptRunner::ManagerFor(std::string& error, const char* none) const {
    GameManager* gm = Manager();
    if (gm == nullptr) error = none;
    return gm;
}

bool ScriptRunner::Boot(std::string& error) {
    if (booted_) return true;
    booted_ = true;
    harness_.LoadScene(kLoadingSceneIndex);
    const bool ready = harness_.StepUntil(
        [this] {
            const int scene = harness_.world().scenes().activeSceneIndex();
            return X::i != nullptr && (scene == kMenuSceneIndex || scene == kGameSceneIndex);
        },
        script::kSceneSeconds);
    if (!ready) {
        error = "the loading scene never opened the menu";
        return false;
    }
    // The menu takes taps once its build has laid out the level sets.
    const bool built = harness_.StepUntil(
        [this] {
            const MenuManager* menu = harness_.Get<MenuManager>("Managers");
            return menu == nullptr || menu->fullscreenBlocker == nullptr ||
                   !menu->fullscreenBlocker->activeSelf();
        },
        script::kSceneSeconds);
    if (!built) error = "the menu's build never ended";
    return built;
}

bool ScriptRunner::OpenLevel(std::int32_t level, std::string& error) {
    if (!Boot(error)) return false;
    GameManager::selectedLevel = level;
    if (SceneChange::i != nullptr && !SceneChange::i->changing())
        SceneChange::i->ChangeScene(kGameSceneIndex);
    else
        harness_.LoadScene(kGameSceneIndex);
    // A fresh game scene, with the change behind it finished.
    const int before = sceneChanges_;
    const bool opened = harness_.StepUntil(
        [this, before] {
            return sceneChanges_ > before && Manager() != nullptr &&
                   (SceneChange::i == nullptr || !SceneChange::i->changing());
        },
        script::kSceneSeconds);
    if (!opened) error = "the game scene never opened";
    return opened;
}

bool ScriptRunner::OnStart(const Line&, std::string& error) {
    return Boot(error);
}

bool ScriptRunner::OnSeed(const Line& line, std::string& error) {
    const double s = line.Number(1);
    if (s < 0 || s > 4294967295.0 || s != std::floor(s)) {
        error = "a seed is a whole number from 0 to 4294967295";
        return false;
    }
    const auto seed = static_cast<std::uint32_t>(s);
    options_.nextSeed = seed;
    PuzzleOperations::SeedRandom(seed);
    engine::Random::Seed(seed);
    return true;
}

bool ScriptRunner::OnLevel(const Line& line, std::string& error) {
    return OpenLevel(line.Whole(1), error);
}

bool ScriptRunner::OnSet(const Line& line, std::string& error) {
    if (!Boot(error)) return false;
    const std::string& key = line.words[1];
    const std::string& value = line.words[2];
    X& x = *X::i;
    if (key == "lessons") {
        if (value != "done" && value != "new" && value != "game-done") {
            error = "lessons takes done, new or game-done";
            return false;
        }
        // game-done: the game's lessons are over, the menu's still to come.
        const bool done = value == "done";
        for (bool* flag : {&x.firstTutorialMenu, &x.secondTutorialMenu, &x.thirdTutorialMenu})
            *flag = done;
        for (bool* flag : {&x.firstTutorial, &x.secondTutorial, &x.thirdTutorial, &x.fourthTutorial,
                           &x.fifthTutorial, &x.sixthTutorial, &x.seventhTutorial})
            *flag = done || value == "game-done";
        x.SaveTutorial();
        return true;
    }
    if (key == "resume") {
        // The next level opened continues the level kept in the store, as the menu's offer
        // asks for.
        if (value != "on") {
            error = "resume takes on";
            return false;
        }
        GameManager::resumeSavedLevel = true;
        return true;
    }
    if (key == "rate-us") {
        if (value != "on" && value != "off") {
            error = "rate-us takes on or off";
            return false;
        }
        // As on a phone with a store, where the prompt is due this session.
        x.storeAvailable = value == "on";
        x.showRateUs = value == "on";
        return true;
    }
    if (key == "theme") {
        if (value != "classic" && value != "lacquer") {
            error = "theme takes classic or lacquer";
            return false;
        }
        x.classicTileset = value == "classic";
        x.SaveMinimal();
        return true;
    }
    if (key == "sounds" || key == "music") {
        const std::string v = script::Lower(value);
        if (v != "on" && v != "off" && v != "1" && v != "0") {
            error = key + " takes on or off";
            return false;
        }
        (key == "sounds" ? x.sounds : x.music) = v == "on" || v == "1";
        x.SaveMinimal();
        return true;
    }
    std::int32_t* count = key == "coins" ? &x.coins : nullptr;
    if (const int tool = script::ToolIdByName(key); tool >= 0)
        count = &(x.*script::kToolCounts[tool]);
    if (count == nullptr) {
        error = "no stored value named " + key;
        return false;
    }
    std::int64_t n = 0;
    if (!script::ParseInt(value, n) || n < 0 || n > INT32_MAX) {
        error = key + " takes a count from 0";
        return false;
    }
    *count = static_cast<std::int32_t>(n);
    x.SaveTools();
    return true;
}

bool ScriptRunner::OnReloadTools(const Line&, std::string& error) {
    if (!Boot(error)) return false;
    X::i->LoadTools();
    return true;
}

bool ScriptRunner::OnReload(const Line&, std::string& error) {
    // What a later run of the game would find: the counts, the flags and the record.
    if (!Boot(error)) return false;
    X::i->LoadTools();
    X::i->LoadTutorial();
    X::i->LoadRateUs();
    X::i->LoadFull();
    return true;
}

bool ScriptRunner::OnWait(const Line& line, std::string&) {
    harness_.StepSeconds(static_cast<float>(line.Number(1)));
    return true;
}

bool ScriptRunner::OnWaitReady(const Line&, std::string& error) {
    const bool ready = harness_.StepUntil(
        [this] {
            const GameManager* gm = Manager();
            return gm != nullptr && gm->AcceptsTaps();
        },
        kReadySeconds);
    if (!ready) error = "the board did not take taps within 30 s";
    return ready;
}

bool ScriptRunner::OnWaitSolver(const Line&, std::string& error) {
    // The answer lands at the next frame step, as it would in play.
    GameManager* gm = ManagerFor(error);
    if (gm == nullptr) return false;
    if (!gm->WaitForDeadEndAnswer(kReadySeconds)) {
        error = "the dead-end solver did not answer within 30 s";
        return false;
    }
    harness_.Step();
    return true;
}

bool ScriptRunner::OnLevelState(const Line&, std::string& error) {
    const GameManager* gm = ManagerFor(error, "no level is open");
    if (gm == nullptr) return false;
    out_ << "level-state " << LevelStateValue(*gm).Json() << "\n";
    out_.flush();
    return true;
}

bool ScriptRunner::OnScreenshot(const Line& line, std::string& error) {
    if (!host_.screenshot) {
        error = "screenshots need a window (run without --headless)";
        return false;
    }
    return host_.screenshot(line.words[1], error);
}
