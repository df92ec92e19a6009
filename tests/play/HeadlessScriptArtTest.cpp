// A headless script run knows the art's frames without their pictures, and a frame the scenes
// ask for that the art lacks fails the run.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "assets/art/ArtBook.h"
#include "assets/art/GameArt.h"
#include "base/Paths.h"
#include "base/PlatformLog.h"
#include "base/Resources.h"
#include "engine/SpriteCollections.h"
#include "localization/LocalizationManager.h"
#include "play/GameManager.h"
#include "play/ScriptRunner.h"
#include "scenes/HeadlessScript.h"

namespace {

namespace fs = std::filesystem;

// Each test writes a short script to a folder of its own, plays it without a window and reads the
// exit code and error text. The art comes in as a callback that registers sprite frames, so the
// same script can run with full or with reduced art. Paths, language and selected level are
// process-wide and are set back afterwards.
class HeadlessScriptArtTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        folder_ = fs::temp_directory_path() / ("mj-script-art-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "data");
        // The old folder has to be read before the new one is set, or TearDown would have nothing
        // to restore.
        previous_ = engine::Paths::ApplicationDataFolder();
        engine::Paths::SetApplicationDataFolder(folder_ / "data");
        engine::Resources::SetRoot(MAHJONG_CONTENT_DIR);
        LocalizationManager::SetLanguageOverride("en");
        // The stream is a temporary and closes at the end of the statement, so the script is
        // complete on disk before Run opens it.
        std::ofstream(folder_ / "play.txt") << "set lessons done\nseed 3\nlevel 4\nwait-ready\n"
                                               "play-moves 2\nexpect remaining < 999\n";
    }
    void TearDown() override {
        // The path is restored before the folder it pointed into is deleted.
        engine::Paths::SetApplicationDataFolder(previous_);
        LocalizationManager::SetLanguageOverride({});
        GameManager::selectedLevel = 14;
        fs::remove_all(folder_);
    }

    int Run(const ScriptArt& art) {
        return RunHeadlessScript((folder_ / "play.txt").string(), 1280, 720, out, err, {}, art);
    }

    fs::path folder_, previous_;
    std::ostringstream out, err;
};

TEST_F(HeadlessScriptArtTest, WithTheFrameTablesNoFrameIsMissing) {
    // The capture has to be in place before the run. The log is checked besides the exit code.
    engine::ScopedLogCapture log;
    EXPECT_EQ(Run([](engine::SpriteCollections& registry, int height) {
                  art::RegisterFrameTables(registry, art::ArtBook::ScaleForDrawableHeight(height));
              }),
              ScriptRunner::kOk)
        << err.str();
    EXPECT_FALSE(log.Contains("Sprite frame missing"));
}

TEST_F(HeadlessScriptArtTest, AFrameTheArtLacksFailsTheRunAndIsNamed) {
    engine::ScopedLogCapture log;
    // The game's art without its tiles' faces.
    EXPECT_EQ(Run([](engine::SpriteCollections& registry, int height) {
                  art::RegisterFrameTables(registry, art::ArtBook::ScaleForDrawableHeight(height));
                  // Comes after the full tables and puts an empty collection under the classic
                  // tiles' name, so only the faces lack frames. The script is the one that
                  // succeeds above, so the failure comes from the art alone.
                  registry.RegisterCollection(art::TileGroupName(art::TileTheme::Classic), {});
              }),
              ScriptRunner::kFailed);
    EXPECT_NE(err.str().find("the scenes asked for sprite frames the art lacks: \"tiles.classic\""),
              std::string::npos)
        << err.str();
}

}  // namespace
