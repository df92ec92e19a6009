// Scripts played against the real scene registry: what they print and how they end.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/AppSetup.h"
#include "base/Resources.h"
#include "engine/MemoryKeyValueStore.h"
#include "engine/SceneHarness.h"
#include "localization/LocalizationManager.h"
#include "play/GameManager.h"
#include "play/GameOptions.h"
#include "play/ScriptRunner.h"
#include "scenes/SceneRegistry.h"

namespace {

class ScriptRunnerTest : public ::testing::Test {
  protected:
    ScriptRunnerTest() {
        engine::Resources::SetRoot(MAHJONG_CONTENT_DIR);
        LocalizationManager::SetLanguageOverride("en");
        AppSetup setup;
        setup.store = &store;
        setup.countLevelFiles = [] { return std::int32_t{63}; };
        setup.game = &options;
        RegisterScenes(harness.world().scenes(), setup);
    }
    ~ScriptRunnerTest() override {
        GameManager::selectedLevel = 14;
        LocalizationManager::SetLanguageOverride({});
    }

    int Run(const std::string& script) {
        std::istringstream in(script);
        ScriptRunner runner(harness, options, {}, out, err);
        return runner.Run(in, "test.txt");
    }

    engine::MemoryKeyValueStore store;
    GameOptions options;
    engine::SceneHarness harness;
    std::ostringstream out, err;
};

TEST_F(ScriptRunnerTest, AnUnreadableLineStopsTheScriptBeforeAnythingRuns) {
    const std::pair<const char*, const char*> cases[] = {
        {"level 1\nlevel one\n", "test.txt:2: cannot read \"level one\": not a number: one"},
        {"# fine\njump 3\n", "test.txt:2: cannot read \"jump 3\": no command jump"},
        {"tap 1 2\n", "tap takes 3 numbers"},
        {"key hyper+q\n", "no key named hyper+q"},
        {"expect score ~ 3\n", "no operator ~"},
    };
    for (const auto& [script, message] : cases) {
        SCOPED_TRACE(script);
        err.str("");
        EXPECT_EQ(Run(script), ScriptRunner::kUnreadable);
        EXPECT_NE(err.str().find(message), std::string::npos) << err.str();
        EXPECT_EQ(harness.world().scenes().activeSceneIndex(), -1) << "nothing ran";
    }
}

TEST_F(ScriptRunnerTest, AFailedExpectNamesTheLineTheExpectedAndTheActualValueAndTheRestRuns) {
    const int status =
        Run("seed 9\nset lessons done\nset hint 2\nlevel 1\nwait-ready\n"
            "expect remaining == 35\nexpect tools.hint == 2\nexpect nothing.here == 1\n"
            "tap 99 99 0\nstate\n");
    EXPECT_EQ(status, ScriptRunner::kFailed);
    const std::string e = err.str();
    EXPECT_NE(e.find("test.txt:6: expect remaining == 35: expected remaining == 35, actual 36"),
              std::string::npos)
        << e;
    EXPECT_EQ(e.find("test.txt:7"), std::string::npos) << e;
    EXPECT_NE(e.find("test.txt:8: expect nothing.here == 1: expected nothing.here == 1, actual "
                     "(no such key)"),
              std::string::npos);
    EXPECT_NE(e.find("test.txt:9: tap 99 99 0: no tile at row 99, column 99, layer 0"),
              std::string::npos);
    // The state line ran after the failures.
    const std::string o = out.str();
    EXPECT_EQ(o.rfind("{\"scene\":2,\"level\":1,\"score\":0,\"remaining\":36,", 0), 0u) << o;
    EXPECT_NE(o.find("\"tools\":{\"undo\":0,\"shuffle\":0,\"hint\":2,"), std::string::npos);
    EXPECT_NE(o.find("\"seed\":9"), std::string::npos);
}

// A tool pressed while another holds the tools (here the armed dragon, whose tap found no
// season) is named at its own line, not only at the answer that then finds no yes button.
TEST_F(ScriptRunnerTest, AToolPressedWhileTheToolsAreLockedFailsAtItsOwnLine) {
    const int status =
        Run("seed 1\nset lessons done\nset dragon 2\nset shuffle 2\nlevel 7\nwait-ready\n"
            "tool dragon\ntap-face S\ntool shuffle\nanswer yes\nexpect tools.shuffle == 2\n");
    EXPECT_EQ(status, ScriptRunner::kFailed);
    const std::string e = err.str();
    EXPECT_NE(e.find("test.txt:8: tap-face S: no free tile of face S on the board"),
              std::string::npos)
        << e;
    EXPECT_NE(e.find("test.txt:9: tool shuffle: the shuffle button does nothing while the tools "
                     "are locked (UI_LOCK)"),
              std::string::npos)
        << e;
    EXPECT_EQ(e.find("test.txt:11"), std::string::npos) << e;
}

TEST_F(ScriptRunnerTest, ASolvedLevelEndsWithEveryExpectHeld) {
    EXPECT_EQ(Run("seed 2\nset lessons done\nlevel 3\nwait-ready\nplay-moves 2\n"
                  "expect undo >= 2\nplay-solution\nwait 2\nexpect remaining == 0\n"
                  "expect saved.medal >= 1\nexpect lastUnlocked == 1\n"),
              ScriptRunner::kOk)
        << err.str();
}

TEST_F(ScriptRunnerTest, KeysWithAModifierAndPlainKeysReachTheGame) {
    EXPECT_EQ(Run("set lessons done\nlevel 4\nwait-ready\nkey escape\nexpect flags has "
                  "FULL_INIT\nkey ctrl+z\nkey F11\nkey a\n"),
              ScriptRunner::kOk)
        << err.str();
    ASSERT_NE(harness.Get<GameManager>("Managers"), nullptr);
    EXPECT_FALSE(harness.Get<GameManager>("Managers")->GAME_RUNNING) << "escape paused";
}

// A tap on a tile behind a panel lands on the panel and does nothing to the board: when the
// panel stays, the driver names what covers the tile instead of going on as if the tile had
// been tapped.
TEST_F(ScriptRunnerTest, ATapOnATileBehindAPanelFailsNamingThePanel) {
    EXPECT_EQ(Run("seed 3\nset lessons done\nlevel 4\nwait-ready\nkey escape\nwait 1\n"
                  "tap-move 0\nexpect selected == null\n"),
              ScriptRunner::kFailed);
    const std::string e = err.str();
    EXPECT_NE(e.find("test.txt:7: tap-move 0: the tile at row "), std::string::npos) << e;
    EXPECT_NE(e.find(" is covered by HUD/PausePanel/"), std::string::npos) << e;
    EXPECT_EQ(e.find("test.txt:8"), std::string::npos) << "the tap left no selection: " << e;
}

// The smoke bomb stops the clock while it winds it back: free play waits for the board to take
// taps again rather than taking the stopped clock for the end of the level.
TEST_F(ScriptRunnerTest, FreePlayWaitsOutTheSmokeBombsRewind) {
    EXPECT_EQ(Run("seed 5\nset lessons done\nset smoke 1\nlevel 4\nwait-ready\nplay-free 3\n"
                  "tool smoke\nwait 0.2\nexpect flags lacks GAME_RUNNING\nplay-free 2\n"
                  "expect remaining == 46\n"),
              ScriptRunner::kOk)
        << err.str();
}

// Right after a win the level-complete panel's blocker still covers its next button: the tap
// waits for the button to come free, as a finger would, instead of landing on the blocker.
TEST_F(ScriptRunnerTest, ATapOnAButtonWaitsForTheBlockerInFrontOfItToGo) {
    EXPECT_EQ(Run("seed 4\nset lessons done\nlevel 4\nwait-ready\nplay-solution\nwait 3\n"
                  "tap-object HUD/WonPanel/WholePanel/LeftPanel/btnNext\nwait 3\n"
                  "expect scene == 1\n"),
              ScriptRunner::kOk)
        << err.str();
}

// A dragon breath takes tiles out of the dealt order; the solver finds a winning order for the
// board as it is left, and the level is won by it.
TEST_F(ScriptRunnerTest, ABoardTheDragonTookOutOfTheDealtOrderIsWonBySolvingItAsItStands) {
    EXPECT_EQ(Run("seed 6\nset lessons done\nset dragon 1\nlevel 4\nwait-ready\nplay-moves 2\n"
                  "wait 1.5\ntool dragon\nwait 0.1\ntap-move 0\nwait 2\nplay-solution\n"
                  "play-solved\nwait 3\nexpect remaining == 0\nexpect won.medal >= 1\n"),
              ScriptRunner::kFailed);
    EXPECT_NE(err.str().find("test.txt:12: play-solution: "), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find("test.txt:13"), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find("test.txt:15"), std::string::npos) << err.str();
}

// The seeds of the deals a script made, in the order its `state` lines printed them.
std::vector<std::string> DealSeedsOf(const std::string& script) {
    engine::Resources::SetRoot(MAHJONG_CONTENT_DIR);
    engine::MemoryKeyValueStore store;
    GameOptions options;
    engine::SceneHarness harness;
    AppSetup setup;
    setup.store = &store;
    setup.countLevelFiles = [] { return std::int32_t{63}; };
    setup.game = &options;
    RegisterScenes(harness.world().scenes(), setup);
    std::istringstream in(script);
    std::ostringstream out, err;
    ScriptRunner runner(harness, options, {}, out, err);
    EXPECT_EQ(runner.Run(in, "seeds.txt"), ScriptRunner::kOk) << err.str();
    std::vector<std::string> seeds;
    const std::string text = out.str();
    for (std::size_t at = text.find("\"seed\":"); at != std::string::npos;
         at = text.find("\"seed\":", at + 1)) {
        seeds.push_back(text.substr(at + 7, text.find_first_of(",}", at) - at - 7));
    }
    GameManager::selectedLevel = 14;
    return seeds;
}

// A seed given once makes the whole run repeatable: the deals after the first draw their seeds
// from the seeded source, not from the machine.
TEST_F(ScriptRunnerTest, LaterDealsOfASeededRunRepeat) {
    const std::string script =
        "seed 7\nset lessons done\nlevel 1\nwait-ready\nstate\nlevel 2\nwait-ready\nstate\n";
    const std::vector<std::string> first = DealSeedsOf(script);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], "7");
    EXPECT_EQ(DealSeedsOf(script), first);
}

// On this deal a neighbour one layer up covers the centre of the first free tile of the order:
// a finger taps the part it can see, and the board takes every move.
TEST_F(ScriptRunnerTest, ATileWhoseCentreANeighbourCoversIsTappedWhereItShows) {
    EXPECT_EQ(Run("seed 2180818923\nset lessons done\nlevel 1\nwait-ready\nplay-solution\n"
                  "wait 3\nexpect remaining == 0\n"),
              ScriptRunner::kOk)
        << err.str();
}

// A pair that opens a lock stays on the board model for seconds after its tiles have left the
// board: the next free pair is looked for only once it has gone (level 50 opens one within its
// first pairs with this deal).
TEST_F(ScriptRunnerTest, PlayFreeTakesTheNextPairOnlyOnceAnUnlockingPairHasGone) {
    EXPECT_EQ(Run("seed 1\nset lessons done\nlevel 50\nwait-ready\nplay-free 7\n"
                  "expect board == 130\n"),
              ScriptRunner::kOk)
        << err.str();
}

}  // namespace
