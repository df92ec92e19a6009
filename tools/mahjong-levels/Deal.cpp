// mahjong-levels deal: deals one level the way the game does and prints the board layer by
// layer, then the order in which the generator removed the pairs (a way to clear the board).
#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "base/Random.h"
#include "board/EnumNames.h"
#include "board/ExactSolver.h"
#include "board/PuzzleOperations.h"
#include "mahjong-levels/Commands.h"
#include "mahjong-levels/LevelFiles.h"

namespace leveltool {

namespace {

// A grid is drawn only up to this size; beyond it (a layout spread over huge row or column
// numbers) each layer is listed tile by tile instead, so no absurd grid is ever allocated.
constexpr std::int64_t kMaxGridRows = 400;
constexpr std::int64_t kMaxGridColumns = 200;

void DealUsage(std::ostream& out) {
    out << "Usage: mahjong-levels deal FILE [--seed S]\n"
           "\n"
           "Deals the level as the game does and prints the dealt board layer by layer (each\n"
           "tile's face at its top-left half-tile cell), then the solution order the deal\n"
           "was built from. Then it plays the game's next-move rule (the move the hint\n"
           "shows) from the dealt board and says after each move whether the board can\n"
           "still be cleared, as the exact solver finds: where a player who follows the\n"
           "hint gets stuck. The same seed gives the same deal.\n"
           "\n"
           "  --seed S    seed of the deal (default: random, printed)\n"
           "\n"
           "Exit status: 0 dealt, 1 the level cannot be loaded or fully dealt, 2 bad usage.\n";
}

// What the board shows for a tile: its face ("?" when it has none) with a mark for the
// special types; locked and unlocking tiles also name their lock group.
std::string Label(const PuzzleTile& tile) {
    std::string label = tile.tileValue.empty() ? "?" : tile.tileValue;
    // Faces are short; a long file value would make the grid unreadable.
    if (label.size() > 8) label = label.substr(0, 7) + "~";
    for (char& ch : label) {
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) ch = '?';
    }
    switch (tile.type) {
        case TileType::STANDARD:
            break;
        case TileType::REVERSED:
            label += "^";
            break;
        case TileType::LOCKED:
            label += "#" + std::to_string(tile.lockGroup);
            break;
        case TileType::UNLOCKING:
            label += "@" + std::to_string(tile.lockGroup);
            break;
        case TileType::IMMOBILE:
            label += "%";
            break;
        case TileType::FIND:
            label += "*";
            break;
    }
    return label;
}

struct Extent {
    std::int64_t minRow = 0, maxRow = -1, minColumn = 0, maxColumn = -1;
    bool empty() const { return maxRow < minRow; }
    // Cells covered, counting the second row and column of the last tiles.
    std::int64_t rows() const { return empty() ? 0 : maxRow - minRow + 2; }
    std::int64_t columns() const { return empty() ? 0 : maxColumn - minColumn + 2; }
};

Extent ExtentOf(const PuzzleLevel& level) {
    Extent e;
    bool any = false;
    for (const PuzzleLayer& layer : level.pattern.Layers) {
        for (const PuzzleTile& t : layer.tiles) {
            if (!any) {
                e = {t.row, t.row, t.column, t.column};
                any = true;
            }
            e.minRow = std::min<std::int64_t>(e.minRow, t.row);
            e.maxRow = std::max<std::int64_t>(e.maxRow, t.row);
            e.minColumn = std::min<std::int64_t>(e.minColumn, t.column);
            e.maxColumn = std::max<std::int64_t>(e.maxColumn, t.column);
        }
    }
    return e;
}

std::string PadRight(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string PadLeft(const std::string& text, std::size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// One layer as a grid of half-tile cells, all layers in the same frame so that they can be
// laid over each other: a tile's label in its anchor cell, ".." in its three other cells,
// "!!" where two tiles of the layer claim the same cell.
void PrintGrid(const PuzzleLayer& layer, const Extent& e, std::size_t cell, std::ostream& out) {
    const auto rows = static_cast<std::size_t>(e.rows());
    const auto columns = static_cast<std::size_t>(e.columns());
    std::vector<std::string> grid(rows * columns);
    for (const PuzzleTile& t : layer.tiles) {
        const auto r0 = static_cast<std::size_t>(t.row - e.minRow);
        const auto c0 = static_cast<std::size_t>(t.column - e.minColumn);
        for (std::size_t dr = 0; dr < 2; ++dr) {
            for (std::size_t dc = 0; dc < 2; ++dc) {
                std::string& slot = grid[(r0 + dr) * columns + c0 + dc];
                slot = slot.empty() ? (dr == 0 && dc == 0 ? Label(t) : "..") : "!!";
            }
        }
    }
    const std::size_t rowLabel =
        std::max(std::to_string(e.minRow).size(), std::to_string(e.maxRow + 1).size());
    std::string header(rowLabel + 1, ' ');
    for (std::size_t c = 0; c < columns; ++c) {
        // Left-aligned, like the labels, so that a number stands over its cell's anchor.
        header += PadRight(std::to_string(e.minColumn + static_cast<std::int64_t>(c)), cell);
    }
    while (!header.empty() && header.back() == ' ')
        header.pop_back();
    out << header << "\n";
    for (std::size_t r = 0; r < rows; ++r) {
        std::string line =
            PadLeft(std::to_string(e.minRow + static_cast<std::int64_t>(r)), rowLabel) + " ";
        for (std::size_t c = 0; c < columns; ++c) {
            const std::string& slot = grid[r * columns + c];
            line += PadRight(slot.empty() ? "." : slot, cell);
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out << line << "\n";
    }
}

void PrintList(const PuzzleLayer& layer, std::ostream& out) {
    for (const PuzzleTile& t : layer.tiles) {
        out << "  r" << t.row << " c" << t.column << "  " << Label(t) << "\n";
    }
}

void PrintBoard(const PuzzleLevel& level, std::ostream& out) {
    const Extent e = ExtentOf(level);
    std::size_t cell = 3;
    for (const PuzzleLayer& layer : level.pattern.Layers) {
        for (const PuzzleTile& t : layer.tiles)
            cell = std::max(cell, Label(t).size() + 1);
    }
    cell = std::max(
        {cell, std::to_string(e.minColumn).size() + 1, std::to_string(e.maxColumn + 1).size() + 1});
    const bool grid = e.rows() <= kMaxGridRows && e.columns() <= kMaxGridColumns;
    if (!grid) {
        out << "The layout spans rows " << e.minRow << ".." << e.maxRow + 1 << " and columns "
            << e.minColumn << ".." << e.maxColumn + 1
            << ", too large for a grid: tiles are listed by layer.\n";
    }
    for (std::int32_t l = 0; l < level.LayersCount(); ++l) {
        const PuzzleLayer& layer = *level.GetLayer(l);
        out << "\nLayer " << l << " (" << layer.tiles.size() << " tile"
            << (layer.tiles.size() == 1 ? "" : "s") << ")\n";
        if (layer.tiles.empty()) continue;
        if (grid) {
            PrintGrid(layer, e, cell, out);
        } else {
            PrintList(layer, out);
        }
    }
}

std::string MoveText(const PuzzleLevel& dealt, const PuzzleTile& entry) {
    // The solution holds the copy's records with their values from before the deal; the
    // dealt face is on the level's tile at the same place.
    const PuzzleTile* tile =
        PuzzleOperations::GetTileDataAtLocation(dealt, entry.row, entry.column, entry.layer);
    return Label(tile != nullptr ? *tile : entry) + " (r" + std::to_string(entry.row) + " c" +
           std::to_string(entry.column) + " L" + std::to_string(entry.layer) + ")";
}

void PrintSolution(const PuzzleLevel& dealt, const Solution& solution, std::ostream& out) {
    std::vector<std::string> moves;
    for (std::size_t i = 0; i < solution.size();) {
        const PuzzleTile& first = solution[i];
        if (first.type == TileType::FIND || i + 1 == solution.size()) {
            moves.push_back(MoveText(dealt, first));
            i += 1;
        } else {
            moves.push_back(MoveText(dealt, first) + " + " + MoveText(dealt, solution[i + 1]));
            i += 2;
        }
    }
    out << "\nSolution (" << moves.size() << " move" << (moves.size() == 1 ? "" : "s") << ")\n";
    for (std::size_t m = 0; m < moves.size(); ++m)
        out << m + 1 << ". " << moves[m] << "\n";
}

const char* Winnability(const PuzzleLevel& board) {
    switch (ExactSolver::Solve(board).verdict) {
        case SolveVerdict::Solvable:
            return "winnable";
        case SolveVerdict::Unsolvable:
            return "NOT winnable";
        case SolveVerdict::Unknown:
            break;
    }
    return "unknown (the solver gave up)";
}

// The game's next-move rule, played to the end: the move CheckIfSolvableSimple finds, again and
// again, with the solver's verdict after each.
void PrintGreedyPlay(const PuzzleLevel& dealt, std::ostream& out) {
    PuzzleLevel board = PuzzleOperations::CopyLevel(dealt);
    out << "\nThe next-move rule, move by move\n";
    out << "0. dealt board: " << Winnability(board) << "\n";
    std::size_t moves = 0;
    std::size_t firstLost = 0;
    auto won = [&] {
        return board.gameModes == GameMode::FIND ? PuzzleOperations::CheckFindTiles(board)
                                                 : PuzzleOperations::CountTiles(board) == 0;
    };
    std::optional<Solution> move;
    while (!won() && PuzzleOperations::CheckIfSolvableSimple(board, move)) {
        const Solution tiles = *move;
        std::string text = MoveText(board, tiles[0]);
        if (tiles.size() == 2) text += " + " + MoveText(board, tiles[1]);
        if (tiles.size() == 2 && tiles[0].type == TileType::UNLOCKING) {
            PuzzleOperations::SetTileTypeForGroup(board, tiles[0].lockGroup, TileType::STANDARD);
        }
        for (const PuzzleTile& t : tiles)
            PuzzleOperations::RemoveTileAtLocation(board, t.row, t.column, t.layer);
        ++moves;
        // A board that cannot be cleared stays so: taking tiles never brings a win back.
        const char* verdict = firstLost > 0 ? "NOT winnable" : Winnability(board);
        if (firstLost == 0 && verdict[0] == 'N') firstLost = moves;
        out << moves << ". " << text << ": " << verdict << "\n";
    }
    if (won()) {
        out << "The rule clears the board in " << moves << " move" << (moves == 1 ? "" : "s")
            << ".\n";
    } else {
        out << "The rule runs out of moves after " << moves << " move" << (moves == 1 ? "" : "s")
            << ".\n";
    }
    if (firstLost > 0) {
        out << "The board can no longer be cleared from move " << firstLost << " on.\n";
    }
}

}  // namespace

int RunDeal(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ParsedArgs parsed;
    std::string error;
    if (!ParseArgs(args, {"--seed"}, parsed, error)) {
        err << "mahjong-levels deal: " << error << "\n";
        DealUsage(err);
        return 2;
    }
    if (parsed.help) {
        DealUsage(out);
        return 0;
    }
    if (parsed.positional.size() != 1) {
        err << "mahjong-levels deal: name exactly one level file\n";
        DealUsage(err);
        return 2;
    }
    const auto seedOption =
        CountOption(parsed, "--seed", std::random_device{}(), UINT32_MAX, "deal", err);
    if (!seedOption) return 2;
    const auto seed = static_cast<std::uint32_t>(*seedOption);
    const LevelFile file{parsed.positional[0], parsed.positional[0]};
    std::string problem;
    auto level = LoadLevelFile(file, problem);
    if (!level) {
        err << problem << "\n";
        return problem.rfind("cannot read", 0) == 0 ? 2 : 1;
    }

    PuzzleOperations::SeedRandom(seed);
    engine::Random::Seed(seed);
    const auto [solution, stuck, refusal] = DealLevel(*level);

    std::size_t tiles = 0;
    for (const PuzzleLayer& layer : level->pattern.Layers)
        tiles += layer.tiles.size();
    out << file.display << ": \"" << level->levelName << "\", mode "
        << GameModeName(level->gameModes) << ", seed " << seed << "\n";
    out << tiles << " tile" << (tiles == 1 ? "" : "s") << " on " << level->LayersCount() << " layer"
        << (level->LayersCount() == 1 ? "" : "s") << "\n";
    out << "Each tile's face is at its top-left cell, '..' marks its other cells, '!!' a cell\n"
           "claimed twice. Marks: ^ reversed, #g locked (lock group g), @g unlocking,\n"
           "% immobile, * find; '?' a tile without a face.\n";
    PrintBoard(*level, out);

    int status = 0;
    if (!solution) {
        err << file.display << ": no deal: "
            << (refusal.empty() ? "every attempt of the generator failed"
                                : "the generator refused it: " + refusal)
            << "; the board above shows the file's values\n";
        status = 1;
    } else {
        PrintSolution(*level, *solution, out);
        PrintGreedyPlay(*level, out);
        if (stuck > 0) {
            err << file.display << ": the deal simulation got stuck; tiles it never reached "
                << "keep their file values and the solution does not clear the board\n";
            status = 1;
        }
    }
    return status;
}

}  // namespace leveltool
