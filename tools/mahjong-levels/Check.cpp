// mahjong-levels check: loads level files and reports what a level author needs to know
// before a level ships: its make-up, whether its tile sets cover its layout, whether its lock
// groups and mode fit its tiles, and how the deal generator fares on it.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/Random.h"
#include "board/EnumNames.h"
#include "board/PuzzleOperations.h"
#include "mahjong-levels/Commands.h"
#include "mahjong-levels/LevelFiles.h"

namespace leveltool {

namespace {

constexpr std::uint64_t kDefaultDeals = 1000;
constexpr std::uint64_t kMaxDeals = 100'000'000;
// Overlap reports per file; a systematic slip (every tile one column apart) would otherwise
// bury the other problems.
constexpr int kMaxOverlapLines = 10;

void CheckUsage(std::ostream& out) {
    out << "Usage: mahjong-levels check PATH... [--deals N] [--seed S]\n"
           "\n"
           "Loads each level file (a folder stands for its *.xml files in name order) and\n"
           "reports its name, mode, tiles per type, layers, the value entries its tile sets\n"
           "give against the ordinary pairs of its layout, and the outcome of N deals.\n"
           "Then one line per problem, naming the file.\n"
           "\n"
           "  --deals N   deal attempts per level (default 1000; 0 skips dealing)\n"
           "  --seed S    seed of the deals, for a reproducible report (default: random,\n"
           "              printed in the report)\n"
           "\n"
           "Exit status: 0 every file is sound, 1 a problem was found, 2 bad usage.\n";
}

struct DealFigures {
    std::uint64_t succeeded = 0;
    std::uint64_t stuck = 0;
    std::uint64_t failed = 0;
};

// Every deal starts from a fresh copy, as the game deals a fresh copy of the loaded level.
DealFigures TryDeals(const PuzzleLevel& level, std::uint64_t deals, std::uint32_t seed) {
    PuzzleOperations::SeedRandom(seed);
    engine::Random::Seed(seed);
    DealFigures figures;
    for (std::uint64_t i = 0; i < deals; ++i) {
        PuzzleLevel copy = PuzzleOperations::CopyLevel(level);
        const DealOutcome deal = DealLevel(copy);
        figures.stuck += deal.stuck;
        if (deal.solution) {
            ++figures.succeeded;
        } else {
            ++figures.failed;
        }
    }
    return figures;
}

std::string Position(const PuzzleTile& tile) {
    return "r" + std::to_string(tile.row) + " c" + std::to_string(tile.column) + " L" +
           std::to_string(tile.layer);
}

// Two tiles of one layer that share a cell cannot both lie there. Anchors are looked up in a
// map, so even a huge layout is checked in n log n.
void OverlapProblems(const PuzzleLevel& level, std::vector<std::string>& problems) {
    int reported = 0;
    std::uint64_t more = 0;
    for (const PuzzleLayer& layer : level.pattern.Layers) {
        std::map<std::pair<std::int64_t, std::int64_t>, std::vector<const PuzzleTile*>> seen;
        for (const PuzzleTile& tile : layer.tiles) {
            for (std::int64_t dr = -1; dr <= 1; ++dr) {
                for (std::int64_t dc = -1; dc <= 1; ++dc) {
                    const auto it = seen.find({tile.row + dr, tile.column + dc});
                    if (it == seen.end()) continue;
                    for (const PuzzleTile* other : it->second) {
                        if (reported < kMaxOverlapLines) {
                            problems.push_back("tiles at " + Position(*other) + " and " +
                                               Position(tile) + " overlap in their layer");
                            ++reported;
                        } else {
                            ++more;
                        }
                    }
                }
            }
            seen[{tile.row, tile.column}].push_back(&tile);
        }
    }
    if (more > 0) {
        problems.push_back("... and " + std::to_string(more) + " more overlapping pairs");
    }
}

struct GroupTiles {
    int unlocking = 0;
    int locked = 0;
};

// Checks one loaded level; writes its report to out and returns its problems.
std::vector<std::string> CheckLevel(const PuzzleLevel& level, std::uint64_t deals,
                                    std::uint32_t seed, std::ostream& out) {
    std::vector<std::string> problems;

    std::array<std::int64_t, 6> perType{};
    std::map<std::int32_t, GroupTiles> groups;
    for (const PuzzleLayer& layer : level.pattern.Layers) {
        for (const PuzzleTile& tile : layer.tiles) {
            const auto type = static_cast<std::size_t>(tile.type);
            if (type < perType.size()) ++perType[type];
            if (tile.type == TileType::UNLOCKING) ++groups[tile.lockGroup].unlocking;
            if (tile.type == TileType::LOCKED) ++groups[tile.lockGroup].locked;
        }
    }
    auto count = [&perType](TileType t) { return perType[static_cast<std::size_t>(t)]; };
    std::int64_t total = 0;
    std::string breakdown;
    for (std::size_t t = 0; t < perType.size(); ++t) {
        total += perType[t];
        if (perType[t] == 0) continue;
        if (!breakdown.empty()) breakdown += ", ";
        breakdown +=
            std::string(TileTypeName(static_cast<TileType>(t))) + " " + std::to_string(perType[t]);
    }
    // Removed in pairs: everything but the obstacles and the find tiles, which go one by one.
    const std::int64_t paired = total - count(TileType::IMMOBILE) - count(TileType::FIND);
    // Pairs that take a value entry: UNLOCKING pairs keep the values of the file.
    const std::int64_t ordinaryPairs = (paired - count(TileType::UNLOCKING)) / 2;
    const std::size_t values = PuzzleOperations::GenerateTileValues(level).size();

    out << "  name: " << level.levelName << "\n";
    out << "  mode: " << GameModeName(level.gameModes) << "\n";
    out << "  tiles: " << total << (breakdown.empty() ? "" : " (" + breakdown + ")") << "\n";
    out << "  layers: " << level.LayersCount() << "\n";
    out << "  values: " << values << " value entr" << (values == 1 ? "y" : "ies") << " for "
        << ordinaryPairs << " ordinary pair" << (ordinaryPairs == 1 ? "" : "s") << "\n";

    if (paired % 2 != 0) {
        problems.push_back("odd number of tiles to remove in pairs (" + std::to_string(paired) +
                           "): one tile can never be matched");
    }
    if (static_cast<std::int64_t>(values) < ordinaryPairs) {
        problems.push_back("fewer value entries (" + std::to_string(values) +
                           ") than ordinary pairs (" + std::to_string(ordinaryPairs) +
                           "): add tile sets");
    }
    if (level.gameModes == GameMode::FIND && count(TileType::FIND) == 0) {
        problems.push_back("FIND mode level without FIND tiles: it can never be won");
    }
    for (const auto& [group, tiles] : groups) {
        if (tiles.unlocking > 0 && tiles.unlocking != 2) {
            problems.push_back("lock group " + std::to_string(group) + " has " +
                               std::to_string(tiles.unlocking) +
                               " UNLOCKING tiles; they come in one pair per group");
        }
        if (tiles.locked > 0 && tiles.unlocking < 2) {
            problems.push_back(std::to_string(tiles.locked) + " LOCKED tile" +
                               (tiles.locked == 1 ? "" : "s") + " of lock group " +
                               std::to_string(group) + " without an UNLOCKING pair to open them");
        }
    }
    OverlapProblems(level, problems);

    if (deals > 0) {
        const DealFigures f = TryDeals(level, deals, seed);
        out << "  deals: " << deals << " tried, " << f.succeeded << " succeeded, " << f.stuck
            << " stuck, " << f.failed << " failed\n";
        if (f.failed > 0) {
            problems.push_back(std::to_string(f.failed) + " of " + std::to_string(deals) +
                               " deals failed (the generator gave up after its attempts)");
        }
        if (f.stuck > 0) {
            problems.push_back(std::to_string(f.stuck) + " of " + std::to_string(deals) +
                               " deal simulations got stuck (some tiles keep their file "
                               "values)");
        }
    }
    return problems;
}

}  // namespace

int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ParsedArgs parsed;
    std::string error;
    if (!ParseArgs(args, {"--deals", "--seed"}, parsed, error)) {
        err << "mahjong-levels check: " << error << "\n";
        CheckUsage(err);
        return 2;
    }
    if (parsed.help) {
        CheckUsage(out);
        return 0;
    }
    const auto deals = CountOption(parsed, "--deals", kDefaultDeals, kMaxDeals, "check", err);
    if (!deals) return 2;
    const auto seedOption =
        CountOption(parsed, "--seed", std::random_device{}(), UINT32_MAX, "check", err);
    if (!seedOption) return 2;
    const auto seed = static_cast<std::uint32_t>(*seedOption);
    if (parsed.positional.empty()) {
        err << "mahjong-levels check: name at least one level file or folder\n";
        CheckUsage(err);
        return 2;
    }
    std::vector<LevelFile> files;
    std::vector<std::string> notes;
    if (!ExpandLevelPaths(parsed.positional, files, notes, error)) {
        err << "mahjong-levels check: " << error << "\n";
        return 2;
    }

    out << "Checking " << files.size() << " level file" << (files.size() == 1 ? "" : "s") << ", "
        << *deals << " deals each, seed " << seed << "\n";
    std::size_t unsound = 0;
    for (const std::string& note : notes) {
        err << note << "\n";
    }
    for (const LevelFile& file : files) {
        out << "\n" << file.display << "\n";
        std::string problem;
        const auto level = LoadLevelFile(file, problem);
        std::vector<std::string> problems;
        if (!level) {
            out << "  not loaded\n";
            err << problem << "\n";
            ++unsound;
            continue;
        }
        // Each file is dealt from the same seed, so its figures do not depend on the files
        // checked before it.
        problems = CheckLevel(*level, *deals, seed, out);
        out << "  "
            << (problems.empty() ? "sound"
                                 : std::to_string(problems.size()) + " problem" +
                                       (problems.size() == 1 ? "" : "s"))
            << "\n";
        for (const std::string& p : problems)
            err << file.display << ": " << p << "\n";
        if (!problems.empty()) ++unsound;
    }
    out << "\n"
        << files.size() << " checked, " << files.size() - unsound << " sound, " << unsound
        << " with problems\n";
    return unsound > 0 || !notes.empty() ? 1 : 0;
}

}  // namespace leveltool
