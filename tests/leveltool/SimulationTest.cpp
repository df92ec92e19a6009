/*
 * Checks how play times become medal times, at three levels that build on one another. The first
 * tests feed fixed numbers to the percentile and medal rules. The next ones build small boards in
 * memory and let a simulated player clear them, comparing time and moves with sums worked out by
 * hand. The last ones run the whole command on level sources in a scratch directory and look at
 * its exit code, its report and the rewritten file. Random generators are seeded before each
 * player test, and the command's output is captured in streams that are emptied before each run.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/Random.h"
#include "board/PuzzleOperations.h"
#include "mahjong-levels/Commands.h"
#include "mahjong-levels/LevelSource.h"
#include "mahjong-levels/LevelSourceFiles.h"
#include "mahjong-levels/SimulatedPlayer.h"
#include "mahjong-levels/SimulationRule.h"

namespace {

namespace fs = std::filesystem;
using leveltool::MedalTimes;

// With ten values the rank is the share of ten rounded up: p25 gives 2.5, so the third smallest,
// and p75 gives 7.5, so the eighth. The input is in falling order, so the result also depends on
// sorting. An empty list yields 0.
TEST(SimulationRule, PercentilesTakeTheNearestRank) {
    std::vector<double> seconds{10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    const auto p = leveltool::ComputePercentiles(seconds);
    EXPECT_EQ(p.p10, 1);
    EXPECT_EQ(p.p25, 3);
    EXPECT_EQ(p.p50, 5);
    EXPECT_EQ(p.p75, 8);
    EXPECT_EQ(p.p90, 9);
    std::vector<double> none;
    EXPECT_EQ(leveltool::ComputePercentiles(none).p50, 0);
}

// Gold comes from p25, silver from p50 and bronze from p90, each times the factor plus the slack,
// then rounded to the nearest 5 s: 120 * 0.9 + 5 = 113 becomes 115. A medal that would not exceed
// the one before it moves up by 5 s.
TEST(SimulationRule, TimesAreScaledRoundedAndStrictlyRising) {
    struct Case {
        double p25, p50, p90, factor;
        std::int32_t slack;
        MedalTimes expected;
    };
    const Case cases[] = {
        {100, 120, 180, 1.0, 0, {100, 120, 180}},
        {100, 120, 180, 0.9, 5, {95, 115, 165}},  // 95, 113 -> 115, 167 -> 165
        {50, 50, 50, 1.0, 0, {50, 55, 60}},       // equal percentiles still give three medals
        {1, 2, 3, 1.0, 0, {5, 10, 15}},           // never below 5 s
        {62.4, 62.6, 90, 1.0, 0, {60, 65, 90}},
    };
    for (const auto& c : cases) {
        leveltool::Percentiles p;
        p.p25 = c.p25;
        p.p50 = c.p50;
        p.p90 = c.p90;
        EXPECT_EQ(leveltool::MedalTimesFromSimulation(p, c.factor, c.slack), c.expected)
            << c.p25 << " " << c.p50 << " " << c.p90;
    }
}

PuzzleLevel Level(std::initializer_list<PuzzleTile> tiles, TileSetCounts sets,
                  GameMode mode = GameMode::CLASSIC) {
    PuzzleLevel level(30, 16);
    level.tileSets = std::move(sets);
    level.gameModes = mode;
    for (const auto& t : tiles) {
        // A tile on layer 1 needs two layers, so layers are added until its index exists. Tiles
        // may therefore be listed in any layer order.
        while (level.LayersCount() <= t.layer)
            level.AddLayer();
        level.GetLayer(t.layer)->addTile(t);
    }
    return level;
}

// A player without spread or search time, so every run takes exactly the model's costs.
leveltool::PlayerModel FixedPlayer() {
    leveltool::PlayerModel m;
    m.pace = 2.0;
    m.thinkPerFreeTile = 0;
    m.skillSpread = 0;
    m.reversedSeconds = 1.5;
    m.unlockSeconds = 3.0;
    return m;
}

class SimulatedPlayerTest : public ::testing::Test {
  protected:
    // The board operations and the engine have their own generators, apart from rng_. Seeding them
    // here keeps a test's result independent of the tests that ran before it.
    void SetUp() override {
        PuzzleOperations::SeedRandom(11);
        engine::Random::Seed(12);
    }
    std::mt19937 rng_{13};
};

TEST_F(SimulatedPlayerTest, CostsAddUpPerMove) {
    const auto m = FixedPlayer();
    const double flyIn1 = 0.9;  // one layer: 0.3 s delay + 0.6 s flight at most
    struct Case {
        const char* what;
        PuzzleLevel level;
        std::int32_t moves;
        double seconds;
    };
    // Each expected time is the fly-in plus 2.0 s a move plus the extras. The face-down pair takes
    // 0.9 + 2.0 + 2 * 1.5 = 5.9 s, the lock level 0.9 + 2 * 2.0 + 3.0 = 7.9 s. The find level
    // counts as cleared after one move although a tile is left.
    const Case cases[] = {
        {"one pair",
         Level({PuzzleTile(0, 0, 0, 0), PuzzleTile(2, 0, 0, 0)}, {{TileSet::BAMBOO, 1}}), 1,
         flyIn1 + 2.0},
        {"face-down pair",
         Level({PuzzleTile(0, 0, 0, TileType::REVERSED, 0),
                PuzzleTile(2, 0, 0, TileType::REVERSED, 0)},
               {{TileSet::BAMBOO, 1}}),
         1, flyIn1 + 2.0 + 2 * 1.5},
        {"a lock, then its locked pair",
         Level(
             {PuzzleTile(0, 0, 0, TileType::UNLOCKING, 2),
              PuzzleTile(10, 0, 0, TileType::UNLOCKING, 2),
              PuzzleTile(0, 4, 0, TileType::LOCKED, 2), PuzzleTile(10, 4, 0, TileType::LOCKED, 2)},
             {{TileSet::BAMBOO, 1}}),
         2, flyIn1 + 2 * 2.0 + 3.0},
        {"a find level ends with its find tile",
         Level({PuzzleTile(0, 0, 0, TileType::FIND, 0), PuzzleTile(6, 0, 0, 0),
                PuzzleTile(8, 0, 0, 0)},
               {{TileSet::BAMBOO, 1}}, GameMode::FIND),
         1, flyIn1 + 2.0},
        {"two layers fly in longer",
         Level({PuzzleTile(0, 0, 0, 0), PuzzleTile(2, 0, 0, 0), PuzzleTile(1, 0, 1, 0),
                PuzzleTile(6, 0, 0, 0)},
               {{TileSet::BAMBOO, 1}}),
         2, 0.6 + 0.9 + 2 * 2.0},
    };
    for (const auto& c : cases) {
        const auto result = leveltool::PlayOnce(c.level, m, rng_);
        EXPECT_EQ(result.outcome, leveltool::PlayOutcome::Cleared) << c.what;
        EXPECT_EQ(result.moves, c.moves) << c.what;
        EXPECT_NEAR(result.seconds, c.seconds, 1e-9) << c.what;
        EXPECT_EQ(result.shuffles, 0) << c.what;
    }
}

TEST_F(SimulatedPlayerTest, ALevelWithoutADealEndsAtOnce) {
    // One tile on another: the generator can never pair them.
    const auto level =
        Level({PuzzleTile(0, 0, 0, 0), PuzzleTile(0, 0, 1, 0)}, {{TileSet::BAMBOO, 1}});
    const auto result = leveltool::PlayOnce(level, FixedPlayer(), rng_);
    EXPECT_EQ(result.outcome, leveltool::PlayOutcome::NoDeal);
}

TEST_F(SimulatedPlayerTest, SpreadMakesRunsDiffer) {
    auto m = FixedPlayer();
    m.skillSpread = 0.3;
    m.thinkPerFreeTile = 0.1;
    const auto level = Level({PuzzleTile(0, 0, 0, 0), PuzzleTile(2, 0, 0, 0),
                              PuzzleTile(4, 0, 0, 0), PuzzleTile(6, 0, 0, 0)},
                             {{TileSet::BAMBOO, 1}});
    const double first = leveltool::PlayOnce(level, m, rng_).seconds;
    bool differs = false;
    // One differing run is enough, so the loop stops there. Ten equal runs in a row would mean
    // that the spread has no effect.
    for (int i = 0; i < 10 && !differs; ++i) {
        differs = leveltool::PlayOnce(level, m, rng_).seconds != first;
    }
    EXPECT_TRUE(differs);
}

// The command on scratch sources.
class SimulateCommand : public ::testing::Test {
  protected:
    // The process id keeps test programs running side by side apart. Removing the directory first
    // clears what an aborted run with the same id may have left.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("mahjong-sim-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Write(const std::string& name, const std::string& grids,
                   const std::string& times = "10 20 30") {
        const fs::path file = dir_ / name;
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(file, std::ios::binary)
            << "name: Sim\nsets: BAMBOO 1, COINS 1\naward-gold: 0 0 0 0 0 0 0\n"
               "award-silver: 0 0 0 0 0 0 0\naward-bronze: 0 0 0 0 0 0 0\n"
               "medal-factor: 0.9\nmedal-slack: 5\ntimes: "
            << times << "\n\n"
            << grids;
        return file;
    }
    int Run(std::vector<std::string> args) {
        out_.str("");
        err_.str("");
        return leveltool::RunSimulate(args, out_, err_);
    }

    fs::path dir_;
    std::ostringstream out_, err_;
};

// Eight tiles below and two above make the 10 tiles and 2 layers that the report row must show.
constexpr const char* kPyramid =
    "layer 0\n#.#.#.#.\n........\n#.#.#.#.\n\nlayer 1\n........\n.#...#..\n";

TEST_F(SimulateCommand, ReportsAreReproducibleAndUpdateTheSources) {
    const auto file = Write("level_000.txt", kPyramid);
    ASSERT_EQ(Run({file.string(), "--runs", "30", "--seed", "4"}), 0) << err_.str();
    const std::string first = out_.str();
    EXPECT_NE(first.find("p50"), std::string::npos);
    EXPECT_NE(first.find("dead ends"), std::string::npos);
    ASSERT_EQ(Run({file.string(), "--runs", "30", "--seed", "4"}), 0);
    EXPECT_EQ(out_.str(), first);

    // No seed is given here, so the new times are checked only for having changed from 10 20 30
    // and for their rising order.
    ASSERT_EQ(Run({dir_.string(), "--runs", "30", "--markdown", "--update-sources"}), 0)
        << err_.str();
    EXPECT_EQ(out_.str().rfind("# Level simulation", 0), 0u);
    EXPECT_NE(out_.str().find("| level_000.txt | CLASSIC | 10 | 2 |"), std::string::npos)
        << out_.str();
    std::vector<leveltool::SourceProblem> problems;
    const auto text = leveltool::ReadTextFile(file);
    const auto source = leveltool::ParseLevelSource(*text, file.string(), problems);
    ASSERT_TRUE(source);
    EXPECT_NE(source->times, (MedalTimes{10, 20, 30}));
    EXPECT_LT(source->times.gold, source->times.silver);
    EXPECT_LT(source->times.silver, source->times.bronze);
}

TEST_F(SimulateCommand, ReadsLevelFilesThroughTheLoader) {
    const fs::path file = fs::path(MAHJONG_CONTENT_DIR) / "Puzzles" / "level_001.xml";
    ASSERT_EQ(Run({file.string(), "--runs", "5"}), 0) << err_.str();
    EXPECT_NE(out_.str().find("level_001.xml  Level 1  CLASSIC  36 tiles"), std::string::npos)
        << out_.str();
    // A level file carries no medal rule, so nothing is proposed for it.
    EXPECT_EQ(out_.str().find("times"), std::string::npos);

    // The document is cut off and its time is not a number; the command must return 1 and name the
    // file.
    std::ofstream(dir_ / "level_000.xml")
        << "<?xml version=\"1.0\"?>\n<level><goldTime>x</goldTime>";
    EXPECT_EQ(Run({(dir_ / "level_000.xml").string()}), 1);
    EXPECT_NE(err_.str().find("level_000.xml"), std::string::npos) << err_.str();
}

TEST_F(SimulateCommand, ALevelWhoseDealFailsIsAProblem) {
    const auto file = Write("level_000.txt", "layer 0\n#.\n\nlayer 1\n#.\n");
    EXPECT_EQ(Run({file.string(), "--runs", "5"}), 1);
    EXPECT_NE(err_.str().find("no solvable arrangement"), std::string::npos) << err_.str();
}

// In turn: no input, a run count of zero, an option without its value and an unknown option. Code
// 2 sets these apart from the 1 returned for a bad level.
TEST_F(SimulateCommand, BadUsageExitsWithTwo) {
    EXPECT_EQ(Run({}), 2);
    EXPECT_EQ(Run({"x.txt", "--runs", "0"}), 2);
    EXPECT_EQ(Run({"x.txt", "--pace"}), 2);
    EXPECT_EQ(Run({"x.txt", "--colour"}), 2);
}

}  // namespace
