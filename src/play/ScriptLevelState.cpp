/*
 * Flattens one snapshot of the open level into a script value. The manager is asked once, and
 * every field is then built from that copy. Board, undo list and next move share one text form for
 * a tile, and their lists keep the snapshot's order, so a reordering shows up as a difference.
 */
#include "play/ScriptLevelState.h"

#include <bit>
#include <string>

#include "play/GameManager.h"
#include "play/SavedLevel.h"
#include "play/ScriptSupport.h"

namespace {

using V = ScriptValue;

// Row 3, column 4, layer 1, type 0, lock group 2 and value "X" give "3,4,1 0 2 X".
V Tile(const PuzzleTile& t) {
    return V::Text(std::to_string(t.row) + "," + std::to_string(t.column) + "," +
                   std::to_string(t.layer) + " " + std::to_string(static_cast<int>(t.type)) + " " +
                   std::to_string(t.lockGroup) + " " + t.tileValue);
}

}  // namespace

ScriptValue LevelStateValue(const GameManager& gm) {
    const SavedLevel s = gm.CaptureLevelState();
    std::vector<V> board, undo, move, scissors, points;
    for (const PuzzleTile& t : s.board)
        board.push_back(Tile(t));
    for (const SavedLevel::UndoEntry& e : s.undo) {
        V entry = Tile(e.tile);
        if (e.burned) entry.text += " burned";
        undo.push_back(std::move(entry));
    }
    for (const PuzzleTile& t : s.solution)
        move.push_back(Tile(t));
    for (std::int32_t id : s.scissors)
        scissors.push_back(V::Number(id));
    for (float p : s.scoreOverSession)
        points.push_back(V::Number(p));
    std::vector<std::pair<std::string, V>> tools;
    // The index ties name to count, so script::kToolNames must keep the order of
    // SavedLevel::tools.
    for (int id = 0; id < script::kToolCount; ++id)
        tools.emplace_back(script::kToolNames[id],
                           V::Number(s.tools[static_cast<std::size_t>(id)]));
    // The score bonus fields, luckLeft and the fingerprint are left out, so a difference there
    // does not show. clockBits is exact: 1.0f gives "1065353216".
    return V::Object({
        {"level", V::Number(s.levelID)},
        {"seed", V::Number(s.dealSeed)},
        {"score", V::Number(s.score)},
        {"points", V::List(std::move(points))},
        {"remaining", V::Number(s.remainingTiles)},
        {"elapsed", V::Number(s.timeFromStart)},
        {"clockBits", V::Text(std::to_string(std::bit_cast<std::uint32_t>(s.timeFromStart)))},
        {"tools", V::Object(std::move(tools))},
        {"board", V::List(std::move(board))},
        {"undo", V::List(std::move(undo))},
        {"move", V::List(std::move(move))},
        {"scissors", V::List(std::move(scissors))},
    });
}
