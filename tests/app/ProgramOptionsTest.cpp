// The program's command line: good arguments give the options they name, bad ones an error
// that names the option and the value, help and version their texts.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "app/ProgramOptions.h"

namespace {

using Args = std::vector<std::string_view>;

// The version the build declares, read from the top of the source tree.
std::string ProjectVersion() {
    // A file that can't be opened reads as empty text, so the mark is not found and the result is
    // an empty string instead of an exception.
    std::ifstream in(std::string(MAHJONG_SOURCE_DIR) + "/CMakeLists.txt");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string mark = "project(mahjong VERSION ";
    const auto at = text.find(mark);
    if (at == std::string::npos) return "";
    const auto from = at + mark.size();
    // Takes the run of digits and dots after the mark: "VERSION 1.2.3 LANGUAGES" gives "1.2.3". If
    // the run reaches the end of the text, the search gives npos, the count becomes huge, and
    // substr stops at the end.
    return text.substr(from, text.find_first_not_of("0123456789.", from) - from);
}

// One command line that must parse. The check is a predicate, so a row can test several options
// together and leave the rest alone; `what` names the row when it fails. The arguments are views
// of string literals, which outlive the parsed result.
struct GoodCase {
    Args args;
    std::function<bool(const ProgramOptions&)> holds;
    const char* what;
};

TEST(ProgramOptionsTest, GoodArgumentsSetTheirOptions) {
    const GoodCase cases[] = {
        {{},
         [](const ProgramOptions& o) {
             // With no arguments the game scene is chosen, and a width of 0 stands for no --size
             // given.
             return o.game && o.tiles == 48 && o.fps == 60 && o.audio && o.vsync && o.width == 0;
         },
         "defaults"},
        {{"--size", "800x600"},
         [](const ProgramOptions& o) { return o.width == 800 && o.height == 600; },
         "size"},
        {{"--size", "720x1280"},
         [](const ProgramOptions& o) { return o.width == 720 && o.height == 1280; },
         "tall size"},
        {{"--lang", "de"}, [](const ProgramOptions& o) { return o.language == "de"; }, "code"},
        {{"--lang", "pt_BR.UTF-8"},
         [](const ProgramOptions& o) { return o.language == "pt_BR.UTF-8"; },
         "locale name"},
        {{"--tiles", "144"}, [](const ProgramOptions& o) { return o.tiles == 144; }, "tiles"},
        {{"--tiles", "0"}, [](const ProgramOptions& o) { return o.tiles == 0; }, "no tiles"},
        {{"--fps", "0", "--no-vsync"},
         [](const ProgramOptions& o) { return o.fps == 0 && !o.vsync; },
         "unpaced"},
        {{"--screenshot", "a.png", "--after", "2.5"},
         [](const ProgramOptions& o) { return o.screenshot == "a.png" && o.after == 2.5; },
         "screenshot"},
        {{"--memory-report", "--after", "5"},
         [](const ProgramOptions& o) { return o.memoryReport && o.after == 5 && !o.screenshot; },
         "memory report after a time"},
        {{"--theme", "lacquer", "--still", "--blur", "--no-audio", "--fullscreen"},
         [](const ProgramOptions& o) {
             return o.theme == art::TileTheme::Lacquer && o.still && o.blur && !o.audio &&
                    o.fullscreen;
         },
         "switches"},
        {{"--game", "--showcase"},
         [](const ProgramOptions& o) { return !o.game; },
         "the last scene choice wins"},
        {{"--bench-frames", "600", "--startup-time", "--data-dir", "d", "--contact-sheet", "s.png"},
         [](const ProgramOptions& o) {
             return o.benchFrames == 600 && o.startupTime && o.dataDir == "d" &&
                    o.contactSheet == "s.png";
         },
         "the rest"},
    };
    for (const GoodCase& c : cases) {
        const CommandLine line = CommandLine::Parse(c.args);
        // Checked before the options, since a refused line has none worth testing; the parser's
        // own error is printed to show why. ASSERT ends the whole test at the first row refused,
        // while the EXPECTs below let later rows run.
        ASSERT_EQ(line.action, CommandLine::Action::Run) << c.what << ": " << line.error;
        EXPECT_TRUE(c.holds(line.options)) << c.what;
        // Report gives the exit code: 0 for a line that can run, 2 for a refused one in the next
        // test.
        EXPECT_EQ(line.Report(), 0) << c.what;
    }
}

// One command line that must be refused. The error is matched by parts, so its wording may change
// as long as it still names the option and quotes the value.
struct BadCase {
    Args args;
    // Parts the error must contain: the option and what was wrong.
    std::vector<std::string_view> says;
};

TEST(ProgramOptionsTest, BadArgumentsAreRefusedWithTheReason) {
    // Several rows sit just past a limit: 2001 tiles is one over the top of the range, and
    // 1000000000000 doesn't fit a 32-bit int, so it must be refused and not wrapped. In
    // "--screenshot --after 2" the next option must not be swallowed as the file name. A lone
    // "--after 1" fails, though the good cases accept --after beside --screenshot or
    // --memory-report.
    const BadCase cases[] = {
        {{"--frobnicate"}, {"unknown option", "--frobnicate"}},
        {{"fullscreen"}, {"unknown option", "fullscreen"}},
        {{"--lang"}, {"--lang needs a value"}},
        {{"--lang", "xx"}, {"--lang", "'xx'", "en, de"}},
        {{"--lang", "sk"}, {"--lang", "'sk'"}},
        {{"--screenshot", "--after", "2"}, {"--screenshot needs a value"}},
        {{"--screenshot", ""}, {"--screenshot needs a value"}},
        {{"--after", "1"}, {"--after needs --screenshot"}},
        {{"--screenshot", "a.png", "--after", "soon"}, {"--after", "'soon'"}},
        {{"--screenshot", "a.png", "--after", "-1"}, {"--after", "'-1'"}},
        {{"--screenshot", "a.png", "--after", "inf"}, {"--after", "'inf'"}},
        {{"--tiles", "-5"}, {"--tiles", "0 to 2000", "'-5'"}},
        {{"--tiles", "1000000000000"}, {"--tiles", "'1000000000000'"}},
        {{"--tiles", "2001"}, {"--tiles", "'2001'"}},
        {{"--tiles", "12.5"}, {"--tiles", "whole number", "'12.5'"}},
        {{"--tiles", "12x"}, {"--tiles", "'12x'"}},
        {{"--size", "800"}, {"--size", "WIDTHxHEIGHT", "'800'"}},
        {{"--size", "0x0"}, {"--size", "'0x0'"}},
        {{"--size", "-800x600"}, {"--size", "'-800x600'"}},
        {{"--size", "800x600x2"}, {"--size", "'800x600x2'"}},
        {{"--size", "99999x99999"}, {"--size", "'99999x99999'"}},
        {{"--fps", "-1"}, {"--fps", "'-1'"}},
        {{"--fps", "fast"}, {"--fps", "'fast'"}},
        {{"--bench-frames", "0"}, {"--bench-frames", "'0'"}},
        {{"--theme", "neon"}, {"--theme", "classic or lacquer", "'neon'"}},
        {{"--size", "800x600", "--bogus"}, {"unknown option", "--bogus"}},
    };
    for (const BadCase& c : cases) {
        // The command line put back together, so that a failure shows which row it came from.
        std::string shown;
        for (std::string_view a : c.args)
            shown += std::string(a) + " ";
        const CommandLine line = CommandLine::Parse(c.args);
        ASSERT_EQ(line.action, CommandLine::Action::Error) << shown;
        for (std::string_view part : c.says)
            EXPECT_NE(line.error.find(part), std::string::npos) << shown << "-> " << line.error;
        // The capture must start before Report prints and end before the next row starts one,
        // because googletest allows only one stderr capture at a time. Only an EXPECT stands
        // between the two calls: an ASSERT leaving here would keep stderr captured.
        testing::internal::CaptureStderr();
        EXPECT_EQ(line.Report(), 2) << shown;
        const std::string printed = testing::internal::GetCapturedStderr();
        // The user must see the same message that the parse stored, whatever Report prints around
        // it.
        EXPECT_NE(printed.find(line.error), std::string::npos) << printed;
    }
}

TEST(ProgramOptionsTest, HelpAndVersionExitWithoutError) {
    // The middle case asks for help after a valid option, which must still win over running the
    // game.
    for (const Args& args : {Args{"--help"}, Args{"--tiles", "12", "--help"}, Args{"--version"}}) {
        const CommandLine line = CommandLine::Parse(args);
        ASSERT_NE(line.action, CommandLine::Action::Error) << line.error;
        testing::internal::CaptureStdout();
        EXPECT_EQ(line.Report(), 0);
        const std::string printed = testing::internal::GetCapturedStdout();
        if (line.action == CommandLine::Action::Version) {
            // Compared with the version in CMakeLists.txt, so a new version needs no edit here. If
            // that version can't be read, the expected text is "mahjong " and a line end, and the
            // test fails for any real version.
            EXPECT_EQ(printed, "mahjong " + ProjectVersion() + "\n");
        } else {
            EXPECT_EQ(printed, CommandLine::HelpText());
        }
    }
    // Every option the program takes has its line, with a description after the name.
    const std::string help = CommandLine::HelpText();
    // The placeholder belongs to the text searched for, so "--size" without its "WxH" fails. A new
    // option has to be added here by hand to be covered.
    for (const char* option : {"--fullscreen",    "--size WxH",
                               "--lang CODE",     "--data-dir DIR",
                               "--game",          "--showcase",
                               "--tiles N",       "--still",
                               "--blur",          "--theme",
                               "--no-audio",      "--no-vsync",
                               "--fps N",         "--screenshot FILE",
                               "--after SECONDS", "--bench-frames N",
                               "--startup-time",  "--contact-sheet FILE",
                               "--memory-report", "--help",
                               "--version"}) {
        // The two spaces in front tie the match to an indented entry, and the space behind keeps a
        // name from matching the start of a longer one.
        const auto at = help.find(std::string("  ") + option + " ");
        ASSERT_NE(at, std::string::npos) << option;
        const std::string line = help.substr(at, help.find('\n', at) - at);
        // The line holds two spaces of indent, the name and the rest. For "--help", six characters
        // long, it must exceed 18, which leaves more than 10 after the name, padding included.
        EXPECT_GT(line.size(), std::string(option).size() + 12) << line;
    }
    // Not an option, so the list above doesn't cover it, but the help must mention it too.
    EXPECT_NE(help.find("MAHJONG_CONTENT"), std::string::npos);
}

}  // namespace
