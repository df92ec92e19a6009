// Playing whole orders of moves: the dealt removal order by taps or keys, an order the solver
// finds for the board as it stands, and free play as a player who knows no deal.

#include <algorithm>

#include "board/ExactSolver.h"
#include "engine/SceneHarness.h"
#include "play/GameManager.h"
#include "play/NoMovesPanel.h"
#include "play/PuzzleTileView.h"
#include "play/ScriptRunner.h"
#include "play/ScriptSupport.h"

namespace {

// The arrow key whose press starts the shortest walk of the focus to `target`, as the board's
// own focus rule steps; nothing when no walk leads there.
std::optional<std::string> ArrowTowards(const GameManager& gm, const PuzzleTileView* target) {
    const std::vector<PuzzleTileView*> tiles = gm.FocusableTiles();
    std::vector<engine::Vector2> points;
    for (const PuzzleTileView* t : tiles)
        points.push_back(gm.FocusPoint(*t).value_or(engine::Vector2{}));
    const auto at = [&tiles](const PuzzleTileView* t) {
        return static_cast<std::size_t>(std::find(tiles.begin(), tiles.end(), t) - tiles.begin());
    };
    const std::size_t from = at(gm.FocusedTile()), to = at(target);
    if (from >= tiles.size() || to >= tiles.size()) return std::nullopt;
    static const std::pair<FocusDirection, const char*> kArrows[] = {
        {FocusDirection::Left, "left"},
        {FocusDirection::Right, "right"},
        {FocusDirection::Up, "up"},
        {FocusDirection::Down, "down"}};
    // Breadth first from the focus; each tile remembers the first key of the walk to it.
    std::vector<const char*> firstKey(tiles.size(), nullptr);
    std::vector<bool> seen(tiles.size(), false);
    std::vector<std::size_t> queue{from};
    seen[from] = true;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::size_t i = queue[head];
        for (const auto& [direction, name] : kArrows) {
            const std::optional<std::size_t> next = NextInDirection(points, points[i], direction);
            if (!next || seen[*next]) continue;
            seen[*next] = true;
            firstKey[*next] = i == from ? name : firstKey[i];
            if (*next == to) return std::string(firstKey[*next]);
            queue.push_back(*next);
        }
    }
    return std::nullopt;
}

}  // namespace

bool ScriptRunner::KeyTapTile(std::int32_t row, std::int32_t column, std::int32_t layer,
                              bool pairing, std::string& error) {
    PuzzleTileView* tile = RestingTile(row, column, layer, error);
    if (tile == nullptr) return false;
    GameManager* gm = Manager();
    // The first key only shows the focus.
    if (gm->FocusedTile() == nullptr && !Key("right", error)) return false;
    constexpr int kMaxPresses = 200;
    for (int presses = 0; gm->FocusedTile() != tile; ++presses) {
        std::optional<std::string> key =
            pairing ? std::optional<std::string>("tab") : ArrowTowards(*gm, tile);
        if (!key || presses >= kMaxPresses) {
            error = "the focus cannot be brought to the tile at " +
                    script::PlaceWords(row, column, layer) +
                    (pairing ? " with Tab" : " with the arrow keys");
            return false;
        }
        if (!Key(*key, error)) return false;
    }
    return Key("enter", error);
}

bool ScriptRunner::PlayMoves(std::optional<int> count, bool byKeys, std::string& error) {
    GameManager* gm = Manager();
    if (gm == nullptr || !gm->dealtSolution) {
        error = "no dealt board to play";
        return false;
    }
    if (playing_ != gm) {
        playing_ = gm;
        nextMove_ = 0;
    }
    return PlayOrder(gm, *gm->dealtSolution, nextMove_, count, byKeys, error);
}

bool ScriptRunner::PlayOrder(GameManager* gm, const Solution& order, std::size_t& next,
                             std::optional<int> count, bool byKeys, std::string& error) {
    auto ended = [gm] { return script::Ended(*gm); };
    if (next >= order.size() && !ended()) {
        error = "the removal order is played through, yet the board is still in play";
        return false;
    }
    for (int played = 0; next < order.size() && (!count || played < *count); ++played) {
        if (!harness_.StepUntil([gm, &ended] { return gm->AcceptsTaps() || ended(); },
                                kReadySeconds)) {
            error = "the board never took taps again after " + std::to_string(next) +
                    " tiles of the order" +
                    (gm->noMoves != nullptr && gm->noMoves->onScreen() ? " (no moves left)" : "");
            return false;
        }
        if (ended()) break;
        const PuzzleTile& a = order[next];
        const bool single = a.type == TileType::FIND;
        if (!single && next + 1 >= order.size()) {
            error = "the removal order ends in half a pair";
            return false;
        }
        auto take = [&](const PuzzleTile& t, bool pairing) {
            return byKeys ? KeyTapTile(t.row, t.column, t.layer, pairing, error)
                          : TapTile(t.row, t.column, t.layer, error);
        };
        if (!take(a, false)) return false;
        if (!single && !take(order[next + 1], true)) return false;
        // A taken move locks the board or leaves nothing selected; a tap that met another tile
        // leaves a selection, and the rest of the order would fail in silence.
        if (gm->previousHitTile != nullptr && !gm->PAIR_MOVING && !gm->INPUT_LOCK) {
            error = "the board did not take move " + std::to_string(next) +
                    " of the order (tile at " + script::PlaceWords(a.row, a.column, a.layer) + ")";
            return false;
        }
        next += single ? 1 : 2;
    }
    return true;
}

bool ScriptRunner::OnPlayMoves(const Line& line, std::string& error) {
    return PlayMoves(line.Whole(1), false, error);
}

bool ScriptRunner::OnPlaySolution(const Line&, std::string& error) {
    return PlayMoves(std::nullopt, false, error);
}

bool ScriptRunner::OnKeyMoves(const Line& line, std::string& error) {
    return PlayMoves(line.Whole(1), true, error);
}

bool ScriptRunner::OnKeySolution(const Line&, std::string& error) {
    return PlayMoves(std::nullopt, true, error);
}

bool ScriptRunner::OnPlaySolved(const Line&, std::string& error) {
    GameManager* gm = ManagerFor(error, "no board to play");
    if (gm == nullptr) return false;
    if (!harness_.StepUntil([gm] { return gm->AcceptsTaps() && !gm->PAIR_MOVING; },
                            kReadySeconds)) {
        error = "the board never took taps";
        return false;
    }
    SolveLimits limits;
    limits.maxNodes = 2'000'000;
    const SolveResult solved = ExactSolver::Solve(gm->currentLevel, limits);
    if (solved.verdict != SolveVerdict::Solvable) {
        error = solved.verdict == SolveVerdict::Unsolvable
                    ? "the board as it stands cannot be won"
                    : "no winning order found for the board as it stands";
        return false;
    }
    std::size_t next = 0;
    return PlayOrder(gm, solved.order, next, std::nullopt, false, error);
}

bool ScriptRunner::OnPlayFree(const Line& line, std::string& error) {
    GameManager* gm = ManagerFor(error, "no board to play");
    if (gm == nullptr) return false;
    const int count = line.Whole(1);
    // The pair the board offers now, as its own completion check finds it.
    auto nextPair = [gm](std::optional<Solution>& next) {
        next.reset();
        return PuzzleOperations::CheckIfSolvableSimple(gm->currentLevel, next) && next &&
               next->size() >= 2;
    };
    for (int played = 0; played < count; ++played) {
        std::optional<Solution> next;
        if (!nextPair(next)) break;
        if (!harness_.StepUntil(
                [gm] { return (gm->AcceptsTaps() && !gm->PAIR_MOVING) || script::Ended(*gm); },
                kReadySeconds)) {
            error = "the board never took taps again after " + std::to_string(played) + " pairs";
            return false;
        }
        if (script::Ended(*gm)) break;
        // Looked for again once the last removal has settled: an unlocking pair stays on the
        // board model for seconds after its tiles have left the board.
        if (!nextPair(next)) break;
        PuzzleTile a = (*next)[0], b = (*next)[1];
        // A tile left selected by an earlier line that stopped half way would take a tap on it
        // as a deselection: one of the pair needs only the other tap, any other is tapped off.
        const PuzzleTileView* held = gm->previousHitTile;
        if (held != nullptr && script::SamePlace(held->tileData, b)) std::swap(a, b);
        const bool aHeld = held != nullptr && script::SamePlace(held->tileData, a);
        if (held != nullptr && !aHeld) {
            const PuzzleTile& h = held->tileData;
            if (!TapTile(h.row, h.column, h.layer, error)) return false;
        }
        if (!aHeld && !TapTile(a.row, a.column, a.layer, error)) return false;
        if (!TapTile(b.row, b.column, b.layer, error)) return false;
        // A player who looks for the next pair lets this one land and score first.
        harness_.StepSeconds(script::kPairSeconds);
    }
    return true;
}
