/*
 * Turns the command line into checked ProgramOptions, or into a request for help, the version or
 * an error line. One table drives it: Parse looks each argument up in Options() and passes its
 * value to that row's handler, which either stores it or returns what is wrong, and HelpText
 * prints the same rows. A new option is therefore one more row, plus a handler if none of the
 * shared ones fits. Arguments are applied from left to right, so of two options that write the
 * same field the later one wins. Report then turns the outcome into output and an exit code.
 */
#include "app/ProgramOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "engine/DeviceLanguage.h"
#include "localization/LocalizationManager.h"

#ifndef MAHJONG_VERSION
// Stands in when the build defines no version. A definition from the build must be a quoted
// string, because VersionText joins it to other text.
#define MAHJONG_VERSION "unknown"
#endif

namespace {

// Limits that keep a value within what the program can do: beyond them a typo would open a
// window no screen has, or build a board nobody could look at.
constexpr int kMaxTiles = 2000;
constexpr int kMinWindow = 64, kMaxWindow = 16384;
constexpr int kMaxFps = 1000;
constexpr int kMaxBenchFrames = 1000000;
constexpr double kMaxAfterSeconds = 3600;
constexpr int kMaxLevel = 9999;

// What a handler makes of an option's value: nothing when it is good, else what is wrong.
using Problem = std::optional<std::string>;
using Handler = std::function<Problem(ProgramOptions&, std::string_view value)>;

// One row of the table. The name is matched with its dashes, and the help is an owned string
// because some rows build theirs at run time from limits or languages.
struct Option {
    std::string_view name;
    // Empty for a switch; else the value's placeholder in the help.
    std::string_view value;
    std::string help;
    Handler apply;
};

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// A whole decimal integer in [low, high]; "12x", "1e3", "" and out-of-range values are not.
Problem ReadInt(std::string_view text, int low, int high, int& out) {
    // from_chars takes no leading space or plus sign and stops at the first character that does
    // not fit: "12x" gives 12 with `at` on the x, so it is not whole, and "" gives an error code.
    int n = 0;
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, n);
    const bool whole = ec == std::errc{} && at == end;
    // A number too large for an int leaves n at 0 and shows only in ec, so it is tested apart:
    // 99999999999 gets the same range message as a readable number beyond the limit.
    if (ec == std::errc::result_out_of_range || (whole && (n < low || n > high))) {
        return "expected a whole number from " + std::to_string(low) + " to " +
               std::to_string(high) + ", got " + Quoted(text);
    }
    if (!whole) return "expected a whole number, got " + Quoted(text);
    // Written only for a good value, so a refused one leaves the caller's default as it was.
    out = n;
    return std::nullopt;
}

// Builds a handler for one int field. The pointer to member names the field without an object, so
// the table can be made once and applied to whichever ProgramOptions Parse is filling.
Handler IntOption(int ProgramOptions::*field, int low, int high) {
    return [field, low, high](ProgramOptions& o, std::string_view v) {
        return ReadInt(v, low, high, o.*field);
    };
}

// Takes any text unchecked. It copies the view, since the options may outlive the arguments it
// points into.
Handler TextOption(std::optional<std::string> ProgramOptions::*field) {
    return [field](ProgramOptions& o, std::string_view v) -> Problem {
        o.*field = std::string(v);
        return std::nullopt;
    };
}

// The handler writes `value`, not simply true: --no-audio stores false, and --game and --showcase
// store opposite values in one field, so the last one given decides.
Handler Switch(bool ProgramOptions::*field, bool value) {
    return [field, value](ProgramOptions& o, std::string_view) -> Problem {
        o.*field = value;
        return std::nullopt;
    };
}

Problem ReadSeconds(ProgramOptions& o, std::string_view v) {
    // strtod needs a terminating zero, which a string_view does not promise, hence the copy.
    const std::string text(v);
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    // An unmoved `end` means no number was read, and a character left at `end` means trailing
    // text, as in "2s". strtod also accepts "nan" and "inf"; NaN would pass both range
    // comparisons, so isfinite has to refuse it.
    if (end == text.c_str() || *end != '\0' || !std::isfinite(seconds) || seconds < 0 ||
        seconds > kMaxAfterSeconds) {
        // The cast prints 3600 without decimals; a limit with a fraction would be shown cut short.
        return "expected seconds from 0 to " + std::to_string(static_cast<int>(kMaxAfterSeconds)) +
               ", got " + Quoted(v);
    }
    o.after = seconds;
    return std::nullopt;
}

// Splits at the first x: "1280x720" gives "1280" and "720". "1280x" leaves an empty height and
// "1280x720x2" leaves "720x2", and ReadInt refuses both. Its own message is dropped for one that
// shows the whole format.
Problem ReadSize(ProgramOptions& o, std::string_view v) {
    const auto x = v.find('x');
    int w = 0, h = 0;
    if (x == std::string_view::npos ||
        ReadInt(v.substr(0, x), kMinWindow, kMaxWindow, w).has_value() ||
        ReadInt(v.substr(x + 1), kMinWindow, kMaxWindow, h).has_value()) {
        return "expected WIDTHxHEIGHT, each from " + std::to_string(kMinWindow) + " to " +
               std::to_string(kMaxWindow) + " (e.g. 1280x720), got " + Quoted(v);
    }
    // Stored only once both numbers are good, so the size is never half set.
    o.width = w;
    o.height = h;
    return std::nullopt;
}

Problem ReadLevel(ProgramOptions& o, std::string_view v) {
    // A level implies the game, so a good one also undoes an earlier --showcase; a --showcase that
    // comes after it still wins.
    if (Problem p = ReadInt(v, 1, kMaxLevel, o.level)) return p;
    o.game = true;
    return std::nullopt;
}

Problem ReadSeed(ProgramOptions& o, std::string_view v) {
    // Read as unsigned 32 bits, so from_chars itself refuses a minus sign and anything above
    // 4294967295; no separate range test is needed.
    std::uint32_t n = 0;
    const char* end = v.data() + v.size();
    const auto [at, ec] = std::from_chars(v.data(), end, n);
    if (ec != std::errc{} || at != end)
        return "expected a whole number from 0 to 4294967295, got " + Quoted(v);
    o.seed = n;
    return std::nullopt;
}

// The game's own languages, by code; a locale name of one ("pt_BR.UTF-8") is taken too.
std::vector<std::string> GameLanguages() {
    return LocalizationManager().loadedLanguages();
}

std::string JoinedLanguages() {
    std::string out;
    for (const std::string& code : GameLanguages())
        out += (out.empty() ? "" : ", ") + code;
    return out;
}

Problem ReadLanguage(ProgramOptions& o, std::string_view v) {
    const std::vector<std::string> known = GameLanguages();
    // The value is reduced to its language code only for the comparison; what is stored below is
    // the text as typed, region and encoding included.
    if (std::find(known.begin(), known.end(), engine::DeviceLanguage::CodeOfLocale(v)) ==
        known.end()) {
        return "expected one of " + JoinedLanguages() + ", got " + Quoted(v);
    }
    o.language = std::string(v);
    return std::nullopt;
}

Problem ReadTheme(ProgramOptions& o, std::string_view v) {
    // Gathers the names passed over on the way, so that when no theme matches, the message already
    // lists them all.
    std::string names;
    for (art::TileTheme t : art::kTileThemes) {
        if (art::ThemeName(t) == v) {
            o.theme = t;
            return std::nullopt;
        }
        names += (names.empty() ? "" : " or ") + std::string(art::ThemeName(t));
    }
    return "expected " + names + ", got " + Quoted(v);
}

const std::vector<Option>& Options() {
    // Built on the first call and kept. Building it asks for the game's languages, so even a
    // command line without --lang pays for that once an option is looked up. The order of the rows
    // is the order in the help. --help and --version have no handler, because Parse returns before
    // it would call one.
    static const std::vector<Option> options = {
        {"--fullscreen", "", "start full screen (F11 and Alt+Enter toggle)",
         Switch(&ProgramOptions::fullscreen, true)},
        {"--size", "WxH", "window size instead of 80% of the desktop", ReadSize},
        {"--lang", "CODE", "the language instead of the system's (" + JoinedLanguages() + ")",
         ReadLanguage},
        {"--data-dir", "DIR", "keep the player's data in DIR",
         TextOption(&ProgramOptions::dataDir)},
        {"--game", "", "open the game: the loading scene, then the menu (the default)",
         Switch(&ProgramOptions::game, true)},
        {"--showcase", "", "open the renderer showcase instead of the game",
         Switch(&ProgramOptions::game, false)},
        {"--tiles", "N",
         "tiles on the showcase board, 0 to " + std::to_string(kMaxTiles) +
             " (default 48; 144: a full board)",
         IntOption(&ProgramOptions::tiles, 0, kMaxTiles)},
        {"--still", "", "showcase without motion (the program then idles)",
         Switch(&ProgramOptions::still, true)},
        {"--blur", "", "showcase with the board blurred", Switch(&ProgramOptions::blur, true)},
        {"--theme", "classic|lacquer", "the tiles' theme to start with (T switches it)", ReadTheme},
        {"--no-audio", "", "do not open a sound device", Switch(&ProgramOptions::audio, false)},
        {"--no-vsync", "", "do not wait for the display's refresh",
         Switch(&ProgramOptions::vsync, false)},
        {"--fps", "N",
         "at most N frames a second, up to " + std::to_string(kMaxFps) +
             " (default 60; 0: no limit)",
         IntOption(&ProgramOptions::fps, 0, kMaxFps)},
        {"--screenshot", "FILE", "write a PNG of the frame shown after --after seconds, then exit",
         TextOption(&ProgramOptions::screenshot)},
        {"--after", "SECONDS",
         "when --screenshot takes its picture, --memory-report reports or a --headless run stops "
         "(default 1)",
         ReadSeconds},
        {"--bench-frames", "N", "print frame-time percentiles over N frames, then exit",
         IntOption(&ProgramOptions::benchFrames, 1, kMaxBenchFrames)},
        {"--startup-time", "", "print how long start-up took to the first frame",
         Switch(&ProgramOptions::startupTime, true)},
        {"--memory-report", "",
         "print resident memory (own anonymous, libraries, peak) after --after seconds, then "
         "exit",
         Switch(&ProgramOptions::memoryReport, true)},
        {"--contact-sheet", "FILE", "write every picture of the game's art to a PNG and exit",
         TextOption(&ProgramOptions::contactSheet)},
        {"--headless", "",
         "no window and no sound device: fixed 1/60 s frames as fast as the machine runs, until "
         "--bench-frames, --after or the game ends the run (--size sets the screen)",
         Switch(&ProgramOptions::headless, true)},
        {"--level", "N", "open level N straight from the loading scene", ReadLevel},
        {"--seed", "S", "deal (and draw every random number) from seed S; each deal logs its seed",
         ReadSeed},
        {"--script", "FILE",
         "play a script of commands (one a line), headless; exit 0 when every line ran and "
         "every expect held, 1 on a failed one, 2 on a line it cannot read. Without --headless "
         "a window draws its screenshots",
         TextOption(&ProgramOptions::script)},
        {"--help", "", "print this help and exit", nullptr},
        {"--version", "", "print the version and exit", nullptr},
    };
    return options;
}

// The result carries default options: whatever Parse had gathered before the error is dropped.
CommandLine Failed(std::string error) {
    CommandLine c;
    c.action = CommandLine::Action::Error;
    c.error = std::move(error);
    return c;
}

}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string_view>& arguments) {
    CommandLine c;
    bool afterGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view a = arguments[i];
        const auto& options = Options();
        const auto option = std::find_if(options.begin(), options.end(),
                                         [a](const Option& o) { return o.name == a; });
        if (option == options.end()) return Failed("unknown option " + Quoted(a));
        // Returns at once, so nothing after --help is read or checked, while a mistake before it
        // is still reported. This must stay ahead of the handler call, since these two rows have
        // an empty one.
        if (a == "--help" || a == "--version") {
            c.action = a == "--help" ? Action::Help : Action::Version;
            return c;
        }
        // Stays empty for a switch, whose handler ignores it.
        std::string_view value;
        if (!option->value.empty()) {
            // A value that is itself an option means the value was left out.
            if (i + 1 >= arguments.size() || arguments[i + 1].empty() ||
                arguments[i + 1].starts_with("--")) {
                return Failed(std::string(a) + " needs a value (" + std::string(option->value) +
                              ")");
            }
            // Steps over the value too, so the 20 of "--tiles 20" is not looked up as an option. A
            // single dash does get this far: "--fps -5" reaches ReadInt, which answers with the
            // range.
            value = arguments[++i];
        }
        if (const Problem problem = option->apply(c.options, value)) {
            return Failed(std::string(a) + ": " + *problem);
        }
        // Remembered apart because `after` has a default of 1, so its value cannot tell whether
        // the option was given.
        afterGiven = afterGiven || a == "--after";
    }
    // Checked after the loop, so --after may stand before or after the option it belongs to.
    if (afterGiven && !c.options.screenshot && !c.options.headless && !c.options.memoryReport)
        return Failed("--after needs --screenshot FILE, --memory-report or --headless");
    return c;
}

CommandLine CommandLine::Parse(int argc, const char* const* argv) {
    std::vector<std::string_view> arguments;
    // Starts at 1 to skip the program's name. The views point into argv, which must stay valid
    // until Parse returns.
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return Parse(arguments);
}

std::string CommandLine::HelpText() {
    std::string text =
        "usage: mahjong [OPTION]...\n"
        "A mahjong-solitaire game: it opens the menu, where levels are picked. --showcase opens a\n"
        "showcase of everything it can draw instead.\n\n"
        "options:\n";
    // The widest name plus value sets the column: "--theme classic|lacquer" takes 7 + 1 + 15 = 23.
    // A switch counts one place for a space it does not print, which does no harm to a maximum.
    std::size_t width = 0;
    for (const Option& o : Options())
        width = std::max(width, o.name.size() + 1 + o.value.size());
    for (const Option& o : Options()) {
        std::string left = "  " + std::string(o.name);
        if (!o.value.empty()) left += " " + std::string(o.value);
        // The 4 covers the two leading spaces and two more behind the widest entry, so resize only
        // pads and never cuts a name.
        left.resize(width + 4, ' ');
        text += left + "  " + std::string(o.help) + "\n";
    }
    text += "\nThe game's content (levels, texts) is read from $MAHJONG_CONTENT when it is set.\n";
    return text;
}

std::string CommandLine::VersionText() {
    return std::string("mahjong ") + MAHJONG_VERSION + "\n";
}

int CommandLine::Report() const {
    switch (action) {
        case Action::Run:
            return 0;
        case Action::Help:
            std::fputs(HelpText().c_str(), stdout);
            return 0;
        case Action::Version:
            std::fputs(VersionText().c_str(), stdout);
            return 0;
        case Action::Error:
            // The error goes through %s because it quotes the user's text, where a percent sign
            // must not act as a format.
            std::fprintf(stderr, "mahjong: %s\nTry 'mahjong --help' for the options.\n",
                         error.c_str());
            return 2;
    }
    // Reached only if `action` holds a value outside the enum; each case above returns.
    return 2;
}
