// mahjong-levels check: loads level files and reports what a level author needs to know
// before a level ships: its make-up, whether its tile sets cover its layout, whether its lock
// groups and mode fit its tiles, and how the deal generator fares on it.
#include <unistd.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/Random.h"
#include "board/EnumNames.h"
#include "board/ExactSolver.h"
#include "board/PuzzleOperations.h"
#include "board/RandomFaces.h"
#include "mahjong-levels/Commands.h"
#include "mahjong-levels/LevelFiles.h"

namespace leveltool {

namespace {

constexpr std::uint64_t kDefaultDeals = 1000;
constexpr std::uint64_t kMaxDeals = 100'000'000;
constexpr std::uint64_t kDefaultBoards = 100;
// Overlap reports per file; a systematic slip (every tile one column apart) would otherwise
// bury the other problems.
constexpr int kMaxOverlapLines = 10;

// The game places tiles by float offsets from the pattern's origin; above this many cells two
// neighbouring rows or columns round to the same place.
constexpr std::int64_t kMaxPlaceableSpan = std::int64_t{1} << 24;

void CheckUsage(std::ostream& out) {
    out << "Usage: mahjong-levels check PATH... [--deals N] [--seed S] [--progress]\n"
           "                             [--solve [--boards N]]\n"
           "\n"
           "Loads each level file (a folder stands for its *.xml files in name order) and\n"
           "reports its name, mode, tiles per type, layers, the value entries its tile sets\n"
           "give against the ordinary pairs of its layout, and the outcome of N deals.\n"
           "Then one line per problem, naming the file.\n"
           "\n"
           "  --deals N   deal attempts per level (default 1000; 0 skips dealing)\n"
           "  --seed S    seed of the deals, for a reproducible report (default: random,\n"
           "              printed in the report)\n"
           "  --progress  show the progress of the deals on stderr even when it is not a\n"
           "              terminal (on a terminal it is always shown)\n"
           "  --solve     also give N boards of the layout uniformly random faces (not the\n"
           "              generator's deals, which can always be cleared) and report the\n"
           "              share the exact solver can clear, cannot clear, or gave up on\n"
           "  --boards N  random boards per level for --solve (default 100)\n"
           "\n"
           "Exit status: 0 every file is sound, 1 a problem was found, 2 bad usage.\n";
}

struct DealFigures {
    std::uint64_t succeeded = 0;
    std::uint64_t stuck = 0;
    std::uint64_t failed = 0;
    // Of the failed, those the generator refused outright; refusal is its reason for the first.
    std::uint64_t refused = 0;
    std::string refusal;
};

// One line on stderr that counts the deals of a level, rewritten a few times a second and
// erased when the level is done, so that a long check shows it is alive.
class DealProgress {
  public:
    DealProgress(std::ostream* err, std::string label, std::uint64_t total)
        : err_(err), label_(std::move(label)), total_(total) {}
    DealProgress(const DealProgress&) = delete;
    DealProgress& operator=(const DealProgress&) = delete;
    ~DealProgress() { Erase(); }

    // Counts something else from here on ("deal", "board").
    void Restart(std::string noun, std::uint64_t total) {
        Erase();
        noun_ = std::move(noun);
        total_ = total;
    }

    // Before the report goes on: the report's lines share the terminal with this one.
    void Erase() {
        if (err_ != nullptr && shown_ > 0) {
            *err_ << "\r" << std::string(shown_, ' ') << "\r" << std::flush;
        }
        shown_ = 0;
    }

    void Show(std::uint64_t done) {
        if (err_ == nullptr) return;
        const auto now = std::chrono::steady_clock::now();
        if (shown_ > 0 && now < next_) return;
        next_ = now + std::chrono::milliseconds(200);
        const std::string line = label_ + ": " + noun_ + " " + std::to_string(done + 1) + " of " +
                                 std::to_string(total_);
        // Blanks over the rest of a longer line before it.
        *err_ << "\r" << line << std::string(shown_ > line.size() ? shown_ - line.size() : 0, ' ')
              << std::flush;
        shown_ = std::max(shown_, line.size());
    }

  private:
    std::ostream* err_;
    std::string label_;
    std::string noun_ = "deal";
    std::uint64_t total_;
    std::size_t shown_ = 0;
    std::chrono::steady_clock::time_point next_{};
};

// Every deal starts from a fresh copy, as the game deals a fresh copy of the loaded level.
DealFigures TryDeals(const PuzzleLevel& level, std::uint64_t deals, std::uint32_t seed,
                     DealProgress& progress) {
    PuzzleOperations::SeedRandom(seed);
    engine::Random::Seed(seed);
    DealFigures figures;
    for (std::uint64_t i = 0; i < deals; ++i) {
        progress.Show(i);
        PuzzleLevel copy = PuzzleOperations::CopyLevel(level);
        const DealOutcome deal = DealLevel(copy);
        figures.stuck += deal.stuck;
        if (deal.solution) {
            ++figures.succeeded;
        } else {
            ++figures.failed;
        }
        if (!deal.refusal.empty()) {
            ++figures.refused;
            if (figures.refusal.empty()) figures.refusal = deal.refusal;
        }
    }
    progress.Erase();
    return figures;
}

struct SolveFigures {
    std::uint64_t cleared = 0;
    std::uint64_t lost = 0;
    std::uint64_t unknown = 0;
    bool noFaces = false;  // the tile sets give too few faces for the layout
};

// Random face assignments, not the generator's deals: how often a board of this layout can be
// cleared when its faces fall as they may.
SolveFigures TrySolves(const PuzzleLevel& level, std::uint64_t boards, std::uint32_t seed,
                       DealProgress& progress) {
    progress.Restart("board", boards);
    std::mt19937 rng(seed);
    SolveFigures figures;
    for (std::uint64_t i = 0; i < boards; ++i) {
        progress.Show(i);
        PuzzleLevel board = PuzzleOperations::CopyLevel(level);
        if (!DealRandomFaces(board, rng)) {
            figures.noFaces = true;
            break;
        }
        switch (ExactSolver::Solve(board).verdict) {
            case SolveVerdict::Solvable:
                ++figures.cleared;
                break;
            case SolveVerdict::Unsolvable:
                ++figures.lost;
                break;
            case SolveVerdict::Unknown:
                ++figures.unknown;
                break;
        }
    }
    progress.Erase();
    return figures;
}

std::string Percent(std::uint64_t part, std::uint64_t whole) {
    char text[32];
    std::snprintf(
        text, sizeof text, "%.1f%%",
        whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole));
    return text;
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

// The extents of the pattern: rows minRow..Rows-1 and columns minColumn..Columns-1, where the
// file gives them (every shipped level does). A tile outside lies off the board the game lays
// out. Whatever the file gives, tiles spread wider than the game can place are a problem.
void ExtentProblems(const PuzzleLevel& level, std::vector<std::string>& problems) {
    const PuzzlePattern& p = level.pattern;
    const bool declared = p.Rows != 0 || p.Columns != 0;
    std::uint64_t outside = 0;
    const PuzzleTile* firstOutside = nullptr;
    const PuzzleTile* minRow = nullptr;
    const PuzzleTile* maxRow = nullptr;
    const PuzzleTile* minColumn = nullptr;
    const PuzzleTile* maxColumn = nullptr;
    for (const PuzzleLayer& layer : p.Layers) {
        for (const PuzzleTile& tile : layer.tiles) {
            // In 64 bits: a tile anchored at the largest 32-bit row still covers the row below.
            const std::int64_t row = tile.row, column = tile.column;
            if (declared &&
                (row < p.minRow || column < p.minColumn || row + 2 > std::int64_t{p.Rows} ||
                 column + 2 > std::int64_t{p.Columns})) {
                if (outside++ == 0) firstOutside = &tile;
            }
            if (minRow == nullptr || tile.row < minRow->row) minRow = &tile;
            if (maxRow == nullptr || tile.row > maxRow->row) maxRow = &tile;
            if (minColumn == nullptr || tile.column < minColumn->column) minColumn = &tile;
            if (maxColumn == nullptr || tile.column > maxColumn->column) maxColumn = &tile;
        }
    }
    if (outside > 0) {
        problems.push_back(std::to_string(outside) + " tile" + (outside == 1 ? "" : "s") +
                           " outside the declared pattern (rows " + std::to_string(p.minRow) +
                           ".." + std::to_string(std::int64_t{p.Rows} - 1) + ", columns " +
                           std::to_string(p.minColumn) + ".." +
                           std::to_string(std::int64_t{p.Columns} - 1) + "), the first at " +
                           Position(*firstOutside));
    }
    auto spread = [&problems](const char* what, const PuzzleTile* low, const PuzzleTile* high,
                              std::int64_t from, std::int64_t to) {
        if (to - from <= kMaxPlaceableSpan) return;
        problems.push_back("tiles at " + Position(*low) + " and " + Position(*high) + " are " +
                           std::to_string(to - from) + " " + what +
                           " apart, more than the game can place (" +
                           std::to_string(kMaxPlaceableSpan) + ")");
    };
    // Tiles off the declared pattern are the slip to mend; how far apart they lie follows.
    if (minRow != nullptr && outside == 0) {
        spread("rows", minRow, maxRow, minRow->row, maxRow->row);
        spread("columns", minColumn, maxColumn, minColumn->column, maxColumn->column);
    }
}

struct GroupTiles {
    int unlocking = 0;
    int locked = 0;
};

// Checks one loaded level; writes its report to out and returns its problems.
std::vector<std::string> CheckLevel(const PuzzleLevel& level, std::uint64_t deals,
                                    std::uint64_t boards, std::uint32_t seed, std::ostream& out,
                                    DealProgress& progress) {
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

    if (paired + count(TileType::FIND) == 0) {
        problems.push_back(
            "the layout has no tile to remove: the level would be won as soon as "
            "it starts");
    }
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
    ExtentProblems(level, problems);
    OverlapProblems(level, problems);

    if (deals > 0) {
        const DealFigures f = TryDeals(level, deals, seed, progress);
        out << "  deals: " << deals << " tried, " << f.succeeded << " succeeded, " << f.stuck
            << " stuck, " << f.failed << " failed\n";
        if (f.refused > 0) {
            problems.push_back(std::to_string(f.refused) + " of " + std::to_string(deals) +
                               " deals refused: " + f.refusal);
        }
        if (f.failed > f.refused) {
            problems.push_back(std::to_string(f.failed - f.refused) + " of " +
                               std::to_string(deals) +
                               " deals failed (the generator gave up after its attempts)");
        }
        if (f.stuck > 0) {
            problems.push_back(std::to_string(f.stuck) + " of " + std::to_string(deals) +
                               " deal simulations got stuck (some tiles keep their file "
                               "values)");
        }
    }
    if (boards > 0) {
        const SolveFigures f = TrySolves(level, boards, seed, progress);
        if (f.noFaces) {
            out << "  random faces: none, the tile sets give too few faces\n";
        } else {
            out << "  random faces: " << boards << " board" << (boards == 1 ? "" : "s") << ", "
                << Percent(f.cleared, boards) << " can be cleared, " << Percent(f.lost, boards)
                << " cannot, " << Percent(f.unknown, boards) << " unknown\n";
        }
    }
    return problems;
}

}  // namespace

int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ParsedArgs parsed;
    std::string error;
    if (!ParseArgs(args, {"--deals", "--seed", "--boards"}, parsed, error,
                   {"--progress", "--solve"})) {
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
    const bool solve = parsed.flags.count("--solve") != 0;
    if (!solve && parsed.options.count("--boards") != 0) {
        err << "mahjong-levels check: --boards goes with --solve\n";
        CheckUsage(err);
        return 2;
    }
    const auto boards = CountOption(parsed, "--boards", kDefaultBoards, kMaxDeals, "check", err);
    if (!boards) return 2;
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
    // Only a terminal shows progress: in a log or a pipe the rewritten line would be noise.
    const bool showProgress = parsed.flags.count("--progress") != 0 ||
                              (&err == &std::cerr && ::isatty(STDERR_FILENO) == 1);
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
        {
            DealProgress progress(showProgress ? &err : nullptr, file.display, *deals);
            problems = CheckLevel(*level, *deals, solve ? *boards : 0, seed, out, progress);
        }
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
