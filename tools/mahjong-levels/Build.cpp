// mahjong-levels build [SOURCES...] [--out DIR] [--check]
//
// Turns level sources (content/levels-src/level_NNN.txt) into the level files the game reads
// (content/Puzzles/level_NNN.xml). With --check nothing is written: the files already in DIR
// are compared with what the sources build, and any difference is a problem.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "mahjong-levels/Commands.h"
#include "mahjong-levels/LevelSource.h"
#include "mahjong-levels/LevelSourceFiles.h"
#include "mahjong-levels/LevelSourceXml.h"

namespace leveltool {

namespace {

namespace fs = std::filesystem;

// Builds every level file in memory first and touches the output folder only when all sources came
// through without a problem. Each source is read, parsed and converted to XML text, and problems
// from all of them are gathered so that one run reports them together. The finished set is then
// either compared with the folder or written to it, skipping files that already hold the same
// text. Exit status is 2 for bad arguments, 1 for a problem, a difference or a failed write, and 0
// otherwise.
constexpr const char* kUsage =
    "usage: mahjong-levels build [SOURCES...] [--out DIR] [--check]\n"
    "  SOURCES  level sources or folders of them (default: content/levels-src)\n"
    "  --out    folder of the built level files (default: content/Puzzles)\n"
    "  --check  write nothing; report every built file that differs from the one in DIR\n"
    "  --help   print this text\n";

struct BuildOptions {
    std::vector<std::string> sources;
    std::string out = "content/Puzzles";
    bool check = false;
    bool help = false;
};

// On nullopt the message and the usage text are already on err. --help only sets a flag and
// parsing goes on, so a bad option after it still fails.
std::optional<BuildOptions> ParseArgs(const std::vector<std::string>& args, std::ostream& err) {
    BuildOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            options.help = true;
        } else if (a == "--check") {
            options.check = true;
        } else if (a == "--out") {
            if (i + 1 >= args.size()) {
                err << "build: --out needs a folder\n" << kUsage;
                return std::nullopt;
            }
            options.out = args[++i];
        } else if (a.starts_with("--")) {
            err << "build: unknown option " << a << "\n" << kUsage;
            return std::nullopt;
        } else {
            options.sources.push_back(a);
        }
    }
    // The default folder is used only when no source was named; naming one replaces it and does
    // not add to it.
    if (options.sources.empty()) options.sources.push_back("content/levels-src");
    return options;
}

// The first line at which two texts differ, counted from 1.
std::size_t FirstDifferentLine(std::string_view a, std::string_view b) {
    // For "a\nb" and "a\nc" the newline raises line to 2 before b and c differ, so the result is
    // 2.
    std::size_t line = 1;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) return line;
        if (a[i] == '\n') ++line;
    }
    // One text is the start of the other, so they part where the shorter ends: "a\n" against
    // "a\nb" gives 2. Equal texts end up here too, so callers compare first.
    return line;
}

// Binary mode keeps newlines as they are, so a source gives the same bytes on every platform.
bool WriteText(const fs::path& file, const std::string& text) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << text;
    return static_cast<bool>(stream);
}

}  // namespace

// The parameter out is the report stream; the output folder is options->out.
int RunBuild(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto options = ParseArgs(args, err);
    if (!options) return 2;
    if (options->help) {
        out << kUsage;
        return 0;
    }

    std::vector<std::string> problems;
    const SourceList list = CollectLevelSources(options->sources, problems);

    struct Built {
        fs::path target;
        std::string text;
    };
    std::vector<Built> built;
    for (const auto& file : list.files) {
        std::string reason;
        const auto text = ReadTextFile(file, &reason);
        if (!text) {
            problems.push_back(file.string() + ": cannot read the file: " + reason);
            // Going on to the next source lets one run report every broken file.
            continue;
        }
        std::vector<SourceProblem> sourceProblems;
        const auto source = ParseLevelSource(*text, file.string(), sourceProblems);
        // Copied whether or not a source came back, so a problem reported for a source that still
        // parsed also stops the build.
        for (const auto& p : sourceProblems)
            problems.push_back(p.Describe());
        if (!source) continue;
        // Only the stem of the source name survives: any/folder/level_007.txt becomes
        // level_007.xml directly in the output folder.
        built.push_back({fs::path(options->out) / (file.stem().string() + ".xml"),
                         LevelXmlText(ToPuzzleLevel(*source))});
    }
    // Added only when nothing else explains the empty list, such as a problem CollectLevelSources
    // has already reported.
    if (list.files.empty() && problems.empty()) problems.push_back("build: no level sources given");

    if (!problems.empty()) {
        // A set with a broken source is not written at all, so the folder never holds a mix
        // of old and new levels.
        for (const auto& p : problems)
            err << p << "\n";
        err << "build: " << problems.size() << " problem(s); nothing written\n";
        return 1;
    }

    std::size_t differences = 0;
    if (options->check) {
        for (const auto& b : built) {
            const auto existing = ReadTextFile(b.target);
            if (!existing) {
                err << b.target.string() << ": missing; its source builds a level file\n";
                ++differences;
            } else if (*existing != b.text) {
                // Written as file:line so that editors and terminals can jump to the spot.
                err << b.target.string() << ":" << FirstDifferentLine(*existing, b.text)
                    << ": differs from what its source builds\n";
                ++differences;
            }
        }
        // When only some sources are given, the built files of all the others would look left
        // over, so this search needs whole folders.
        if (list.wholeFolders) {
            // A level file left over without a source would still be read by the game and
            // shift no ids, but it is not what the sources describe.
            std::error_code ec;
            // With the error code, a folder that cannot be opened gives an empty loop instead of
            // an exception; the files expected in it were already counted as missing above.
            for (const auto& entry : fs::directory_iterator(options->out, ec)) {
                const auto name = entry.path().filename().string();
                if (!entry.is_regular_file() || !IsLevelFileName(name, ".xml")) continue;
                // Both paths lie directly in options->out, so comparing the file names is enough.
                const bool known = std::any_of(built.begin(), built.end(), [&](const Built& b) {
                    return b.target.filename() == entry.path().filename();
                });
                if (!known) {
                    err << entry.path().string() << ": no source builds this level file\n";
                    ++differences;
                }
            }
        }
        if (differences > 0) {
            err << "build --check: " << differences << " level file(s) differ from the sources\n";
            return 1;
        }
        out << "build --check: " << built.size() << " level file(s) match their sources\n";
        return 0;
    }

    std::error_code ec;
    // The error code is not examined: if the folder could not be made, WriteText fails below and
    // reports the file.
    fs::create_directories(options->out, ec);
    std::size_t written = 0;
    for (const auto& b : built) {
        const auto existing = ReadTextFile(b.target);
        // Leaving equal files alone keeps their modification times and makes the count of changed
        // files true.
        if (existing && *existing == b.text) continue;
        if (!WriteText(b.target, b.text)) {
            err << b.target.string() << ": cannot write the file\n";
            return 1;
        }
        ++written;
    }
    // The first number is the size of the built set, the second only the files rewritten; a
    // repeated build of the same sources reports 0 changed.
    out << "build: " << built.size() << " level file(s) in " << options->out << ", " << written
        << " changed\n";
    return 0;
}

}  // namespace leveltool
