#include "mahjong-levels/SimulatedPlayer.h"

#include <vector>

#include "board/PuzzleOperations.h"

namespace leveltool {

namespace {

struct Move {
    std::size_t a = 0;
    std::size_t b = 0;  // == a for a single FIND tile
};

std::vector<PuzzleTile> FreeTiles(const PuzzleLevel& level) {
    std::vector<PuzzleTile> free;
    for (const auto& layer : level.pattern.Layers) {
        for (const auto& t : layer.tiles) {
            if (PuzzleOperations::IsSelectable(level, t)) free.push_back(t);
        }
    }
    return free;
}

bool Finished(const PuzzleLevel& board) {
    if (board.gameModes == GameMode::FIND) return PuzzleOperations::CheckFindTiles(board);
    return PuzzleOperations::CountTiles(board) == 0;
}

// A deal that stopped early (no free tile while tiles remained) returns fewer entries than
// there are tiles to remove.
bool CoversBoard(const PuzzleLevel& board, const Solution& solution) {
    return static_cast<std::int32_t>(solution.size()) >= PuzzleOperations::CountTiles(board);
}

}  // namespace

double FlyInSeconds(const PuzzleLevel& level) {
    // Each tile waits up to 0.3 L + 0.3 s and flies up to 0.3 L + 0.6 s (L its layer); input
    // opens when the last tile of the top layer lands.
    const double top = level.LayersCount() > 0 ? level.LayersCount() - 1 : 0;
    return (0.3 * top + 0.3) + (0.3 * top + 0.6);
}

PlayResult PlayOnce(const PuzzleLevel& level, const PlayerModel& model, std::mt19937& rng) {
    PlayResult result;
    PuzzleLevel board = PuzzleOperations::CopyLevel(level);
    const auto deal = PuzzleOperations::GenerateSolvablePuzzle(board, false);
    if (!deal) {
        result.outcome = PlayOutcome::NoDeal;
        return result;
    }
    result.dealStuck = !CoversBoard(board, *deal);
    result.seconds = FlyInSeconds(level);
    // Players differ in speed: one factor per run, log-normal around 1.
    const double skill = std::lognormal_distribution<double>(0.0, model.skillSpread)(rng);

    while (!Finished(board)) {
        const auto free = FreeTiles(board);
        std::vector<Move> moves;
        std::size_t findTile = free.size();
        for (std::size_t i = 0; i < free.size(); ++i) {
            if (free[i].type == TileType::FIND) {
                if (findTile == free.size()) findTile = i;
                continue;
            }
            for (std::size_t j = i + 1; j < free.size(); ++j) {
                if (free[j].type != TileType::FIND &&
                    PuzzleOperations::FormPair(free[i], free[j])) {
                    moves.push_back({i, j});
                }
            }
        }
        if (findTile == free.size() && moves.empty()) {
            // A board whose remaining tiles admit no deal at all (say a tile left on the
            // only other one) cannot be shuffled back to life; a player would need undo.
            const auto redeal = result.shuffles < model.maxShuffles
                                    ? PuzzleOperations::GenerateSolvablePuzzle(board, true)
                                    : std::nullopt;
            if (!redeal) {
                result.outcome = PlayOutcome::DeadEnd;
                return result;
            }
            result.dealStuck = result.dealStuck || !CoversBoard(board, *redeal);
            ++result.shuffles;
            result.seconds += model.shuffleSeconds;
            continue;
        }
        // Spotting a pair is a search among the free tiles: its time is exponential with a
        // mean that grows with their number.
        const double meanThink = model.thinkPerFreeTile * static_cast<double>(free.size());
        const double think =
            meanThink > 0 ? std::exponential_distribution<double>(1.0 / meanThink)(rng) : 0.0;
        result.seconds += skill * (model.pace + think);
        ++result.moves;
        if (findTile != free.size()) {
            const PuzzleTile& t = free[findTile];
            PuzzleOperations::RemoveTileAtLocation(board, t.row, t.column, t.layer);
            continue;
        }
        const Move m = moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(rng)];
        const PuzzleTile& a = free[m.a];
        const PuzzleTile& b = free[m.b];
        for (const PuzzleTile* t : {&a, &b}) {
            if (t->type == TileType::REVERSED) result.seconds += skill * model.reversedSeconds;
        }
        // Remove the upper tile first: emptying a layer renumbers the layers above it.
        const PuzzleTile& first = a.layer >= b.layer ? a : b;
        const PuzzleTile& second = a.layer >= b.layer ? b : a;
        PuzzleOperations::RemoveTileAtLocation(board, first.row, first.column, first.layer);
        PuzzleOperations::RemoveTileAtLocation(board, second.row, second.column, second.layer);
        if (a.type == TileType::UNLOCKING) {
            PuzzleOperations::SetTileTypeForGroup(board, a.lockGroup, TileType::STANDARD);
            result.seconds += model.unlockSeconds;
        }
    }
    return result;
}

}  // namespace leveltool
