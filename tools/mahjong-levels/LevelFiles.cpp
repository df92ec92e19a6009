/*
 * Turns command-line words into level files and dealt levels. ParseArgs splits the words,
 * CountOption reads a number out of the result, ExpandLevelPaths turns path arguments into a list
 * of files, LoadLevelFile parses one of them, and DealLevel deals a level in place. Failures come
 * back through return values and message strings, so the caller decides how to report them;
 * CountOption also writes its message to a stream. No state is kept between calls.
 */
#include "mahjong-levels/LevelFiles.h"

#include <algorithm>
#include <charconv>
#include <ostream>
#include <system_error>

#include "base/PlatformLog.h"
#include "board/PuzzleLevelFileHandler.h"
#include "mahjong-levels/LevelSourceFiles.h"

namespace leveltool {

namespace fs = std::filesystem;

// parsed is added to, not cleared, and keeps what was read before a failure. With "--seed" as a
// value option, the arguments "--seed=7", "a.xml", "--", "-b.xml" give options["--seed"] = "7" and
// the positionals a.xml and -b.xml.
bool ParseArgs(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
               ParsedArgs& parsed, std::string& error, const std::set<std::string>& flagOptions) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" has fewer than two characters and so counts as positional.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            parsed.positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            parsed.help = true;
            continue;
        }
        if (flagOptions.count(arg) != 0) {
            parsed.flags.insert(arg);
            continue;
        }
        // Without '=' the find gives npos and substr keeps the whole argument as the name. A flag
        // written with "=x" has missed the exact match above and is looked up here as a value
        // option.
        const auto equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        if (valueOptions.count(name) == 0) {
            error = "unknown option '" + name + "'";
            return false;
        }
        if (equals != std::string::npos) {
            parsed.options[name] = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is taken as it stands, even when it starts with '-'; the increment
            // keeps the loop from reading it again. A repeated option keeps its last value.
            parsed.options[name] = args[++i];
        } else {
            error = "option '" + name + "' needs a value";
            return false;
        }
    }
    return true;
}

std::optional<std::uint64_t> ParseCount(const std::string& text, std::uint64_t max) {
    std::uint64_t value = 0;
    // For an unsigned type from_chars accepts neither blanks nor a sign, and it reports a number
    // beyond 64 bits through ec. It stops at the first foreign character, so "12x" is caught by
    // comparing end.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || value > max) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::uint64_t> CountOption(const ParsedArgs& parsed, const std::string& name,
                                         std::uint64_t fallback, std::uint64_t max,
                                         std::string_view command, std::ostream& err) {
    const auto it = parsed.options.find(name);
    if (it == parsed.options.end()) return fallback;
    const auto value = ParseCount(it->second, max);
    if (!value) {
        err << "mahjong-levels " << command << ": " << name << " needs a whole number from 0 to "
            << max << ", not '" << it->second << "'\n";
    }
    return value;
}

DealOutcome DealLevel(PuzzleLevel& level) {
    DealOutcome outcome;
    // The capture has to exist before the generator runs, and its lines are read while it is still
    // in scope.
    engine::ScopedLogCapture log;
    outcome.solution = PuzzleOperations::GenerateSolvablePuzzle(level, false);
    for (const std::string& line : log.Lines()) {
        if (line.rfind("No more selectables, ", 0) == 0) ++outcome.stuck;
        // A reason is kept only when there is no solution; "Not enough ..." becomes "not enough
        // ...".
        if (!outcome.solution && line.rfind("Not enough tile values", 0) == 0) {
            outcome.refusal = "n" + line.substr(1);
        }
    }
    return outcome;
}

namespace {

std::string Quoted(const fs::path& path) {
    return "'" + path.generic_string() + "'";
}

bool HasXmlExtension(const fs::path& path) {
    return path.extension() == ".xml";
}

// Expands one folder; the game loads every regular file of its "Puzzles" folder as a level,
// so a stray file there shifts every level id after it. An *.xml entry that is no regular file
// (a symlink loop, a FIFO) is listed all the same, so that its read reports it.
bool ExpandFolder(const std::string& arg, std::vector<LevelFile>& files,
                  std::vector<std::string>& notes, std::string& error) {
    const fs::path folder(arg);
    struct Entry {
        std::string name;
        bool regular = false;
        bool folder = false;
    };
    std::vector<Entry> entries;
    std::error_code ec;
    // increment(ec) reports a failure instead of throwing. The loop then ends and the check below
    // rejects the partial listing.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // An entry that cannot be looked at must not end the listing.
        std::error_code entryError;
        entries.push_back({it->path().filename().string(), it->is_regular_file(entryError),
                           it->is_directory(entryError)});
    }
    if (ec) {
        error = "cannot read folder " + Quoted(folder) + ": " + ec.message();
        return false;
    }
    // Directory iteration has no defined order. Names compare character by character, so "10.xml"
    // comes before "2.xml".
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    // Resolving the path first lets "." or a link be recognized by the folder's real name. If that
    // fails the result is empty and the folder counts as an ordinary one.
    const bool gameFolder = fs::weakly_canonical(folder, ec).filename() == "Puzzles";
    std::size_t found = 0;
    for (const auto& [name, regular, isFolder] : entries) {
        if (isFolder) continue;
        if (!HasXmlExtension(name)) {
            if (!regular) continue;
            if (gameFolder) {
                notes.push_back(Quoted(folder / name) +
                                " is not a level file, but the game loads every file of its "
                                "Puzzles folder as a level: move it out");
            }
            continue;
        }
        files.push_back({folder / name, (folder / name).generic_string()});
        ++found;
    }
    if (found == 0) {
        error = "no level files (*.xml) in folder " + Quoted(folder);
        return false;
    }
    return true;
}

}  // namespace

// files follows the order of the arguments, and a path given twice is listed twice. After a
// failure the files of earlier arguments are still in the list.
bool ExpandLevelPaths(const std::vector<std::string>& paths, std::vector<LevelFile>& files,
                      std::vector<std::string>& notes, std::string& error) {
    for (const std::string& arg : paths) {
        std::error_code ec;
        const fs::file_status status = fs::status(arg, ec);
        if (fs::is_directory(status)) {
            if (!ExpandFolder(arg, files, notes, error)) return false;
        } else if (status.type() == fs::file_type::not_found) {
            error = "cannot read " + Quoted(arg) + ": no such file or folder";
            return false;
        } else {
            // Anything else (a symlink loop, a FIFO, a file it may not read) is a file that does
            // not load, and its read names the cause.
            files.push_back({arg, fs::path(arg).generic_string()});
        }
    }
    return true;
}

std::optional<PuzzleLevel> LoadLevelFile(const LevelFile& file, std::string& problem) {
    std::string reason;
    const auto text = ReadTextFile(file.path, &reason);
    if (!text) {
        problem = "cannot read " + Quoted(file.display) + ": " + reason;
        return std::nullopt;
    }
    LevelLoadError error;
    auto level = PuzzleLevelFileHandler::ParseXML(*text, file.display, &error);
    if (!level) problem = error.Describe();
    return level;
}

}  // namespace leveltool
