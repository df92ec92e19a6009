/*
 * Follows a level from its text source to the XML the game loads. ParseLevelSource turns the text
 * into a source or a list of problems, ToPuzzleLevel and LevelXmlText turn that source into XML,
 * and the game's own loader reads it back. RunBuild is then run as the command line would run it,
 * on a scratch folder and at the end on the shipped content. kGoodSource feeds the parsing, build
 * and medal time tests alike, so a change to its grid, header or spacing has to be carried into
 * the numbers and strings they expect.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "board/PuzzleLevelFileHandler.h"
#include "mahjong-levels/Commands.h"
#include "mahjong-levels/LevelSource.h"
#include "mahjong-levels/LevelSourceFiles.h"
#include "mahjong-levels/LevelSourceXml.h"

namespace {

namespace fs = std::filesystem;
using leveltool::ParseLevelSource;
using leveltool::SourceProblem;

// The build has to define MAHJONG_CONTENT_DIR as a string. Only the last test reads this folder;
// the others work on text in memory or in a scratch folder.
const fs::path kContent = MAHJONG_CONTENT_DIR;

// A small sound level: two rows under two bridging tiles, a lock with its keys and an obstacle,
// on a grid that starts at row 10, column 20.
constexpr const char* kGoodSource = R"(// a comment before the header
name: Test & <level>
mode: CLASSIC
sets: BAMBOO 1, DRAGONS 1
award-gold: 50 1 0 1 0 0 0
award-silver: 30 0 0 0 0 0 0
award-bronze: 20 0 0 0 0 0 0
times: 40 60 90   // trailing comment
origin: 10 20

layer 0
U3#.#.L3#.U3X.  // row 10
..............
#.#.#.#.......  // row 12

layer 1
..............
// a comment line inside a grid takes no row
.#...#........  // row 11
)";

// Parses from memory; test.txt is just the name given to the parser. An empty result goes with
// entries in problems.
std::optional<leveltool::LevelSource> Parse(const std::string& text,
                                            std::vector<SourceProblem>& problems) {
    return ParseLevelSource(text, "test.txt", problems);
}

// One problem per line. It serves both as the failure message and as the text in which the
// expected causes are searched.
std::string Joined(const std::vector<SourceProblem>& problems) {
    std::string all;
    for (const auto& p : problems)
        all += p.Describe() + "\n";
    return all;
}

// One character is one column and one line is one row, both counted from the origin 10 20. A tile
// is two columns wide and is placed by its first character, with a lock group digit in its second.
// In the first line L3 starts at character 6, so its column is 26, and X at character 12 gives 32.
TEST(LevelSourceParse, GridCellsBecomeTilesAtTheOriginOffsets) {
    std::vector<SourceProblem> problems;
    const auto source = Parse(kGoodSource, problems);
    ASSERT_TRUE(source) << Joined(problems);
    EXPECT_EQ(source->name, "Test & <level>");
    EXPECT_EQ(source->times, (leveltool::MedalTimes{40, 60, 90}));
    ASSERT_EQ(source->layers.size(), 2u);
    const auto& l0 = source->layers[0];
    // Seven tiles in row 10 and four in row 12; the dotted line between them is row 11.
    ASSERT_EQ(l0.size(), 11u);
    // Reading order: row 10 left to right, then row 12.
    EXPECT_EQ(l0[0].row, 10);
    EXPECT_EQ(l0[0].column, 20);
    EXPECT_EQ(l0[0].type, TileType::UNLOCKING);
    EXPECT_EQ(l0[0].lockGroup, 3);
    EXPECT_EQ(l0[3].column, 26);
    EXPECT_EQ(l0[3].type, TileType::LOCKED);
    EXPECT_EQ(l0[3].lockGroup, 3);
    EXPECT_EQ(l0[5].type, TileType::UNLOCKING);
    EXPECT_EQ(l0[6].type, TileType::IMMOBILE);
    EXPECT_EQ(l0[6].column, 32);
    EXPECT_EQ(l0[7].row, 12);
    EXPECT_EQ(l0[7].column, 20);
    const auto& l1 = source->layers[1];
    ASSERT_EQ(l1.size(), 2u);
    // The first grid line of layer 1 is row 10 and the comment after it is not counted, so the
    // tiles are in row 11. The first one stands at character 1, which is column 21.
    EXPECT_EQ(l1[0].row, 11);
    EXPECT_EQ(l1[0].column, 21);
    EXPECT_EQ(l1[0].layer, 1);
}

// Compares the whole level after a round trip, so a field that the writer drops or the loader
// reads differently shows up. The separate checks below pin a few values to the source text, since
// a mistake made before the XML is written would be the same on both sides. The rfind from
// position 0 at the end is a test for a prefix.
TEST(LevelSourceParse, BuiltXmlReadsBackThroughTheGameLoader) {
    std::vector<SourceProblem> problems;
    const auto source = Parse(kGoodSource, problems);
    ASSERT_TRUE(source) << Joined(problems);
    const PuzzleLevel expected = leveltool::ToPuzzleLevel(*source);
    const std::string xml = leveltool::LevelXmlText(expected);
    LevelLoadError error;
    const auto loaded = PuzzleLevelFileHandler::ParseXML(xml, "test.xml", &error);
    ASSERT_TRUE(loaded) << error.Describe();
    EXPECT_EQ(*loaded, expected);
    EXPECT_EQ(loaded->pattern.minRow, 10);
    EXPECT_EQ(loaded->pattern.minColumn, 20);
    EXPECT_EQ(loaded->goldCoins, 50);
    EXPECT_EQ(loaded->goldReplay, 1);
    EXPECT_EQ(loaded->goldHint, 1);
    // The level element must directly follow the declaration: the loader reads that node.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<level>\n", 0), 0u);
}

TEST(LevelSourceParse, StoredFacesGoOnTheirTiles) {
    const std::string text = R"(name: Faces
sets: BAMBOO 1
award-gold: 0 0 0 0 0 0 0
award-silver: 0 0 0 0 0 0 0
award-bronze: 0 0 0 0 0 0 0
times: 10 20 30

layer 0
#.#.#.#.

faces 0
B1S2B1S4
)";
    // S2 and S4 occur once each and still pass as a pair, while B1 with B2 is reported among the
    // bad sources below. The faces also need not come from the suits named under sets, which lists
    // only BAMBOO here.
    std::vector<SourceProblem> problems;
    const auto source = Parse(text, problems);
    ASSERT_TRUE(source) << Joined(problems);
    ASSERT_TRUE(source->storedFaces);
    std::vector<std::string> faces;
    for (const auto& t : source->layers[0])
        faces.push_back(t.tileValue);
    EXPECT_EQ(faces, (std::vector<std::string>{"B1", "S2", "B1", "S4"}));
}

// Each case is a sound source with one fault; the message must name it.
struct BadSource {
    // Names the case in failure messages; the parser does not see it.
    const char* what;
    std::string header;  // replaces the header when not empty
    std::string grids;
    // Only a part of the joined problems, so a source may report further problems beside this one.
    const char* expected;
};

// A sound header with the given sets and times, plus extra lines.
std::string Header(const std::string& sets = "BAMBOO 1", const std::string& times = "10 20 30",
                   const std::string& extra = "") {
    // The extra lines come last and bring their own line breaks. That makes "name: again" the
    // second use of its key, which the case for a repeated key relies on.
    return "name: Bad\nsets: " + sets +
           "\naward-gold: 0 0 0 0 0 0 0\naward-silver: 0 0 0 0 0 0 0\naward-bronze: 0 0 0 0 "
           "0 0 0\ntimes: " +
           times + "\n" + extra;
}

class LevelSourceProblems : public ::testing::TestWithParam<BadSource> {};

TEST_P(LevelSourceProblems, AreReportedWithTheirCause) {
    const BadSource& c = GetParam();
    // The empty line ends the header, so neither headers nor grids need to carry it.
    const std::string text = (c.header.empty() ? Header() : c.header) + "\n" + c.grids;
    std::vector<SourceProblem> problems;
    const auto source = Parse(text, problems);
    EXPECT_FALSE(source) << c.what;
    EXPECT_NE(Joined(problems).find(c.expected), std::string::npos) << c.what << "\n"
                                                                    << Joined(problems);
}

// A tile covers two columns and two rows, which explains several cases. In "##.." the second tile
// starts inside the first. The floating tile is in row 3, while the tiles below it cover only rows
// 0 and 1. In the case with too few faces there are 20 tiles, so 10 pairs, but BAMBOO 1 deals only
// 9. A new case should have an even number of tiles and be sound otherwise, or a different message
// may be the one that appears.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelSourceProblems,
    ::testing::Values(
        BadSource{"overlap", "", "layer 0\n##..\n", "overlaps the tile at row 0, column 0"},
        BadSource{"floating", "", "layer 0\n#.#.\n\nlayer 1\n....\n....\n....\n#...\n",
                  "rests on nothing"},
        BadSource{"tile under an obstacle", "", "layer 0\n#.#.\n\nlayer 1\nX...\n",
                  "could then never be taken"},
        BadSource{"odd pairs", "", "layer 0\n#.#.#.\n", "the count must be even"},
        BadSource{"too few faces", "",
                  "layer 0\n#.#.#.#.#.#.#.#.#.#.\n....................\n#.#.#.#.#.#.#.#.#.#.\n",
                  "deal 9 pairs of faces but 10 pairs"},
        BadSource{"lock group above 5", "", "layer 0\nU6U6L6..\n", "lock groups run from 0 to 5"},
        BadSource{"locked without keys", "", "layer 0\nL1#.\n", "no UNLOCKING pair"},
        BadSource{"keys without lock", "", "layer 0\nU2U2\n", "but no LOCKED tile"},
        BadSource{"three keys", "", "layer 0\nU0U0U0L0\n", "exactly one pair"},
        BadSource{"find on a classic level", "", "layer 0\nF.#.#.\n", "belong on FIND levels"},
        BadSource{"find level without find tiles", Header("BAMBOO 1", "10 20 30", "mode: FIND\n"),
                  "layer 0\n#.#.\n", "at least one FIND tile"},
        BadSource{"unknown character", "", "layer 0\n#.?.\n", "unexpected '?'"},
        BadSource{"layer gap", "", "layer 0\n#.#.\n\nlayer 2\n#.#.\n", "layer 1 is missing"},
        BadSource{"times not rising", Header("BAMBOO 1", "30 20 40"), "layer 0\n#.#.\n",
                  "times must rise"},
        BadSource{"missing key",
                  "name: T\nsets: BAMBOO 1\naward-gold: 0 0 0 0 0 0 0\naward-silver: 0 0 0 0 "
                  "0 0 0\ntimes: 10 20 30\n",
                  "layer 0\n#.#.\n", "missing key \"award-bronze\""},
        BadSource{"key twice", Header("BAMBOO 1", "10 20 30", "name: again\n"), "layer 0\n#.#.\n",
                  "given twice"},
        BadSource{"short award list",
                  "name: T\nsets: BAMBOO 1\naward-gold: 0 0 0\naward-silver: 0 0 0 0 0 0 "
                  "0\naward-bronze: 0 0 0 0 0 0 0\ntimes: 10 20 30\n",
                  "layer 0\n#.#.\n", "seven whole numbers"},
        BadSource{"unknown suit", Header("BAMBOOS 1"), "layer 0\n#.#.\n",
                  "unknown suit \"BAMBOOS\""},
        BadSource{"suit twice", Header("COINS 1, COINS 1"), "layer 0\n#.#.\n",
                  "COINS listed twice"},
        BadSource{"suit count 0", Header("WINDS 0"), "layer 0\n#.#.\n",
                  "the count of WINDS must be a whole number of at least 1"},
        BadSource{"negative fail time", Header("BAMBOO 1", "10 20 30", "fail-time: -5\n"),
                  "layer 0\n#.#.\n", "fail-time must be a whole number of seconds"},
        BadSource{"slack not a number", Header("BAMBOO 1", "10 20 30", "medal-slack: 2.5\n"),
                  "layer 0\n#.#.\n", "medal-slack must be a whole number of seconds"},
        BadSource{"unknown key", Header("BAMBOO 1", "10 20 30", "colour: red\n"), "layer 0\n#.#.\n",
                  "unknown key \"colour\""},
        BadSource{"face without a partner", "", "layer 0\n#.#.\n\nfaces 0\nB1B2\n",
                  "appears 1 times"},
        BadSource{"tile without a face", "", "layer 0\n#.#.#.#.\n\nfaces 0\nB1B1....\n",
                  "has no face"},
        BadSource{"face on an obstacle", "", "layer 0\nX.#.#.\n\nfaces 0\nB1B2B2\n",
                  "takes no face"},
        BadSource{"bad face", "", "layer 0\n#.#.\n\nfaces 0\nW5W5\n", "a suit letter"}));

// A folder of sources, its built level files and a scratch out folder.
class LevelSourceBuild : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
        // Clearing it first removes what an aborted run with the same id may have left.
        root_ = fs::temp_directory_path() / ("mahjong-build-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        // Only src is made here. The out folder does not exist until a build creates it.
        fs::create_directories(root_ / "src");
        Write("src/level_000.txt", kGoodSource);
        Write("src/level_001.txt", kGoodSource);
        // The build must pass over files that are not level sources.
        Write("src/README.md", "not a level");
    }
    void TearDown() override { fs::remove_all(root_); }

    // Binary mode keeps line breaks as they are, which the byte comparisons need. It replaces the
    // whole file but makes no folders, and a file that cannot be opened gives no error here.
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(root_ / rel, std::ios::binary) << text;
    }
    // Extra arguments go after the source folder and --out. Both streams are emptied first, so
    // err_ holds the messages of the latest run only. The result is 0 for success, 1 for problems
    // or differences and 2 for wrong usage.
    int Build(std::vector<std::string> extra) {
        std::vector<std::string> args{(root_ / "src").string(), "--out", (root_ / "out").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        out_.str("");
        err_.str("");
        return leveltool::RunBuild(args, out_, err_);
    }

    fs::path root_;
    std::ostringstream out_, err_;
};

// Takes the three kinds of difference in turn: a changed file, a missing one and one too many. The
// steps build on each other through the out folder, so their order matters.
TEST_F(LevelSourceBuild, WritesOneLevelFilePerSourceAndCheckFindsEveryDifference) {
    ASSERT_EQ(Build({}), 0) << err_.str();
    const auto first = leveltool::ReadTextFile(root_ / "out/level_000.xml");
    ASSERT_TRUE(first);
    EXPECT_TRUE(fs::exists(root_ / "out/level_001.xml"));
    EXPECT_FALSE(fs::exists(root_ / "out/README.xml"));
    EXPECT_EQ(Build({"--check"}), 0) << err_.str();

    // The same sources give the same bytes.
    ASSERT_EQ(Build({}), 0);
    EXPECT_EQ(leveltool::ReadTextFile(root_ / "out/level_000.xml"), first);

    // A single space at the end is enough, since the check compares the exact text.
    Write("out/level_000.xml", *first + " ");
    EXPECT_EQ(Build({"--check"}), 1);
    EXPECT_NE(err_.str().find("level_000.xml"), std::string::npos) << err_.str();

    fs::remove(root_ / "out/level_000.xml");
    EXPECT_EQ(Build({"--check"}), 1);
    EXPECT_NE(err_.str().find("missing"), std::string::npos) << err_.str();

    // Puts level_000.xml back, so that the extra file planted next is the only difference left to
    // report.
    ASSERT_EQ(Build({}), 0);
    Write("out/level_002.xml", *first);
    EXPECT_EQ(Build({"--check"}), 1);
    EXPECT_NE(err_.str().find("no source builds"), std::string::npos) << err_.str();
}

TEST_F(LevelSourceBuild, ABrokenSourceStopsTheWholeBuild) {
    // Layer 3 after layer 1 leaves a gap in the layers. level_000.txt is still sound, yet its XML
    // must not appear: no level is written unless all sources parse.
    Write("src/level_001.txt", std::string(kGoodSource) + "layer 3\n#.\n");
    EXPECT_EQ(Build({}), 1);
    EXPECT_NE(err_.str().find("level_001.txt"), std::string::npos) << err_.str();
    EXPECT_FALSE(fs::exists(root_ / "out/level_000.xml"));
}

TEST_F(LevelSourceBuild, AGapInTheNumberingIsAProblem) {
    // Leaves sources 000 and 002. The message names the number that is absent, not the file found
    // after the gap.
    fs::rename(root_ / "src/level_001.txt", root_ / "src/level_002.txt");
    EXPECT_EQ(Build({}), 1);
    EXPECT_NE(err_.str().find("level_001.txt: missing"), std::string::npos) << err_.str();
}

TEST_F(LevelSourceBuild, BadUsageExitsWithTwo) {
    EXPECT_EQ(Build({"--bogus"}), 2);
    // Build already passes one complete --out, so this adds a second one that has no folder after
    // it.
    EXPECT_EQ(Build({"--out"}), 2);
}

TEST(LevelSourceTimes, ReplacingTheTimesKeepsEveryOtherByte) {
    const std::string text = kGoodSource;
    const std::string updated = leveltool::ReplaceMedalTimes(text, {45, 70, 100});
    std::string expected = text;
    const std::string old = "times: 40 60 90   // trailing comment";
    // The new times are one character longer, 9 instead of 8, so the three spaces before the
    // comment become two and the comment stays in its column.
    expected.replace(expected.find(old), old.size(), "times: 45 70 100  // trailing comment");
    EXPECT_EQ(updated, expected);

    std::vector<SourceProblem> problems;
    const std::string without = R"(name: T
sets: BAMBOO 1
award-gold: 0 0 0 0 0 0 0
award-silver: 0 0 0 0 0 0 0
award-bronze: 0 0 0 0 0 0 0

layer 0
#.#.
)";
    // A source without a times line gets one. It is checked by parsing the result, which leaves
    // open where in the header the line goes.
    const auto source = Parse(leveltool::ReplaceMedalTimes(without, {5, 10, 15}), problems);
    ASSERT_TRUE(source) << Joined(problems);
    EXPECT_EQ(source->times, (leveltool::MedalTimes{5, 10, 15}));
}

// The shipped level files are exactly what the shipped sources build.
TEST(ShippedLevels, CommittedLevelFilesMatchTheirSources) {
    std::ostringstream out, err;
    // With --check, status 0 means that no level file differs, is missing or lacks a source. After
    // editing a source, rebuild the level files or this test fails.
    const int status = leveltool::RunBuild(
        {(kContent / "levels-src").string(), "--out", (kContent / "Puzzles").string(), "--check"},
        out, err);
    EXPECT_EQ(status, 0) << err.str() << "run `mahjong-levels build` and commit content/Puzzles";
}

}  // namespace
