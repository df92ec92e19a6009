#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "board/PuzzleLevel.h"
#include "board/PuzzleOperations.h"

// Helpers the level tool's commands share: command-line options, finding level files, reading
// and dealing them.
namespace leveltool {

// Arguments split into positional ones, "--name value" / "--name=value" options and flags.
struct ParsedArgs {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    std::set<std::string> flags;
    bool help = false;
};

// Fills parsed; on an unknown option or one without its value returns false with a message.
// valueOptions are the options that take a value, flagOptions those that take none (both given
// with their leading "--").
bool ParseArgs(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
               ParsedArgs& parsed, std::string& error,
               const std::set<std::string>& flagOptions = {});

// A whole number in [0, max]; nothing when the text is not one.
std::optional<std::uint64_t> ParseCount(const std::string& text, std::uint64_t max);

// The value of the option name (given with its "--") as a whole number in [0, max], or
// fallback when the option is absent. A bad value gives nothing and the line
// "mahjong-levels <command>: <name> needs a whole number from 0 to <max>, not '<value>'" on err.
std::optional<std::uint64_t> CountOption(const ParsedArgs& parsed, const std::string& name,
                                         std::uint64_t fallback, std::uint64_t max,
                                         std::string_view command, std::ostream& err);

// One deal of the level in place, as the game deals it. stuck counts the times the generator's
// simulation ran out of free tiles (it logs each; the tiles it never reached keep their file
// values). refusal is the generator's reason, such as "not enough tile values for the deal: ...",
// when it refused the deal outright rather than giving up after its attempts; otherwise empty. The
// generator's log lines are kept off the console.
struct DealOutcome {
    std::optional<Solution> solution;
    std::size_t stuck = 0;
    std::string refusal;
};
DealOutcome DealLevel(PuzzleLevel& level);

// One level file to look at: where it is and how to name it to the author.
struct LevelFile {
    std::filesystem::path path;
    std::string display;
};

// The level files named by PATH arguments: a file stands for itself, a folder for its *.xml
// files in name order (the order the game numbers them in). Returns false with a message when
// a path does not exist or a folder holds no level file. notes receives remarks on the folders
// that are not errors of usage (files the game would also load from a "Puzzles" folder).
bool ExpandLevelPaths(const std::vector<std::string>& paths, std::vector<LevelFile>& files,
                      std::vector<std::string>& notes, std::string& error);

// Reads and parses one level file; on failure returns nothing and a one-line problem such as
// "cannot read 'x.xml': no such file" or the loader's "<file>: <element>: <reason>".
std::optional<PuzzleLevel> LoadLevelFile(const LevelFile& file, std::string& problem);

}  // namespace leveltool
