// mahjong-levels: the level authors' command-line tool.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "mahjong-levels/Commands.h"

namespace {

// The stream is a parameter because requested help goes to stdout, while the same text after a
// usage error goes to stderr.
void Usage(std::ostream& out) {
    out << "Usage: mahjong-levels COMMAND [ARGUMENTS...]\n"
           "\n"
           "Tools for the people who make the game's levels.\n"
           "\n"
           "Commands:\n"
           "  check PATH... [--deals N] [--seed S] [--solve [--boards N]]\n"
           "      Load level files (a folder stands for its *.xml files in name order) and\n"
           "      report each level's name, mode, tiles per type, layers, the value entries\n"
           "      its tile sets give against its ordinary pairs, and how N deals (default\n"
           "      1000) fare; then one line per problem: files that do not load, an odd number\n"
           "      of tiles to pair, too few values, a FIND level without FIND tiles, lock\n"
           "      groups without their UNLOCKING pair, overlapping tiles, failed or stuck\n"
           "      deals. --solve adds the share of boards with random faces that the exact\n"
           "      solver can clear.\n"
           "  deal FILE [--seed S]\n"
           "      Deal one level as the game does and print the board layer by layer, the\n"
           "      solution order the deal was built from, and whether the board can still\n"
           "      be cleared after each move of the game's next-move rule.\n"
           "  build ...\n"
           "      Turn level sources into level XML.\n"
           "  simulate ...\n"
           "      Play levels with a simulated player and report completion times.\n"
           "\n"
           "'mahjong-levels COMMAND --help' describes the options of one command.\n"
           "\n"
           "Exit status: 0 all sound, 1 a problem was found, 2 bad usage.\n";
}

}  // namespace

// The first argument selects the command; the rest go to its Run function, whose return value
// becomes the exit status.
int main(int argc, char** argv) {
    // Skips the program name: "mahjong-levels deal a.xml --seed 3" yields deal, a.xml, --seed, 3.
    const std::vector<std::string> all(argv + 1, argv + argc);
    if (all.empty()) {
        Usage(std::cerr);
        return 2;
    }
    // Reading all[0] relies on the empty check above. The view stays valid because the const
    // vector lives until main returns.
    const std::string_view command = all[0];
    // Tests the first argument alone, so a --help that follows a command travels in args to that
    // command's function.
    if (command == "--help" || command == "-h" || command == "help") {
        Usage(std::cout);
        return 0;
    }
    // With a command and nothing after it, this range is empty and the command receives an empty
    // vector.
    const std::vector<std::string> args(all.begin() + 1, all.end());
    if (command == "check") return leveltool::RunCheck(args, std::cout, std::cerr);
    if (command == "deal") return leveltool::RunDeal(args, std::cout, std::cerr);
    if (command == "build") return leveltool::RunBuild(args, std::cout, std::cerr);
    if (command == "simulate") return leveltool::RunSimulate(args, std::cout, std::cerr);
    // Reached when no name matched exactly, case included, since every branch above returns.
    // Message and usage both go to stderr, which keeps stdout empty for a calling script.
    std::cerr << "mahjong-levels: unknown command '" << command << "'\n\n";
    Usage(std::cerr);
    return 2;
}
