#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/AppSetup.h"
#include "base/Log.h"
#include "base/Resources.h"
#include "engine/AudioClipLibrary.h"
#include "engine/MemoryKeyValueStore.h"
#include "engine/SceneHarness.h"
#include "engine/headless/HeadlessAudioDevice.h"
#include "localization/LocalizationManager.h"
#include "scenes/SceneRegistry.h"
#include "support/SceneTest.h"

namespace apptest {

inline constexpr int kLevelFiles = 45;

// Every line the game's log facade is handed while it lives.
class LogRecorder {
  public:
    struct Line {
        Log::Kind kind;
        std::string text;
        bool operator==(const Line&) const = default;
        friend void PrintTo(const Line& line, std::ostream* os) {
            *os << "{kind " << static_cast<int>(line.kind) << ", \"" << line.text << "\"}";
        }
    };

    LogRecorder() {
        previous_ = Log::SetListener([this](Log::Kind kind, std::string_view text) {
            lines.push_back({kind, std::string(text)});
        });
    }
    ~LogRecorder() { Log::SetListener(std::move(previous_)); }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    int Count(Log::Kind kind, std::string_view text) const {
        int n = 0;
        for (const Line& line : lines)
            n += line.kind == kind && line.text == text;
        return n;
    }

    std::vector<Line> lines;

  private:
    Log::Listener previous_;
};

// A launch of the game on a headless screen: the real scene registry with a memory store (or
// the one given) and a fixed number of level files, the packaged texts, and a device language
// given by code.
class AppLaunch {
  public:
    explicit AppLaunch(engine::SceneHarness::Options options = {}, std::string language = "en",
                       engine::KeyValueStore* playerStore = nullptr)
        : harness(options) {
        engine::Resources::SetRoot(MAHJONG_CONTENT_DIR);
        LocalizationManager::SetLanguageOverride(language);
        RegisterScenes(harness.world().scenes(),
                       AppSetup{playerStore != nullptr ? playerStore : &store,
                                [] { return std::int32_t{kLevelFiles}; }, &audio, &clips});
    }
    // Errors the launch's world reported fail the test unless it expected them.
    ~AppLaunch() {
        scenetest::CheckErrors(harness);
        LocalizationManager::SetLanguageOverride({});
    }
    AppLaunch(const AppLaunch&) = delete;
    AppLaunch& operator=(const AppLaunch&) = delete;

    // Builds the loading scene and steps until the menu is active; false when it never is.
    bool RunLoadingScene(float maxSeconds = 2) {
        harness.LoadScene(kLoadingSceneIndex);
        return harness.StepUntil([this] { return activeScene() == kMenuSceneIndex; }, maxSeconds);
    }

    int activeScene() { return harness.world().scenes().activeSceneIndex(); }

    LogRecorder log;
    engine::MemoryKeyValueStore store;
    engine::HeadlessAudioDevice audio;
    engine::AudioClipLibrary clips;
    engine::SceneHarness harness;
};

}  // namespace apptest
