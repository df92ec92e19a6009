/*
 * Runs the mahjong-levels commands (check, deal, simulate, build) inside the test process and
 * compares their exit status, report and error text with what a level author should see. A test
 * passes arguments through Check, Deal or RunCommand, which collect both streams in an Outcome,
 * and then searches that text with small parsers such as MoveLines and WordsOfLine. The input is
 * mostly fixture files, plus temporary files for cases that are awkward to store. Expected texts
 * are exact, so a change to the wording or spacing of a report has to be made here as well. Across
 * the tests, status 0 means success, 1 a problem with a level and 2 bad usage or, in several
 * cases, a file that cannot be read.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "mahjong-levels/Commands.h"

namespace {

namespace fs = std::filesystem;

// The commands repeat a path as it was given, so tests build expected messages from this same
// string.
std::string Fixture(const std::string& name) {
    return (fs::path(MAHJONG_TEST_FIXTURES) / name).string();
}

struct Outcome {
    // -1 is a status no test expects, so an Outcome that was never filled in cannot pass for a
    // result.
    int status = -1;
    std::string out;
    std::string err;
};

using Command = std::function<int(const std::vector<std::string>&, std::ostream&, std::ostream&)>;

// The command gets string streams in place of the console, which keeps report and errors apart: a
// test can demand that one is empty while it reads the other.
Outcome RunCommand(const Command& command, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    Outcome r;
    r.status = command(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

Outcome Check(std::vector<std::string> args) {
    return RunCommand(leveltool::RunCheck, args);
}

Outcome Deal(std::vector<std::string> args) {
    return RunCommand(leveltool::RunDeal, args);
}

bool Has(const std::string& text, const std::string& fragment) {
    return text.find(fragment) != std::string::npos;
}

int CountOf(const std::string& text, const std::string& fragment) {
    int n = 0;
    // The search resumes one character after the last hit, so overlapping matches count too: "aa"
    // occurs twice in "aaa". The fragments used here cannot overlap themselves.
    for (auto at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) {
        ++n;
    }
    return n;
}

// One line of a deal's solution: "3. B3 (r0 c0 L0) + B3 (r0 c2 L0)" or a single tile.
struct MoveLine {
    // For a single tile, second stays empty and pair is false.
    std::string line, first, second;
    bool pair = false;
};

// "B3 (r12 c17 L0)": the label, or nothing when the text is not a tile reference.
std::optional<std::string> TileRef(const std::string& text) {
    const auto open = text.find(" (r");
    // An opening bracket at position 0 would mean an empty label, which is refused just like a
    // missing bracket.
    if (open == std::string::npos || open == 0 || text.back() != ')') return std::nullopt;
    // Takes the text between the brackets. For "B3 (r12 c17 L0)", open is 2 and the length 15, so
    // the 10 characters from position 4 are kept: "r12 c17 L0".
    const std::string place = text.substr(open + 2, text.size() - open - 3);
    std::istringstream in(place);
    char r = 0, c = 0, l = 0;
    long row = 0, column = 0, layer = 0;
    // Reading a letter and then a number accepts negative coordinates as well, such as
    // r-2000000000.
    if (!(in >> r >> row >> c >> column >> l >> layer) || r != 'r' || c != 'c' || l != 'L') {
        return std::nullopt;
    }
    return text.substr(0, open);
}

std::vector<MoveLine> MoveLines(const std::string& out) {
    std::vector<MoveLine> lines;
    const auto solution = out.find("\nSolution (");
    // Without a solution heading the list is empty, so callers check its size before they rely on
    // the loop over it.
    if (solution == std::string::npos) return lines;
    // The + 1 skips the newline that was part of the search text; otherwise the first getline
    // would return an empty line instead of the heading.
    std::istringstream in(out.substr(solution + 1));
    std::string line;
    std::getline(in, line);  // the heading
    // The solution ends at the blank line before the next-move rule's play.
    for (int number = 1; std::getline(in, line) && !line.empty(); ++number) {
        const std::string prefix = std::to_string(number) + ". ";
        // Moves must be numbered 1, 2, 3 without a gap. The check does not stop the parse, so a
        // bad line is reported and the rest is still read.
        EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
        // The min keeps substr from throwing when a malformed line is shorter than its expected
        // number.
        const std::string rest = line.substr(std::min(prefix.size(), line.size()));
        // The closing bracket is part of the separator, so a plus sign elsewhere in a line does
        // not split it.
        const auto plus = rest.find(") + ");
        MoveLine move{line, "", "", plus != std::string::npos};
        // The first half keeps its closing bracket, which TileRef insists on. In "B3 (r0 c0 L0) +
        // B3 (r0 c2 L0)" plus is 12, so the halves are characters 0 to 12 and everything from 16
        // on. A single tile gets an empty but present second label, so that the check below
        // accepts it.
        const auto first = TileRef(move.pair ? rest.substr(0, plus + 1) : rest);
        const auto second =
            move.pair ? TileRef(rest.substr(plus + 4)) : std::optional<std::string>("");
        EXPECT_TRUE(first && second) << line;
        move.first = first.value_or("");
        move.second = second.value_or("");
        lines.push_back(move);
    }
    return lines;
}

bool IsBamboo(const std::string& label) {
    return label.size() == 2 && label[0] == 'B' && label[1] >= '1' && label[1] <= '9';
}

// The words of the line that starts with the given text, or nothing.
std::vector<std::string> WordsOfLine(const std::string& out, const std::string& start) {
    // The leading newline ties the match to the start of a line, so the very first line of the
    // output is never found. If the line found is the last and has no newline, substr stops at the
    // end of the text.
    const auto at = out.find("\n" + start);
    if (at == std::string::npos) return {};
    std::istringstream line(out.substr(at + 1, out.find('\n', at + 1) - at - 1));
    std::vector<std::string> words;
    for (std::string w; line >> w;)
        words.push_back(w);
    return words;
}

bool Matches(const std::string& a, const std::string& b) {
    if (a == b) return true;
    // Labels beginning with F or S match on that letter alone: F1 goes with F3 but not with S1.
    // Other labels must be equal.
    return !a.empty() && !b.empty() && a[0] == b[0] && (a[0] == 'F' || a[0] == 'S');
}

TEST(LevelCheckTest, SoundLevelReportsItsMakeUpAndExitsZero) {
    const Outcome r = Check({Fixture("sound.xml"), "--deals", "50", "--seed", "7"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    EXPECT_TRUE(Has(r.out, "seed 7")) << r.out;
    EXPECT_TRUE(Has(r.out, "sound.xml\n  name: Sound row\n  mode: CLASSIC\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "  tiles: 6 (STANDARD 6)\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "  layers: 2\n")) << r.out;
    // The six STANDARD tiles make the three pairs. More values than pairs is fine; fewer is a
    // problem.
    EXPECT_TRUE(Has(r.out, "  values: 9 value entries for 3 ordinary pairs\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "  deals: 50 tried, 50 succeeded, 0 stuck, 0 failed\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "1 checked, 1 sound, 0 with problems")) << r.out;
}

TEST(LevelCheckTest, SpecialTilesAreCountedApart) {
    const Outcome r = Check({Fixture("special.xml"), "--deals", "200", "--seed", "3"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(Has(r.out, "  mode: FIND\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "  tiles: 10 (STANDARD 4, LOCKED 2, UNLOCKING 2, IMMOBILE 1, FIND 1)\n"))
        << r.out;
    // 4 STANDARD + 2 LOCKED make three ordinary pairs; FLOWERS 1 + DRAGONS 1 give 2 + 3.
    EXPECT_TRUE(Has(r.out, "  values: 5 value entries for 3 ordinary pairs\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "200 succeeded, 0 stuck, 0 failed")) << r.out;
}

TEST(LevelCheckTest, EachLayoutSlipIsOneProblemLine) {
    // With no deals the run shows the layout checks alone, and the report leaves out its deals
    // line.
    const Outcome r = Check({Fixture("problems.xml"), "--deals", "0"});
    EXPECT_EQ(r.status, 1);
    const std::string file = Fixture("problems.xml") + ": ";
    for (const char* problem : {
             "odd number of tiles to remove in pairs (15)",
             "fewer value entries (3) than ordinary pairs (6)",
             "FIND mode level without FIND tiles",
             "lock group 6 has 3 UNLOCKING tiles",
             "1 LOCKED tile of lock group 5 without an UNLOCKING pair",
             "tiles at r12 c0 L0 and r12 c1 L0 overlap",
         }) {
        EXPECT_TRUE(Has(r.err, file + problem)) << problem << "\n" << r.err;
    }
    // One newline per problem, so this also fails when an extra, unexpected problem is printed.
    EXPECT_EQ(CountOf(r.err, "\n"), 6) << r.err;
    EXPECT_TRUE(Has(r.out, "  6 problems\n")) << r.out;
    EXPECT_FALSE(Has(r.out, "deals:")) << r.out;
}

TEST(LevelCheckTest, StuckAndFailedDealsAreProblems) {
    const Outcome stuck = Check({Fixture("stuck.xml"), "--deals", "4", "--seed", "1"});
    EXPECT_EQ(stuck.status, 1);
    // The counts overlap: a stuck deal also counts as succeeded, because the generator did return
    // one. In the failed case below, succeeded is 0.
    EXPECT_TRUE(Has(stuck.out, "  deals: 4 tried, 4 succeeded, 4 stuck, 0 failed\n")) << stuck.out;
    EXPECT_TRUE(Has(stuck.err, "stuck.xml: 4 of 4 deal simulations got stuck")) << stuck.err;

    const Outcome fail = Check({Fixture("fail.xml"), "--deals", "3", "--seed", "1"});
    EXPECT_EQ(fail.status, 1);
    EXPECT_TRUE(Has(fail.out, "  deals: 3 tried, 0 succeeded, 0 stuck, 3 failed\n")) << fail.out;
    EXPECT_TRUE(Has(fail.err, "fail.xml: 3 of 3 deals failed")) << fail.err;
}

TEST(LevelCheckTest, TooFewValuesIsTheNamedCauseOfTheFailedDeals) {
    const Outcome r = Check({Fixture("fewvalues.xml"), "--deals", "20", "--seed", "1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Has(r.err,
                    "fewvalues.xml: 20 of 20 deals refused: not enough tile values for the "
                    "deal: 4 pairs need a value, the value list holds 3\n"))
        << r.err;
    // The general message about giving up must not appear next to the specific cause.
    EXPECT_FALSE(Has(r.err, "gave up")) << r.err;

    const Outcome deal = Deal({Fixture("fewvalues.xml"), "--seed", "1"});
    EXPECT_EQ(deal.status, 1);
    EXPECT_TRUE(Has(deal.err, "no deal: the generator refused it: not enough tile values"))
        << deal.err;
}

// Layouts that load and deal, but cannot be played as the file says.
TEST(LevelCheckTest, EmptyAndOffTheBoardLayoutsAreProblems) {
    struct Case {
        std::string file;
        std::vector<std::string> problems;
    } cases[] = {
        {"empty.xml",
         {"the layout has no tile to remove: the level would be won as soon as it starts"}},
        {"outside.xml",
         {"2 tiles outside the declared pattern (rows 0..3, columns 0..7), the first at "
          "r2147483647 c4 L0"}},
        {"far.xml",
         {"tiles at r-2000000000 c2000000000 L0 and r2000000000 c-2000000000 L0 are 4000000000 "
          "rows apart, more than the game can place (16777216)",
          "4000000000 columns apart"}},
    };
    for (const Case& c : cases) {
        const Outcome r = Check({Fixture(c.file), "--deals", "3", "--seed", "1"});
        EXPECT_EQ(r.status, 1) << c.file;
        // The number of lines must equal the number of listed problems. Both tiles of outside.xml
        // share one line, while far.xml gets one line for rows and one for columns. Its distance,
        // 2000000000 - (-2000000000) = 4000000000, no longer fits a signed 32-bit integer.
        EXPECT_EQ(CountOf(r.err, "\n"), static_cast<int>(c.problems.size())) << r.err;
        for (const std::string& problem : c.problems) {
            EXPECT_TRUE(Has(r.err, c.file + ": ")) << r.err;
            EXPECT_TRUE(Has(r.err, problem)) << problem << "\n" << r.err;
        }
    }
}

// Run under the sanitizers, this shows that nothing past the check overflows on coordinates at
// the 32-bit limits.
TEST(LevelCheckTest, TilesAtTheIntegerLimitsAreDealtAndPlayed) {
    const Outcome deal = Deal({Fixture("outside.xml"), "--seed", "4"});
    EXPECT_EQ(deal.status, 0) << deal.err;
    // Four tiles make two moves. Check reports this layout as a problem, yet deal and simulate
    // still accept it and exit 0.
    EXPECT_EQ(MoveLines(deal.out).size(), 2u) << deal.out;
    const Outcome played =
        RunCommand(leveltool::RunSimulate, {Fixture("outside.xml"), "--runs", "5"});
    EXPECT_EQ(played.status, 0) << played.err;
    EXPECT_TRUE(Has(played.out, "outside.xml  Off the board  CLASSIC  4 tiles")) << played.out;
}

TEST(LevelCheckTest, ProgressIsShownOnRequestAndErasedBeforeTheReport) {
    const std::vector<std::string> args{Fixture("sound.xml"), "--deals", "40", "--seed", "7"};
    std::vector<std::string> withProgress = args;
    withProgress.push_back("--progress");
    const Outcome quiet = Check(args);
    const Outcome shown = Check(withProgress);
    EXPECT_EQ(shown.status, 0) << shown.err;
    // Progress goes to the error stream alone, so the report is identical with and without the
    // option.
    EXPECT_EQ(shown.out, quiet.out);
    EXPECT_TRUE(quiet.err.empty()) << quiet.err;
    const std::string line = Fixture("sound.xml") + ": deal 1 of 40";
    // The carriage return comes first and the text follows, so successive updates overwrite one
    // another on a single terminal line.
    EXPECT_EQ(shown.err.rfind("\r" + line, 0), 0u) << shown.err;
    // Blanked to its full width and the cursor back at the start of the line.
    EXPECT_TRUE(Has(shown.err, "\r" + std::string(line.size(), ' ') + "\r")) << shown.err;
    // Nothing may follow the last carriage return, or leftovers would stand in front of the next
    // output.
    EXPECT_EQ(shown.err.back(), '\r');
}

// Files that are not level files are named with the reason, promptly, by every command.
class HostileFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        // Anything left by an earlier run with the same id is removed first, since mkfifo and
        // create_symlink fail on an existing name.
        dir_ = fs::temp_directory_path() / ("mahjong-hostile-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Opening a FIFO for reading blocks until a writer appears. A command that opened it
        // before looking at the file type would hang this test instead of failing it.
        ASSERT_EQ(::mkfifo((dir_ / "fifo.xml").c_str(), 0600), 0);
        // A symlink may be made before its target exists, which lets the two links point at each
        // other.
        fs::create_symlink(dir_ / "loop-b.xml", dir_ / "loop-a.xml");
        fs::create_symlink(dir_ / "loop-a.xml", dir_ / "loop-b.xml");
        // The temporary stream creates the empty file and closes it at the end of the statement,
        // before the resize.
        std::ofstream(dir_ / "huge.xml");
        // 3 << 30 is 3221225472, the size the expected message names. The wide type is needed
        // because that value overflows a 32-bit int.
        fs::resize_file(dir_ / "huge.xml", std::uintmax_t{3} << 30);  // sparse
        fs::copy_file(Fixture("sound.xml"), dir_ / "sound.xml");
    }
    // remove_all deletes the symlinks themselves and does not follow them, so the loop does no
    // harm here.
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(HostileFileTest, CheckNamesTheCauseAndGoesOn) {
    const struct {
        std::string path, reason;
    } cases[] = {
        {Path("fifo.xml"), "not a regular file (a FIFO)"},
        {"/dev/zero", "not a regular file (a character device)"},
        {Path("loop-a.xml"), "symlink loop (too many levels of symbolic links)"},
        {Path("huge.xml"), "too large for a level file (3221225472 bytes, at most 16 MB)"},
    };
    for (const auto& c : cases) {
        // The good file comes after the bad one, so its place in the totals proves that the run
        // went on.
        const Outcome r = Check({c.path, Fixture("sound.xml"), "--deals", "1"});
        EXPECT_EQ(r.status, 1) << c.path;
        EXPECT_TRUE(Has(r.err, "cannot read '" + c.path + "': " + c.reason + "\n"))
            << c.path << "\n"
            << r.err;
        EXPECT_TRUE(Has(r.out, "2 checked, 1 sound, 1 with problems")) << r.out;
    }
    // In a folder too: every *.xml entry is a level file to the author, whatever it is.
    const Outcome folder = Check({dir_.string(), "--deals", "1"});
    EXPECT_EQ(folder.status, 1);
    for (const char* name : {"fifo.xml", "huge.xml", "loop-a.xml", "loop-b.xml"}) {
        EXPECT_TRUE(Has(folder.err, "cannot read '" + (dir_ / name).generic_string() + "': "))
            << name << "\n"
            << folder.err;
    }
    // The five are the FIFO, the two links, the huge file and the copy of sound.xml, which is the
    // sound one.
    EXPECT_TRUE(Has(folder.out, "5 checked, 1 sound, 4 with problems")) << folder.out;
}

TEST_F(HostileFileTest, EveryCommandNamesTheCause) {
    const std::string fifo = Path("fifo.xml");
    const std::string reason = "not a regular file (a FIFO)";
    const struct {
        const char* name;
        Command command;
        std::vector<std::string> args;
        // The status differs by command: deal is expected to exit 2 for an unreadable file,
        // simulate and build 1.
        int status;
    } cases[] = {
        {"deal", leveltool::RunDeal, {fifo}, 2},
        {"simulate", leveltool::RunSimulate, {fifo, "--runs", "1"}, 1},
        {"build", leveltool::RunBuild, {fifo, "--out", Path("out")}, 1},
    };
    for (const auto& c : cases) {
        const Outcome r = RunCommand(c.command, c.args);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_TRUE(Has(r.err, fifo) && Has(r.err, reason)) << c.name << "\n" << r.err;
    }
}

TEST(LevelToolHelpTest, EveryCommandPrintsItsUsageAndExitsZero) {
    const struct {
        const char* name;
        Command command;
    } commands[] = {
        {"check", leveltool::RunCheck},
        {"deal", leveltool::RunDeal},
        {"build", leveltool::RunBuild},
        {"simulate", leveltool::RunSimulate},
    };
    for (const auto& c : commands) {
        for (const char* flag : {"--help", "-h"}) {
            const Outcome r = RunCommand(c.command, {flag});
            EXPECT_EQ(r.status, 0) << c.name << " " << flag << "\n" << r.err;
            // Requested help belongs on the output stream; the error stream must stay empty.
            EXPECT_TRUE(Has(r.out, std::string("mahjong-levels ") + c.name)) << r.out;
            EXPECT_TRUE(r.err.empty()) << c.name << "\n" << r.err;
        }
    }
}

TEST(LevelCheckTest, UnloadableFileIsAProblemAndTheOthersAreStillChecked) {
    const Outcome r = Check({Fixture("broken.xml"), Fixture("sound.xml"), "--deals", "5"});
    EXPECT_EQ(r.status, 1);
    // The loader's reason is printed after the path, and the file still takes part in the totals
    // as one with problems.
    EXPECT_TRUE(Has(r.err, Fixture("broken.xml") + ": goldAward: needs 7 numbers")) << r.err;
    EXPECT_TRUE(Has(r.out, "  not loaded\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "name: Sound row")) << r.out;
    EXPECT_TRUE(Has(r.out, "2 checked, 1 sound, 1 with problems")) << r.out;
}

TEST(LevelCheckTest, FolderMeansItsXmlFilesInNameOrder) {
    const Outcome r = Check({Fixture("folder"), "--deals", "1"});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto a = r.out.find("Sound copy");
    const auto b = r.out.find("Sound row");
    ASSERT_NE(a, std::string::npos) << r.out;
    ASSERT_NE(b, std::string::npos) << r.out;
    // The position of the level names in the report shows the order in which the files were
    // handled.
    EXPECT_LT(a, b);
    // In an ordinary folder a file without the .xml ending is passed over without a word, in
    // contrast to the Puzzles folder below.
    EXPECT_FALSE(Has(r.out + r.err, "readme")) << r.out << r.err;

    // In the game's Puzzles folder every file becomes a level, so a stray one is a problem.
    const Outcome game = Check({Fixture("game/Puzzles"), "--deals", "1"});
    EXPECT_EQ(game.status, 1);
    EXPECT_TRUE(Has(game.err, "notes.txt' is not a level file")) << game.err;
}

TEST(LevelCheckTest, SameSeedSameReport) {
    // The seed is written as --seed=99 here, so this form is exercised along with the two-word
    // one.
    const std::vector<std::string> args{Fixture("special.xml"), "--deals", "30", "--seed=99"};
    EXPECT_EQ(Check(args).out, Check(args).out);
}

TEST(LevelCheckTest, BadUsageExitsTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{}, "name at least one level file or folder"},
        {{Fixture("sound.xml"), "--deals", "many"}, "--deals needs a whole number"},
        {{Fixture("sound.xml"), "--deals", "-1"}, "--deals needs a whole number"},
        {{Fixture("sound.xml"), "--seed", "4294967296"}, "--seed needs a whole number"},
        {{Fixture("sound.xml"), "--seed"}, "option '--seed' needs a value"},
        {{Fixture("sound.xml"), "--fast"}, "unknown option '--fast'"},
        {{"x.xml"}, "cannot read 'x.xml': no such file"},
        {{Fixture("folder/nothing")}, "no such file"},
    };
    // The seed 4294967296 in the list is 2^32, one more than an unsigned 32-bit integer can hold,
    // so it must be refused and not wrapped to 0.
    for (const Case& c : cases) {
        const Outcome r = Check(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_TRUE(Has(r.err, c.message)) << c.message << "\n" << r.err;
    }
    const Outcome help = Check({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(Has(help.out, "--deals N")) << help.out;
}

// Random faces, not the generator's deals: a pair side by side is cleared whatever its faces,
// a stacked pair never; --boards alone is bad usage.
TEST(LevelCheckTest, SolveReportsTheShareOfRandomBoardsThatCanBeCleared) {
    // Deals are switched off, so the percentages come from the random boards alone.
    const Outcome r = Check({Fixture("pair.xml"), Fixture("stacked.xml"), "--deals", "0", "--solve",
                             "--boards", "20", "--seed", "3"});
    EXPECT_TRUE(Has(r.out, "pair.xml\n  name: A pair side by side")) << r.out;
    EXPECT_TRUE(
        Has(r.out, "  random faces: 20 boards, 100.0% can be cleared, 0.0% cannot, 0.0% unknown\n"))
        << r.out;
    EXPECT_TRUE(
        Has(r.out, "  random faces: 20 boards, 0.0% can be cleared, 100.0% cannot, 0.0% unknown\n"))
        << r.out;
    // Without --solve the report does not mention random faces at all.
    EXPECT_FALSE(Has(Check({Fixture("pair.xml"), "--deals", "0"}).out, "random faces"));

    const Outcome few = Check({Fixture("fewvalues.xml"), "--deals", "0", "--solve"});
    // Too few faces to fill a board gives a line saying so, not a percentage of zero boards.
    EXPECT_TRUE(Has(few.out, "  random faces: none, the tile sets give too few faces\n"))
        << few.out;

    const Outcome alone = Check({Fixture("pair.xml"), "--boards", "5"});
    EXPECT_EQ(alone.status, 2);
    EXPECT_TRUE(Has(alone.err, "--boards goes with --solve")) << alone.err;
}

// After the solution, the game's next-move rule is played from the dealt board with the
// solver's verdict after every move.
TEST(LevelDealTest, PlaysTheNextMoveRuleWithAVerdictAfterEachMove) {
    const Outcome r = Deal({Fixture("sound.xml"), "--seed", "42"});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto play = r.out.find("\nThe next-move rule, move by move\n0. dealt board: winnable\n");
    ASSERT_NE(play, std::string::npos) << r.out;
    const std::string moves = r.out.substr(play);
    // Six tiles make three moves, and the dealt board has a verdict of its own: 1 + 3 = 4.
    EXPECT_EQ(CountOf(moves, ": winnable\n"), 4) << moves;
    EXPECT_TRUE(Has(moves, "\n3. B")) << moves;
    EXPECT_TRUE(Has(moves, "The rule clears the board in 3 moves.\n")) << moves;
}

TEST(LevelDealTest, PrintsTheBoardAndASolutionOfMatchingPairs) {
    const Outcome r = Deal({Fixture("sound.xml"), "--seed", "42"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "\"Sound row\", mode CLASSIC, seed 42")) << r.out;
    EXPECT_TRUE(Has(r.out, "\nLayer 0 (4 tiles)\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "\nLayer 1 (2 tiles)\n")) << r.out;
    // Column headings from the smallest column; the row's first tile at row 0.
    EXPECT_TRUE(Has(r.out, "\n   0  1  2  3  4  5  6  7\n")) << r.out;
    const auto row0 = WordsOfLine(r.out, " 0 B");
    // Nine words: the row number and one cell for each of columns 0 to 7.
    ASSERT_EQ(row0.size(), 9u) << r.out;
    for (std::size_t i = 1; i < row0.size(); ++i) {
        // A tile is two columns wide and is printed at its left one. Words 1, 3, 5 and 7 are
        // therefore the four tiles at columns 0, 2, 4 and 6, and the words between them are
        // blanks.
        EXPECT_TRUE(i % 2 == 1 ? IsBamboo(row0[i]) : row0[i] == "..") << row0[i];
    }
    const auto moves = MoveLines(r.out);
    ASSERT_EQ(moves.size(), 3u) << r.out;
    for (const MoveLine& m : moves) {
        EXPECT_TRUE(m.pair) << m.line;
        EXPECT_TRUE(Matches(m.first, m.second)) << m.line;
        EXPECT_TRUE(IsBamboo(m.first)) << m.line;
    }
    EXPECT_TRUE(Has(r.out, "\n1. ")) << r.out;
    // A second run with the same seed must give the same text, board and solution alike.
    EXPECT_EQ(Deal({Fixture("sound.xml"), "--seed", "42"}).out, r.out);
}

TEST(LevelDealTest, SpecialTilesAreMarked) {
    const Outcome r = Deal({Fixture("special.xml"), "--seed", "5"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "?@2")) << r.out;  // unlocking, no face in the file
    EXPECT_TRUE(Has(r.out, "U@2")) << r.out;
    EXPECT_TRUE(Has(r.out, "X%")) << r.out;           // immobile keeps its file value
    EXPECT_TRUE(Has(r.out, "Z*")) << r.out;           // the find tile
    EXPECT_EQ(CountOf(r.out, "#2"), 2 + 2) << r.out;  // two locked tiles, in grid and moves
    const auto moves = MoveLines(r.out);
    // Of the ten tiles, eight go in pairs and the find tile goes alone. The immobile tile is never
    // removed and has no move.
    ASSERT_EQ(moves.size(), 5u) << r.out;  // four pairs and the find tile
    int single = 0;
    for (const MoveLine& m : moves) {
        if (!m.pair) {
            ++single;
            EXPECT_EQ(m.first, "Z*");
            continue;
        }
        if (m.first.find('@') != std::string::npos) continue;  // unlocking pair: any faces
        // Opened locked tiles carry their mark; the faces still match.
        EXPECT_TRUE(Matches(m.first.substr(0, 2), m.second.substr(0, 2))) << m.line;
    }
    EXPECT_EQ(single, 1);
}

TEST(LevelDealTest, StuckOrFailedDealIsReported) {
    const Outcome stuck = Deal({Fixture("stuck.xml"), "--seed", "1"});
    EXPECT_EQ(stuck.status, 1);
    EXPECT_TRUE(Has(stuck.err, "got stuck")) << stuck.err;
    // A deal that got stuck still prints its solution section, here with no moves, while the exit
    // status reports the problem.
    EXPECT_TRUE(Has(stuck.out, "Solution (0 moves)")) << stuck.out;

    const Outcome fail = Deal({Fixture("fail.xml"), "--seed", "1"});
    EXPECT_EQ(fail.status, 1);
    EXPECT_TRUE(Has(fail.err, "no deal")) << fail.err;
    EXPECT_TRUE(Has(fail.out, "D1%")) << fail.out;  // the board is still shown
}

TEST(LevelDealTest, HugeCoordinatesAreListedNotGridded) {
    const Outcome r = Deal({Fixture("far.xml"), "--seed", "2"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "too large for a grid")) << r.out;
    // Coordinates this far apart are printed as a list, one tile per line with row, column and
    // face, so the line splits into three words.
    const auto far = WordsOfLine(r.out, "  r-2000000000 c2000000000  C");
    ASSERT_EQ(far.size(), 3u) << r.out;
    EXPECT_EQ(far[2].size(), 2u);
    ASSERT_EQ(MoveLines(r.out).size(), 1u) << r.out;
}

TEST(LevelDealTest, SeveralHundredTilesOnThreeLayers) {
    // A 12 x 10 block on each of three layers, each layer a half tile in from the one below.
    const fs::path file =
        fs::temp_directory_path() / ("mahjong-big-" + std::to_string(::getpid()) + ".xml");
    {
        // The stream lives in its own block: leaving it flushes and closes the file before the
        // command reads it.
        std::ofstream xml(file);
        // Three suits at seven sets each give 3 * 7 * 9 = 189 values, enough for the 180 pairs of
        // the 360 tiles.
        xml << "<?xml version=\"1.0\"?>\n<level><levelName>Big</levelName><tileSets>"
               "<set>BAMBOO,7</set><set>COINS,7</set><set>CHARACTERS,7</set></tileSets>"
               "<pattern><layers>";
        for (int l = 0; l < 3; ++l) {
            xml << "<layer>";
            for (int r = 0; r < 10; ++r) {
                for (int c = 0; c < 12; ++c) {
                    // Tiles are two units wide and high, hence the factor 2; adding l moves a
                    // layer by half a tile. The tile at r 1, c 2 on layer 1 lands on row 3, column
                    // 5.
                    xml << "<t><r>" << 2 * r + l << "</r><c>" << 2 * c + l
                        << "</c><l/><v/><g>0</g><y>STANDARD</y></t>";
                }
            }
            xml << "</layer>";
        }
        xml << "</layers></pattern></level>\n";
    }
    const Outcome r = Deal({file.string(), "--seed", "11"});
    // Removed before the checks, so that their outcome does not decide whether the file stays
    // behind.
    fs::remove(file);
    // A stuck deal is accepted for a pile this size, so the solution may be shorter than the full
    // 180 moves but not empty.
    EXPECT_TRUE(r.status == 0 || Has(r.err, "stuck")) << r.err;
    EXPECT_TRUE(Has(r.out, "360 tiles on 3 layers")) << r.out;
    EXPECT_TRUE(Has(r.out, "\nLayer 2 (120 tiles)\n")) << r.out;
    const auto moves = MoveLines(r.out);
    EXPECT_GT(moves.size(), 0u);
    EXPECT_LE(moves.size(), 180u);
    for (const MoveLine& m : moves)
        EXPECT_TRUE(Matches(m.first, m.second)) << m.line;
}

TEST(LevelDealTest, BadUsageAndUnreadableFiles) {
    EXPECT_EQ(Deal({}).status, 2);
    EXPECT_EQ(Deal({Fixture("sound.xml"), Fixture("special.xml")}).status, 2);
    EXPECT_EQ(Deal({Fixture("sound.xml"), "--seed", "x"}).status, 2);
    const Outcome missing = Deal({"x.xml"});
    // A file that cannot be found exits 2, like bad usage, while one that is read but does not
    // load exits 1.
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(Has(missing.err, "cannot read 'x.xml': no such file")) << missing.err;
    const Outcome broken = Deal({Fixture("broken.xml")});
    EXPECT_EQ(broken.status, 1);
    EXPECT_TRUE(Has(broken.err, "goldAward: needs 7 numbers")) << broken.err;
    EXPECT_EQ(Deal({"--help"}).status, 0);
}

}  // namespace
