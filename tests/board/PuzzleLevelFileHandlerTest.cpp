/*
 * Exercises the level reader and writer in three stages: XML text parsed in memory, level files
 * found by id and read from disk, and the line-based .puzzle text written and read back. Failures
 * surface as an element and reason in a LevelLoadError, as a reason string from the plain file
 * read, or as a log line when loading by id. The resource root and the application data folder are
 * shared by the whole process, so a test that moves one puts it back before it ends. A log capture
 * has to be alive before the load whose lines it checks.
 */
#include "board/PuzzleLevelFileHandler.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "base/Paths.h"
#include "base/PlatformLog.h"
#include "base/Resources.h"

namespace {

namespace fs = std::filesystem;

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// A level document around the given children of the level element.
std::string Level(const std::string& children) {
    // Children are pasted in as they are, without escaping, so a test can pass broken markup
    // through here on purpose.
    return kDeclaration + "<level>" + children + "</level>";
}

// All six fields are strings, so a test can put text such as "x" or 9999999999 where a number
// belongs. The order of the children matters, because the parser goes by position and not by
// element name.
std::string TileXml(const std::string& row, const std::string& column, const std::string& layer,
                    const std::string& value, const std::string& group, const std::string& type) {
    return "<tile><row>" + row + "</row><column>" + column + "</column><layer>" + layer +
           "</layer><value>" + value + "</value><lockGroup>" + group + "</lockGroup><type>" + type +
           "</type></tile>";
}

std::string Read(const fs::path& file) {
    // A file that cannot be read becomes empty text, which the parser then rejects for having no
    // level element, so a missing fixture still fails the test that wanted it.
    return engine::Resources::ReadFile(file).value_or("");
}

// For XML that should parse. The check is an EXPECT because the ASSERT macros can only be used in
// functions returning void; after a failure the caller carries on with a default level, and the
// parser's message is already in the test output.
PuzzleLevel ParseOrFail(const std::string& xml) {
    LevelLoadError error;
    auto level = PuzzleLevelFileHandler::ParseXML(xml, "test.xml", &error);
    EXPECT_TRUE(level.has_value()) << error.Describe();
    return level.value_or(PuzzleLevel{});
}

TEST(PuzzleLevelXmlTest, ReadsEveryField) {
    const PuzzleLevel level = ParseOrFail(Read(fs::path(MAHJONG_TEST_FIXTURES) / "level_full.xml"));

    EXPECT_EQ(level.levelName, "Level 1");
    EXPECT_FLOAT_EQ(level.goldTime, 60.5f);
    EXPECT_FLOAT_EQ(level.silverTime, 90);
    EXPECT_FLOAT_EQ(level.bronzeTime, 120);
    EXPECT_FLOAT_EQ(level.failTime, 1000);
    // The fields are listed in the order of the numbers in an award element: coins, replay,
    // shuffle, hint, dragon, smoke, luck. Reordering this list would break the comparison by index
    // below.
    const float gold[] = {level.goldCoins,  level.goldReplay, level.goldShuffle, level.goldHint,
                          level.goldDragon, level.goldSmoke,  level.goldLuck};
    const float silver[] = {level.silverCoins, level.silverReplay, level.silverShuffle,
                            level.silverHint,  level.silverDragon, level.silverSmoke,
                            level.silverLuck};
    const float pass[] = {level.passCoins,  level.passReplay, level.passShuffle, level.passHint,
                          level.passDragon, level.passSmoke,  level.passLuck};
    // Gold is expected to be 50, 1, 2, 3, 4, 5, 6 and pass 1 to 7. No number repeats within a
    // list, so two fields read in swapped order cannot go unnoticed.
    for (int i = 0; i < 7; ++i) {
        EXPECT_FLOAT_EQ(gold[i], i == 0 ? 50.0f : static_cast<float>(i)) << i;
        EXPECT_FLOAT_EQ(pass[i], static_cast<float>(i + 1)) << i;
    }
    EXPECT_FLOAT_EQ(silver[0], 30);
    // A fractional award shows that these numbers are kept as floats and not cut to whole ones.
    EXPECT_FLOAT_EQ(silver[1], 0.5f);
    EXPECT_FLOAT_EQ(silver[6], 1);
    EXPECT_FLOAT_EQ(level.bronzeCoins, 10);
    EXPECT_EQ(level.goldAward, 0);  // nothing fills the four totals

    EXPECT_EQ(level.numberOfTiles, 144);
    // A negative whole number is accepted here and kept as it is; the parser refuses negatives for
    // tile set counts, not for this field.
    EXPECT_EQ(level.numberOfReversedTiles, -2);
    EXPECT_EQ(level.numberOfStartingTiles, 7);
    EXPECT_EQ(level.gameModes, GameMode::REVERSED);
    const TileSetCounts sets{{TileSet::FLOWERS, 1}, {TileSet::BAMBOO, 2}, {TileSet::DRAGONS, 0}};
    EXPECT_EQ(level.tileSets, sets);  // file order kept

    EXPECT_EQ(level.pattern.Rows, 16);
    EXPECT_EQ(level.pattern.Columns, 30);
    EXPECT_EQ(level.pattern.minRow, 2);
    EXPECT_EQ(level.pattern.minColumn, 4);
    ASSERT_EQ(level.LayersCount(), 2);
    // The PuzzleTile arguments are column, row, layer, value, type and lock group, so the column
    // comes first although the XML gives the row first. The value with a blank and an ampersand
    // has to arrive with both intact.
    const std::vector<PuzzleTile> bottom{
        PuzzleTile(17, 12, 0, "", TileType::STANDARD, 0),
        PuzzleTile(4, 2, 0, "B3", TileType::LOCKED, 3),
        PuzzleTile(4, 4, 0, "x y&z", TileType::UNLOCKING, 3),
    };
    const std::vector<PuzzleTile> top{
        PuzzleTile(8, 6, 1, "D1", TileType::IMMOBILE, 0),
        PuzzleTile(8, 8, 1, "", TileType::FIND, 0),
        PuzzleTile(8, 10, 1, "F2", TileType::REVERSED, 0),
    };
    EXPECT_EQ(level.pattern.Layers[0].tiles, bottom);
    EXPECT_EQ(level.pattern.Layers[1].tiles, top);
}

TEST(PuzzleLevelXmlTest, LayerComesFromTheLayerElementAndFieldsFromTheirPosition) {
    // Field names are free and position 2 is never read.
    const std::string odd =
        "<t><a>5</a><b>6</b><c>not a number</c><d>C2</d><e>1</e><f>FIND</f></t>";
    // The tiles claim layer 7, nothing, "not a number" and 0, yet the whole document parses. A
    // tile's layer is the index of the layer element around it, whatever its own third field says.
    const PuzzleLevel level =
        ParseOrFail(Level("<pattern><layers>"
                          "<L>" +
                          TileXml("0", "0", "7", "", "0", "STANDARD") +
                          "</L>"
                          "<L>" +
                          TileXml("1", "1", "", "", "0", "STANDARD") + odd +
                          "</L>"
                          "<L>" +
                          TileXml("2", "2", "0", "", "0", "STANDARD") +
                          "</L>"
                          "</layers></pattern>"));
    ASSERT_EQ(level.LayersCount(), 3);
    for (int l = 0; l < 3; ++l) {
        for (const PuzzleTile& t : level.pattern.Layers[static_cast<std::size_t>(l)].tiles) {
            EXPECT_EQ(t.layer, l);
        }
    }
    ASSERT_EQ(level.pattern.Layers[1].tiles.size(), 2u);
    // The odd tile has 5 as its first field and 6 as its second, so it is row 5, column 6, and the
    // constructor takes them as (6, 5). The trailing 1 is the lock group from the fifth field.
    EXPECT_EQ(level.pattern.Layers[1].tiles[1], PuzzleTile(6, 5, 1, "C2", TileType::FIND, 1));
}

TEST(PuzzleLevelXmlTest, MissingElementsLeaveDefaults) {
    const PuzzleLevel level = ParseOrFail(Level("<levelName>Bare</levelName>"));
    // A new level already holds one empty layer, and a document without a pattern leaves it there,
    // so code that looks at layer 0 of a parsed level finds one.
    EXPECT_EQ(level.LayersCount(), 1);
    EXPECT_TRUE(level.pattern.Layers[0].tiles.empty());
    EXPECT_EQ(level.pattern.Rows, 0);
    EXPECT_EQ(level.pattern.Columns, 0);
    // An unset minimum is -1 and not 0, since 0 is a real row and column.
    EXPECT_EQ(level.pattern.minRow, -1);
    EXPECT_EQ(level.pattern.minColumn, -1);
    EXPECT_EQ(level.gameModes, GameMode::CLASSIC);
    EXPECT_TRUE(level.tileSets.empty());
    EXPECT_EQ(level.goldTime, 0);

    // An empty "layers" element keeps the one empty layer too.
    EXPECT_EQ(ParseOrFail(Level("<pattern><layers/></pattern>")).LayersCount(), 1);
}

// Mode names must match exactly, in case and blanks, and an unknown one is passed over without an
// error. With BATTLE, then "find", then "FIND " with a trailing blank, only the first is
// recognised and BATTLE stays. With no recognised mode the result is CLASSIC.
TEST(PuzzleLevelXmlTest, LastRecognisedModeWins) {
    struct Case {
        std::string modes;
        GameMode expected;
    } cases[] = {
        {"<m>FIND</m><m>CLASSIC</m>", GameMode::CLASSIC},
        {"<m>BATTLE</m><m>find</m><m>FIND </m>", GameMode::BATTLE},
        {"<m>REVERSED</m><m>FIND</m><m>nonsense</m>", GameMode::FIND},
        {"", GameMode::CLASSIC},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseOrFail(Level("<gameModes>" + c.modes + "</gameModes>")).gameModes,
                  c.expected)
            << c.modes;
    }
}

TEST(PuzzleLevelXmlTest, TileSetsSkipUnlistedSuits) {
    // Four of the five entries are dropped without an error: an unknown suit, a lower-case one,
    // one with a leading blank and one with a blank before the comma. Because "bamboo" is not
    // taken for BAMBOO, it does not count as a second listing of that suit either, which would be
    // an error.
    const PuzzleLevel level = ParseOrFail(Level(
        "<tileSets><s>BAMBOO,2</s><s>MONKEYS,1</s><s>bamboo,3</s><s> COINS,1</s><s>WINDS ,1</s>"
        "</tileSets>"));
    const TileSetCounts expected{{TileSet::BAMBOO, 2}};
    EXPECT_EQ(level.tileSets, expected);
}

TEST(PuzzleLevelXmlTest, TypeNamesAreMatchedExactly) {
    // A type that is not recognised falls back to STANDARD and the tile is kept. The .puzzle
    // reader is stricter and rejects the file for the same mistake.
    const PuzzleLevel level = ParseOrFail(
        Level("<pattern><layers><l>" + TileXml("0", "0", "0", "", "0", "LOCKED ") +
              TileXml("0", "2", "0", "", "0", "locked") + TileXml("0", "4", "0", "", "0", "") +
              TileXml("0", "6", "0", "", "0", "LOCKED") + "</l></layers></pattern>"));
    const auto& tiles = level.pattern.Layers[0].tiles;
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_EQ(tiles[0].type, TileType::STANDARD);
    EXPECT_EQ(tiles[1].type, TileType::STANDARD);
    EXPECT_EQ(tiles[2].type, TileType::STANDARD);
    EXPECT_EQ(tiles[3].type, TileType::LOCKED);
}

TEST(PuzzleLevelXmlTest, BadContentIsRejectedNamingElementAndReason) {
    // The type element is left out, which gives five fields where six are needed.
    const std::string tile5 =
        "<tile><row>0</row><column>0</column><layer>0</layer><value/><lockGroup>0</lockGroup>"
        "</tile>";
    // An empty layer comes first so that the tiles under test sit in layer[1]; an error path that
    // always said layer[0] would then be caught.
    auto inLayer = [](const std::string& tiles) {
        return Level("<pattern><layers><layer/><layer>" + tiles + "</layer></layers></pattern>");
    };
    // The element and reason are fragments to be found in the reported ones, not the full text.
    // Element paths count from 0, so tileSets/s[2] is the third entry, while the numbers within an
    // award count from 1, so the gap in "1,,3" is number 2. The range cases lie past what the
    // types can hold: 1e50 is beyond a float and 3000000000 beyond a signed 32-bit integer.
    struct Case {
        std::string name;
        std::string xml;
        std::string element;
        std::string reason;
    } cases[] = {
        {"empty file", "", "level", "no level element"},
        {"malformed", Level("<levelName>x</level>"), "document", "malformed XML"},
        {"unclosed", kDeclaration + "<level><goldTime>1</goldTime>", "document", "line 2"},
        {"no declaration", "<level/>", "level", "XML declaration"},
        {"declaration only", kDeclaration, "level", "no level element"},
        {"short tile", inLayer(TileXml("0", "0", "0", "", "0", "STANDARD") + tile5),
         "pattern/layers/layer[1]/tile[1]", "has 5 fields, needs 6"},
        {"six awards", Level("<goldAward>1,2,3,4,5,6</goldAward>"), "goldAward", "needs 7 numbers"},
        {"eight awards", Level("<passAward>1,2,3,4,5,6,7,8</passAward>"), "passAward", "found 8"},
        {"empty award", Level("<silverAward>1,,3,4,5,6,7</silverAward>"), "silverAward",
         "number 2"},
        {"award word", Level("<bronzeAward>1,2,3,4,5,6,lots</bronzeAward>"), "bronzeAward",
         "'lots' is not a number"},
        {"time word", Level("<goldTime>abc</goldTime>"), "goldTime", "'abc' is not a number"},
        {"time trailing", Level("<failTime>12s</failTime>"), "failTime", "'12s'"},
        {"time nan", Level("<silverTime>nan</silverTime>"), "silverTime", "not a finite"},
        {"time too big", Level("<goldTime>1e50</goldTime>"), "goldTime", "out of range"},
        {"int fraction", Level("<numberOfTiles>1.5</numberOfTiles>"), "numberOfTiles",
         "not a whole number"},
        {"int too big", Level("<numberOfStartingTiles>3000000000</numberOfStartingTiles>"),
         "numberOfStartingTiles", "out of range"},
        {"int empty", Level("<pattern><rows></rows></pattern>"), "pattern/rows", "found nothing"},
        {"two signs", Level("<numberOfTiles>+-1</numberOfTiles>"), "numberOfTiles",
         "not a whole number"},
        {"tile row", inLayer(TileXml("x", "0", "0", "", "0", "STANDARD")),
         "pattern/layers/layer[1]/tile[0]/row", "'x'"},
        {"tile group", inLayer(TileXml("0", "0", "0", "", "9999999999", "LOCKED")),
         "tile[0]/lockGroup", "out of range"},
        {"suit twice", Level("<tileSets><s>COINS,1</s><s>BAMBOO,1</s><s>COINS,2</s></tileSets>"),
         "tileSets/s[2]", "COINS is listed more than once"},
        {"negative count", Level("<tileSets><s>WINDS,-1</s></tileSets>"), "tileSets/s[0]",
         "negative"},
        {"absurd count", Level("<tileSets><s>BAMBOO,2000000000</s></tileSets>"), "tileSets/s[0]",
         "is more than 1000"},
        {"count missing", Level("<tileSets><s>WINDS</s></tileSets>"), "tileSets/s[0]",
         "count is missing"},
        {"count word", Level("<tileSets><s>WINDS,two</s></tileSets>"), "tileSets/s[0]",
         "'two' is not a whole number"},
        {"count extra", Level("<tileSets><s>WINDS,2,3</s></tileSets>"), "tileSets/s[0]", "'2,3'"},
        {"element twice", Level("<goldTime>1</goldTime><goldTime>2</goldTime>"), "goldTime",
         "more than once"},
        {"pattern twice", Level("<pattern/><pattern/>"), "pattern", "more than once"},
        {"rows twice", Level("<pattern><rows>1</rows><rows>1</rows></pattern>"), "pattern/rows",
         "more than once"},
    };
    for (const Case& c : cases) {
        LevelLoadError error;
        EXPECT_FALSE(PuzzleLevelFileHandler::ParseXML(c.xml, "Puzzles/bad.xml", &error)) << c.name;
        // The second argument to ParseXML is only a name for messages; no file called
        // Puzzles/bad.xml is opened.
        EXPECT_EQ(error.file, "Puzzles/bad.xml") << c.name;
        EXPECT_NE(error.element.find(c.element), std::string::npos)
            << c.name << ": " << error.Describe();
        EXPECT_NE(error.reason.find(c.reason), std::string::npos)
            << c.name << ": " << error.Describe();
        // Pins the layout of the message, file then element then reason, which the log checks
        // further down rely on.
        EXPECT_EQ(error.Describe(), error.file + ": " + error.element + ": " + error.reason);
    }
}

TEST(PuzzleLevelXmlTest, ErrorsGiveTheLineOfTheElement) {
    const std::string xml = Level("\n<goldTime>1</goldTime>\n\n<silverTime>x</silverTime>");
    LevelLoadError error;
    ASSERT_FALSE(PuzzleLevelFileHandler::ParseXML(xml, "f.xml", &error));
    EXPECT_EQ(error.Describe(), "f.xml: silverTime: 'x' is not a number (line 5)");
    // A null error pointer is allowed.
    EXPECT_FALSE(PuzzleLevelFileHandler::ParseXML(xml, "f.xml", nullptr));
}

// LoadXML and CountLevelFiles read a fixture folder with its own "Puzzles/".
class PuzzleLevelLoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Resources::SetRoot(fs::path(MAHJONG_TEST_FIXTURES) / "loader");
    }
    // The root outlives the test object, so without this step later tests in the same process
    // would look for their content in the fixture folder.
    void TearDown() override { engine::Resources::SetRoot(MAHJONG_CONTENT_DIR); }
};

TEST_F(PuzzleLevelLoadTest, IdIsThePositionInTheFolder) {
    // The third file is a broken one and still counts, because counting does not parse anything.
    EXPECT_EQ(PuzzleLevelFileHandler::CountLevelFiles(), 3);
    // Started before the loads so that the empty check at the end covers both of them: a
    // successful load writes nothing to the log.
    engine::ScopedLogCapture log;
    const auto level = PuzzleLevelFileHandler::LoadXML(1);
    ASSERT_TRUE(level.has_value());
    EXPECT_EQ(level->levelName, "Two side by side");
    EXPECT_EQ(level->pattern.Layers[0].tiles.size(), 2u);
    EXPECT_EQ(PuzzleLevelFileHandler::LoadXML(0).value_or(PuzzleLevel{}).levelName, "Entry zero");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PuzzleLevelLoadTest, MissingIdsAreLoggedAndGiveNothing) {
    // With three files the valid ids are 0 to 2, so 3 is the first one past the end; 400 and -1
    // cover far out and negative.
    for (const std::int32_t id : {3, 400, -1}) {
        // A fresh capture in each round keeps the count at exactly one line per id.
        engine::ScopedLogCapture log;
        EXPECT_FALSE(PuzzleLevelFileHandler::LoadXML(id).has_value()) << id;
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0], "File Not Found! " + std::to_string(id));
    }
}

TEST_F(PuzzleLevelLoadTest, BadFileIsLoggedWithItsNameAndGivesNothing) {
    engine::ScopedLogCapture log;
    EXPECT_FALSE(PuzzleLevelFileHandler::LoadXML(2).has_value());
    ASSERT_EQ(log.Lines().size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // line begins with the text. What follows the reason is left open and printed on failure.
    EXPECT_EQ(log.Lines()[0].rfind("Puzzles/level_002.xml: goldAward: needs 7 numbers", 0), 0u)
        << log.Lines()[0];
}

// A scratch folder of its own per test, removed afterwards.
class ScratchFolder {
  public:
    // The process id keeps test programs that run side by side out of each other's folder. It does
    // not separate two folders within one process, so each test must pass a name of its own.
    explicit ScratchFolder(const std::string& name)
        : path_(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        // Process ids are reused, so a folder left by a run that died could still be here with
        // stale files in it.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        // The overload taking an error code does not throw on a file system error; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    fs::path Write(const std::string& name, const std::string& text) const {
        // The temporary stream is closed at the end of this statement, so the file is complete on
        // disk before its path is returned. Binary mode keeps the bytes exactly as given. A name
        // with a folder in it works only if that folder already exists.
        std::ofstream(path_ / name, std::ios::binary) << text;
        return path_ / name;
    }
    // A sparse file: its size costs no disk space.
    fs::path Sized(const std::string& name, std::uintmax_t bytes) const {
        const fs::path file = Write(name, "");
        fs::resize_file(file, bytes);
        return file;
    }

  private:
    fs::path path_;
};

// Only regular files of a level's size are read, and never by waiting; every refusal says why.
TEST(LevelFileReadTest, ReadsOnlyRegularFilesOfALevelsSize) {
    const ScratchFolder dir("mahjong-read");
    // This text has no XML declaration and the parser would refuse it, but reading does not parse,
    // so it is good enough here.
    const fs::path level = dir.Write("level.xml", "<level/>");
    fs::create_symlink(level, dir.path() / "link.xml");
    fs::create_directory(dir.path() / "folder.xml");
    // Opening a FIFO for reading normally blocks until somebody opens the other end for writing,
    // and nobody does here. A reader that opened it the plain way would hang the test instead of
    // failing it.
    ASSERT_EQ(::mkfifo((dir.path() / "fifo.xml").c_str(), 0600), 0) << std::strerror(errno);
    // A symlink may point at a name that does not exist yet, which is what allows the two links to
    // be made to point at each other.
    fs::create_symlink(dir.path() / "loop-b", dir.path() / "loop-a");
    fs::create_symlink(dir.path() / "loop-a", dir.path() / "loop-b");
    const auto cap = PuzzleLevelFileHandler::kMaxLevelFileBytes;
    // The limit is inclusive: a file of exactly 16777216 bytes is read, and one byte more is
    // refused.
    dir.Sized("at-cap.xml", cap);
    dir.Sized("over-cap.xml", cap + 1);
    // Three times 2 to the power of 30 is 3221225472, more than a signed 32-bit integer holds, so
    // a size squeezed into one would show up in the message. The wide type is needed for the shift
    // itself too.
    dir.Sized("huge.xml", std::uintmax_t{3} << 30);

    // Reasons are compared in full here, not as fragments. /dev/zero never runs out of data, so it
    // has to be refused for its kind before any attempt to read it to the end, and a path that
    // goes through a regular file counts as "no such file".
    struct Case {
        fs::path file;
        std::string reason;  // empty: it is read
    } cases[] = {
        {level, ""},
        {dir.path() / "link.xml", ""},
        {dir.path() / "at-cap.xml", ""},
        {dir.path() / "missing.xml", "no such file"},
        {dir.path() / "level.xml" / "inside", "no such file"},
        {dir.path() / "folder.xml", "it is a folder"},
        {dir.path() / "fifo.xml", "not a regular file (a FIFO)"},
        {"/dev/zero", "not a regular file (a character device)"},
        {dir.path() / "loop-a", "symlink loop (too many levels of symbolic links)"},
        {dir.path() / "over-cap.xml",
         "too large for a level file (" + std::to_string(cap + 1) + " bytes, at most 16 MB)"},
        {dir.path() / "huge.xml", "too large for a level file (3221225472 bytes, at most 16 MB)"},
    };
    for (const Case& c : cases) {
        // Starts out empty in every round, so the comparison also shows that a successful read
        // leaves the reason alone.
        std::string reason;
        const auto text = PuzzleLevelFileHandler::ReadLevelFile(c.file, reason);
        EXPECT_EQ(text.has_value(), c.reason.empty()) << c.file;
        EXPECT_EQ(reason, c.reason) << c.file;
    }
    std::string reason;
    EXPECT_EQ(PuzzleLevelFileHandler::ReadLevelFile(level, reason).value_or(""), "<level/>");
    // The size is checked as well, since a reader that stopped short of the limit would still
    // return some text.
    EXPECT_EQ(PuzzleLevelFileHandler::ReadLevelFile(dir.path() / "at-cap.xml", reason)
                  .value_or("")
                  .size(),
              cap);
}

TEST(LevelFileReadTest, AFileItMayNotReadIsPermissionDenied) {
    if (::geteuid() == 0) GTEST_SKIP() << "running as root, which may read any file";
    const ScratchFolder dir("mahjong-read-mode");
    const fs::path file = dir.Write("level.xml", "<level/>");
    // Takes all access away from the owner too. The scratch folder can still be removed
    // afterwards, because deleting a file needs write permission on its folder, not on the file.
    fs::permissions(file, fs::perms::none);
    std::string reason;
    EXPECT_FALSE(PuzzleLevelFileHandler::ReadLevelFile(file, reason).has_value());
    EXPECT_EQ(reason, "permission denied");
}

// A level file the game cannot read is named in the log, and the files after it keep their ids.
TEST(PuzzleLevelLoadUnreadableTest, IsLoggedByNameAndLeavesTheOtherIds) {
    const ScratchFolder root("mahjong-content");
    fs::create_directory(root.path() / "Puzzles");
    const std::string tile =
        "<layers><layer><t><r>0</r><c>0</c><l/><v/><g>0</g><y>STANDARD</y>"
        "</t></layer></layers>";
    root.Write("Puzzles/level_000.xml", Level("<levelName>First</levelName>"));
    // The oversized file sits between two good ones, so skipping it while numbering would move the
    // third file to id 1.
    root.Sized("Puzzles/level_001.xml", PuzzleLevelFileHandler::kMaxLevelFileBytes + 1);
    root.Write("Puzzles/level_002.xml",
               Level("<levelName>Third</levelName><pattern>" + tile + "</pattern>"));
    engine::Resources::SetRoot(root.path());
    // Restores the root even if an ASSERT leaves the test early. Locals are destroyed in reverse
    // order, so the root is put back before the scratch folder it points to is deleted.
    struct RestoreRoot {
        ~RestoreRoot() { engine::Resources::SetRoot(MAHJONG_CONTENT_DIR); }
    } restore;

    EXPECT_EQ(PuzzleLevelFileHandler::CountLevelFiles(), 3);
    engine::ScopedLogCapture log;
    EXPECT_FALSE(PuzzleLevelFileHandler::LoadXML(1).has_value());
    ASSERT_EQ(log.Lines().size(), 1u);
    // The log names the file relative to the root, and the size is the limit plus one: 16777216 +
    // 1 = 16777217.
    EXPECT_EQ(log.Lines()[0],
              "Puzzles/level_001.xml: cannot read the level file: too large for a level file "
              "(16777217 bytes, at most 16 MB)");
    // Id 2 still means the third file, although the one before it could not be read.
    EXPECT_EQ(PuzzleLevelFileHandler::LoadXML(2).value_or(PuzzleLevel{}).levelName, "Third");
    EXPECT_EQ(PuzzleLevelFileHandler::LoadXML(0).value_or(PuzzleLevel{}).levelName, "First");
}

// ---- the .puzzle form ----

std::string RandomText(std::mt19937& rng) {
    // Gives 0 to 12 bytes of any value, including zero bytes, quotes, backslashes and line breaks,
    // so the escaping in the .puzzle form gets real work. The bytes need not be valid UTF-8.
    std::string text(std::uniform_int_distribution<int>(0, 12)(rng), ' ');
    for (char& ch : text)
        ch = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
    return text;
}

// A quarter of the results are small whole numbers and a quarter lie within a million of zero. The
// other half are arbitrary bit patterns, which bring in infinities and extremely small or large
// values that test whether the text keeps full precision.
float RandomFloat(std::mt19937& rng) {
    switch (rng() % 4) {
        case 0:
            return static_cast<float>(rng() % 200);
        case 1:
            return std::uniform_real_distribution<float>(-1e6f, 1e6f)(rng);
        default: {
            float f = 0;
            do {
                const std::uint32_t bits = rng();
                // Copying the bytes is the defined way to view an integer's bits as a float;
                // reading through a cast pointer would break the aliasing rules.
                std::memcpy(&f, &bits, sizeof f);
            } while (std::isnan(f));  // NaN never equals itself, so a round trip cannot show it
            return f;
        }
    }
}

// About one in three is any 32-bit value, including the extremes; the rest lie from -3 to 40,
// close to what a board uses.
std::int32_t RandomInt(std::mt19937& rng) {
    return rng() % 3 == 0 ? static_cast<std::int32_t>(rng())
                          : std::uniform_int_distribution<std::int32_t>(-3, 40)(rng);
}

// Builds a level that is random but still acceptable to the .puzzle reader. Where the reader has a
// rule, such as no suit listed twice, the generator has to keep it, or the round trip would fail
// on valid code.
PuzzleLevel RandomLevel(std::mt19937& rng) {
    PuzzleLevel level(RandomInt(rng), RandomInt(rng));
    level.levelName = RandomText(rng);
    level.gameModes = static_cast<GameMode>(rng() % 4);
    // Four times, four totals and seven awards for each of the four ranks. A float field missing
    // from this list would keep its default in every round, so a writer that forgot it would go
    // unnoticed.
    for (float* f :
         {&level.goldTime,      &level.silverTime,    &level.bronzeTime,   &level.failTime,
          &level.goldAward,     &level.silverAward,   &level.bronzeAward,  &level.passAward,
          &level.goldCoins,     &level.goldReplay,    &level.goldShuffle,  &level.goldHint,
          &level.goldDragon,    &level.goldSmoke,     &level.goldLuck,     &level.silverCoins,
          &level.silverReplay,  &level.silverShuffle, &level.silverHint,   &level.silverDragon,
          &level.silverSmoke,   &level.silverLuck,    &level.bronzeCoins,  &level.bronzeReplay,
          &level.bronzeShuffle, &level.bronzeHint,    &level.bronzeDragon, &level.bronzeSmoke,
          &level.bronzeLuck,    &level.passCoins,     &level.passReplay,   &level.passShuffle,
          &level.passHint,      &level.passDragon,    &level.passSmoke,    &level.passLuck}) {
        *f = RandomFloat(rng);
    }
    level.numberOfTiles = RandomInt(rng);
    level.numberOfReversedTiles = RandomInt(rng);
    level.numberOfStartingTiles = RandomInt(rng);
    // Shuffling distinct suits and cutting the list to 0 to 7 entries gives a random order without
    // repeats, which the reader would reject.
    std::vector<int> suits{0, 1, 2, 3, 4, 5, 6};
    std::shuffle(suits.begin(), suits.end(), rng);
    suits.resize(rng() % 8);
    // Counts are 0 to 4 or, one time in four, 1000, the largest the reader accepts.
    for (int s : suits)
        level.tileSets.emplace_back(static_cast<TileSet>(s), rng() % 4 == 0 ? 1000 : rng() % 5);
    level.pattern.minRow = RandomInt(rng);
    level.pattern.minColumn = RandomInt(rng);
    level.pattern.Layers.resize(rng() % 5);  // played boards may have no layer left
    // Each tile gets the index of the layer it is put in, because the reader refuses a tile whose
    // layer number differs from the layer it is listed under.
    for (std::size_t l = 0; l < level.pattern.Layers.size(); ++l) {
        for (int t = static_cast<int>(rng() % 12); t > 0; --t) {
            level.pattern.Layers[l].addTile(
                PuzzleTile(RandomInt(rng), RandomInt(rng), static_cast<std::int32_t>(l),
                           RandomText(rng), static_cast<TileType>(rng() % 6), RandomInt(rng)));
        }
    }
    return level;
}

TEST(PuzzleFileTest, RandomLevelsRoundTrip) {
    // The fixed seed repeats the same levels on every run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 rng(20240611);
    for (int i = 0; i < 300; ++i) {
        const PuzzleLevel level = RandomLevel(rng);
        const std::string text = PuzzleLevelFileHandler::SerializePuzzle(level);
        LevelLoadError error;
        const auto back = PuzzleLevelFileHandler::DeserializePuzzle(text, "r.puzzle", &error);
        ASSERT_TRUE(back.has_value()) << error.Describe() << "\n" << text;
        // Stops at the first difference and prints the text, because every later round depends on
        // the same code.
        ASSERT_EQ(*back, level) << text;
    }
}

// The sections come in a fixed order, and each list is preceded by its length: "tileSets 2" by two
// set lines, "layer 2" by two tiles. Strings are escaped twice here, once for C++ and once for the
// format, so the second tile's value is the letter a, one backslash, the letter b and the byte 1.
const char* const kSmallPuzzle =
    "mahjong-puzzle 1\n"
    "name \"Two \\\"tiles\\\"\\n\"\n"
    "mode FIND\n"
    "times 60 90.5 120 0\n"
    "awardTotals 0 0 0 0\n"
    "gold 50 1 1 1 0 0 0\n"
    "silver 30 0 1 0 0 0 0\n"
    "bronze 10 0 0 0 0 0 0\n"
    "pass 0 0 0 0 0 0 0\n"
    "counts 2 0 0\n"
    "tileSets 2\n"
    "set BAMBOO 1\n"
    "set FLOWERS 0\n"
    "pattern 2 4 0 0\n"
    "layers 2\n"
    "layer 2\n"
    "tile 0 0 0 0 STANDARD \"B3\"\n"
    "tile 0 2 0 7 UNLOCKING \"a\\\\b\\x01\"\n"
    "layer 0\n"
    "end\n";

TEST(PuzzleFileTest, WritesTheDocumentedForm) {
    // The text lists these two numbers the other way round: (4, 2) becomes "pattern 2 4".
    PuzzleLevel level(4, 2);
    level.levelName = "Two \"tiles\"\n";
    level.gameModes = GameMode::FIND;
    level.goldTime = 60;
    level.silverTime = 90.5f;
    level.bronzeTime = 120;
    level.goldCoins = 50;
    level.goldReplay = level.goldShuffle = level.goldHint = 1;
    level.silverCoins = 30;
    level.silverShuffle = 1;
    level.bronzeCoins = 10;
    level.numberOfTiles = 2;
    level.tileSets = {{TileSet::BAMBOO, 1}, {TileSet::FLOWERS, 0}};
    level.pattern.minRow = level.pattern.minColumn = 0;
    level.pattern.Layers[0].addTile(PuzzleTile(0, 0, 0, "B3", TileType::STANDARD, 0));
    // The tile at column 2, row 0 is written as "tile 0 2 0 7": row, column, layer, then the lock
    // group, which comes before the type in the text but last in the constructor.
    level.pattern.Layers[0].addTile(PuzzleTile(2, 0, 0, "a\\b\x01", TileType::UNLOCKING, 7));
    // The second layer stays empty and must still be written, as "layer 0", or the layer count
    // would not survive the round trip.
    level.AddLayer();
    EXPECT_EQ(PuzzleLevelFileHandler::SerializePuzzle(level), kSmallPuzzle);
    EXPECT_EQ(PuzzleLevelFileHandler::DeserializePuzzle(kSmallPuzzle, "s", nullptr), level);
    // Lines ended by CR LF read the same.
    std::string crlf;
    // Every newline in the sample ends a line, since one inside a name is written as an escape, so
    // adding a carriage return before each cannot change any value.
    for (const char ch : std::string(kSmallPuzzle)) {
        if (ch == '\n') crlf += '\r';
        crlf += ch;
    }
    EXPECT_EQ(PuzzleLevelFileHandler::DeserializePuzzle(crlf, "s", nullptr), level);
}

TEST(PuzzleFileTest, EveryTruncationIsRejected) {
    const std::string full = kSmallPuzzle;
    // Runs from the empty text up to two characters short of the full one, so the longest prefix
    // tried ends in "en". The closing "end" line is what lets the reader tell a complete file from
    // one cut between two lines.
    for (std::size_t cut = 0; cut + 1 < full.size(); ++cut) {
        if (full.compare(0, cut, full, 0, cut) != 0) continue;
        LevelLoadError error;
        const std::string prefix = full.substr(0, cut);
        // Cutting just the final newline leaves a complete file.
        if (prefix == full.substr(0, full.size() - 1)) continue;
        EXPECT_FALSE(PuzzleLevelFileHandler::DeserializePuzzle(prefix, "t.puzzle", &error))
            << "cut at " << cut;
        EXPECT_EQ(error.file, "t.puzzle");
    }
}

TEST(PuzzleFileTest, DamagedLinesAreRejected) {
    // Each case replaces the first match in the sample, and the element is the line where the
    // reader notices the damage, not always the changed one. With "tileSets 3" the two set lines
    // are read, a third is wanted, and the error is reported for "set". With "layers 2000000000"
    // it is the missing third layer that is reported.
    struct Case {
        std::string from, to, element, reason;
    } cases[] = {
        {"mahjong-puzzle 1", "mahjong-puzzle 2", "mahjong-puzzle", "version 2 is not supported"},
        {"mahjong-puzzle 1", "level 1", "mahjong-puzzle", "expected \"mahjong-puzzle\""},
        {"mode FIND", "mode find", "mode", "not a game mode"},
        {"times 60 90.5 120 0", "times 60 90.5 120", "times", "expected 4 fields, found 3"},
        {"times 60 90.5 120 0", "times 60 90.5  120 0", "times", "two blanks"},
        {"gold 50 1 1 1 0 0 0", "gold 50 1 1 1 0 0 x", "gold", "field 7"},
        {"counts 2 0 0", "counts 2 0 99999999999", "counts", "out of range"},
        {"tileSets 2", "tileSets -1", "tileSets", "negative"},
        {"tileSets 2", "tileSets 3", "set", "expected \"set\""},
        {"set FLOWERS 0", "set BAMBOO 0", "set", "listed more than once"},
        {"set FLOWERS 0", "set FLOWERS -2", "set", "negative"},
        {"set FLOWERS 0", "set ROSES 0", "set", "not a suit"},
        {"set FLOWERS 0", "set FLOWERS 1001", "set", "more than 1000"},
        {"layers 2", "layers 1", "end", "expected \"end\""},
        {"layers 2", "layers 2000000000", "layer", "found 'end'"},
        {"layer 0\nend\n", "layer 0\n", "end", "the file ends"},
        {"layer 2", "layer 3", "tile", "expected \"tile\""},
        {"tile 0 0 0 0 STANDARD", "tile 0 0 1 0 STANDARD", "tile", "layer 1 of a tile in layer 0"},
        {"STANDARD \"B3\"", "STANDARD B3", "tile", "quoted"},
        {"STANDARD \"B3\"", "STANDARD \"B3", "tile", "no closing quote"},
        {"STANDARD \"B3\"", "STANDARD \"B3\"x", "tile", "after a closing quote"},
        {"STANDARD \"B3\"", "STANDARD \"B\\q\"", "tile", "unknown escape"},
        {"STANDARD \"B3\"", "STANDARD \"B\\x4\"", "tile", "two hex digits"},
        {"STANDARD \"B3\"", "STANDARD \"B3\" ", "tile", "blank at the end"},
        {"STANDARD \"B3\"", "SILLY \"B3\"", "tile", "not a tile type"},
        {"end\n", "end\nmore\n", "end", "after \"end\""},
    };
    for (const Case& c : cases) {
        std::string text = kSmallPuzzle;
        const auto at = text.find(c.from);
        // Guards the table against edits to the sample: a fragment that no longer occurs would
        // leave nothing to damage, and replacing at that position would throw.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        LevelLoadError error;
        EXPECT_FALSE(PuzzleLevelFileHandler::DeserializePuzzle(text, "d.puzzle", &error)) << c.to;
        // Here the element must match exactly, unlike the XML cases, because the .puzzle reader
        // names the plain keyword of the line and not a path.
        EXPECT_EQ(error.element, c.element) << c.to << ": " << error.Describe();
        EXPECT_NE(error.reason.find(c.reason), std::string::npos)
            << c.to << ": " << error.Describe();
        EXPECT_NE(error.reason.find("(line "), std::string::npos) << error.Describe();
    }
}

class PuzzleFileLoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder in use is remembered because, unlike the content root, there is no constant
        // to return to.
        previous_ = engine::Paths::ApplicationDataFolder();
        data_ = fs::temp_directory_path() / ("mahjong-puzzle-" + std::to_string(::getpid()));
        fs::create_directories(data_ / "Resources" / "Puzzles");
        engine::Paths::SetApplicationDataFolder(data_);
    }
    void TearDown() override {
        // Put back before the deletion so that the setting does not point at a folder that is
        // gone.
        engine::Paths::SetApplicationDataFolder(previous_);
        fs::remove_all(data_);
    }
    void Write(const std::string& name, const std::string& text) {
        // Loading by id looks in this subfolder of the data folder for the id followed by
        // ".puzzle", with no leading zeros.
        std::ofstream(data_ / "Resources" / "Puzzles" / name, std::ios::binary) << text;
    }
    fs::path previous_, data_;
};

TEST_F(PuzzleFileLoadTest, LoadsByIdFromTheDataFolder) {
    std::mt19937 rng(7);
    const PuzzleLevel level = RandomLevel(rng);
    Write("3.puzzle", PuzzleLevelFileHandler::SerializePuzzle(level));
    // The text stops inside a quoted name, so the error is reported for the name line.
    Write("4.puzzle", "mahjong-puzzle 1\nname \"cut");

    engine::ScopedLogCapture log;
    EXPECT_EQ(PuzzleLevelFileHandler::Load(3), level);
    EXPECT_TRUE(log.Lines().empty());

    EXPECT_FALSE(PuzzleLevelFileHandler::Load(5).has_value());
    // The one capture spans the whole test, so the lines add up: none after the good load, then
    // one more for each failed load.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "File Not Found! 5");

    EXPECT_FALSE(PuzzleLevelFileHandler::Load(4).has_value());
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_NE(log.Lines()[1].find("4.puzzle: name: "), std::string::npos) << log.Lines()[1];

    // Present but unreadable is not "not found": the log says what is wrong with which file.
    fs::create_directory(data_ / "Resources" / "Puzzles" / "6.puzzle");
    EXPECT_FALSE(PuzzleLevelFileHandler::Load(6).has_value());
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[2], (data_ / "Resources" / "Puzzles" / "6.puzzle").string() +
                                  ": cannot read the level file: it is a folder");
}

}  // namespace
