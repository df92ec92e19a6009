#include "board/PuzzleOperations.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <numeric>

#include "base/PlatformLog.h"
#include "base/Random.h"
#include "board/BoardIndex.h"

namespace {

std::size_t At(std::int32_t i) {
    return static_cast<std::size_t>(i);
}

bool StartsWith(const std::string& value, char letter) {
    return !value.empty() && value.front() == letter;
}

// The neighbour tests of the free-tile rule. Offsets are taken in 64 bits so that extreme
// coordinates cannot wrap. Bit 0: U blocks T's left side (c-2 <= U.column <= c); bit 1: its right
// side (c <= U.column <= c+2); both only for |U.row - r| <= 1, never for a tile at T's own anchor.
inline unsigned SideBits(const PuzzleTile& u, std::int64_t row, std::int64_t column) {
    const std::int64_t dr = u.row - row;
    if (static_cast<std::uint64_t>(dr + 1) > 2) return 0;
    const std::int64_t dc = u.column - column;
    const unsigned left = static_cast<std::uint64_t>(dc + 2) <= 2;
    const unsigned right = static_cast<std::uint64_t>(dc) <= 2;
    return (dr | dc) == 0 ? 0 : left | (right << 1);
}

inline bool Overlaps(const PuzzleTile& u, std::int64_t row, std::int64_t column) {
    return (static_cast<std::uint64_t>(u.row - row + 1) <= 2) &
           (static_cast<std::uint64_t>(u.column - column + 1) <= 2);
}

inline bool RowNear(const PuzzleTile& u, std::int64_t row) {
    return static_cast<std::uint64_t>(u.row - row + 1) <= 2;
}

// Scans go in blocks of four tiles: a branch-free test per block (does any tile lie on a nearby
// row, or over the position) and the detailed work only inside blocks that pass it.
constexpr std::size_t kBlock = 4;

// True when the tiles of the layer block the position on both sides. The answer does not depend
// on the order of the scan. When the tile lives in this list (`start` is its index) its two list
// neighbours are tried first: in a layout stored row by row they are its side neighbours, so
// most blocked tiles are settled at once.
inline bool BlockedOnBothSides(const std::vector<PuzzleTile>& tiles, std::int64_t row,
                               std::int64_t column, std::size_t start) {
    const std::size_t n = tiles.size();
    const PuzzleTile* p = tiles.data();
    unsigned bits = 0;
    if (start < n) {
        if (start > 0) bits |= SideBits(p[start - 1], row, column);
        if (start + 1 < n) bits |= SideBits(p[start + 1], row, column);
        if (bits == 3) return true;
    }
    std::size_t k = 0;
    for (; k + kBlock <= n; k += kBlock) {
        bool any = false;
        for (std::size_t j = 0; j < kBlock; ++j)
            any |= RowNear(p[k + j], row);
        if (!any) continue;
        for (std::size_t j = 0; j < kBlock; ++j)
            bits |= SideBits(p[k + j], row, column);
        if (bits == 3) return true;
    }
    for (; k < n; ++k)
        bits |= SideBits(p[k], row, column);
    return bits == 3;
}

inline bool AnyOverlap(const std::vector<PuzzleTile>& tiles, std::int64_t row,
                       std::int64_t column) {
    const std::size_t n = tiles.size();
    const PuzzleTile* p = tiles.data();
    std::size_t k = 0;
    for (; k + kBlock <= n; k += kBlock) {
        bool any = false;
        for (std::size_t j = 0; j < kBlock; ++j)
            any |= Overlaps(p[k + j], row, column);
        if (any) return true;
    }
    for (; k < n; ++k) {
        if (Overlaps(p[k], row, column)) return true;
    }
    return false;
}

// The layer whose tiles can cover a tile of layer `layerID`: the next layer up that holds tiles.
// That is the layer directly above, except where a burn has emptied a layer in the middle of the
// stack (it stays, empty, to keep the numbering): the tiles above it still lie over the tiles
// under it. Nothing when no layer above holds a tile.
inline const std::vector<PuzzleTile>* CoveringLayer(const PuzzleLevel& level,
                                                    std::int32_t layerID) {
    const auto& layers = level.pattern.Layers;
    if (layerID < -1) return nullptr;
    for (std::size_t l = At(layerID + 1); l < layers.size(); ++l) {
        if (!layers[l].tiles.empty()) return &layers[l].tiles;
    }
    return nullptr;
}

inline bool PositionFree(const PuzzleLevel& level, std::int32_t row, std::int32_t column,
                         std::int32_t layerID, std::size_t start) {
    const auto& layers = level.pattern.Layers;
    const auto count = static_cast<std::int64_t>(layers.size());
    // A missing layer has no tiles to block the sides (layer numbers outside the list are a
    // caller error; answer without reading out of bounds).
    if (layerID >= 0 && layerID < count &&
        BlockedOnBothSides(layers[At(layerID)].tiles, row, column, start)) {
        return false;
    }
    const std::vector<PuzzleTile>* above = CoveringLayer(level, layerID);
    return above == nullptr || !AnyOverlap(*above, row, column);
}

void AppendFaces(std::vector<std::string>& list, char letter, int count) {
    for (int n = 1; n <= count; ++n)
        list.push_back(std::string(1, letter) + std::to_string(n));
}

// ---------------------------------------------------------------------------------------------
// The private copy used by the generator and the searches, in two interchangeable forms with the
// same answers: the indexed one for every ordinary layout, and the plain one (a CopyLevel copy
// edited through the public operations) for layouts the index does not take.

class IndexedBoard {
  public:
    using Handle = std::int32_t;

    explicit IndexedBoard(BoardIndex index) : index_(std::move(index)) {}

    void Reset() { index_.Reset(); }
    void CollectFree(std::vector<Handle>& out) const { index_.CollectFree(out); }
    TileType Type(Handle h) const { return index_.Type(h); }
    std::int32_t Group(Handle h) const { return index_.Group(h); }
    PuzzleTile Record(Handle h) const { return index_.Record(h); }
    void Remove(Handle h) {
        const PuzzleTile& s = index_.Source(h);
        index_.RemoveAt(s.layer, s.row, s.column);
    }
    void SetTypeForGroup(std::int32_t group, TileType type) { index_.SetTypeForGroup(group, type); }
    std::int32_t CountTiles() const { return index_.CountTiles(); }
    // The tile of the real level at the place of an entry: the first tile of that layer with the
    // entry's column and row, which is the first tile of the entry's grid cell.
    PuzzleTile* Target(PuzzleLevel& level, const PuzzleTile& /*entry*/, Handle h) const {
        const std::int32_t first = index_.FirstAtAnchor(h);
        return &level.pattern.Layers[At(index_.Layer(first))]
                    .tiles[At(index_.PositionInLayer(first))];
    }

  private:
    BoardIndex index_;
};

class PlainBoard {
  public:
    using Handle = PuzzleTile;

    explicit PlainBoard(const PuzzleLevel& source) : source_(source) {}

    void Reset() { copy_ = PuzzleOperations::CopyLevel(source_); }
    void CollectFree(std::vector<Handle>& out) const {
        for (const PuzzleLayer& layer : copy_.pattern.Layers) {
            for (const PuzzleTile& tile : layer.tiles) {
                if (PuzzleOperations::IsSelectable(copy_, tile)) out.push_back(tile);
            }
        }
    }
    TileType Type(const Handle& h) const { return h.type; }
    std::int32_t Group(const Handle& h) const { return h.lockGroup; }
    PuzzleTile Record(const Handle& h) const { return h; }
    void Remove(const Handle& h) {
        PuzzleOperations::RemoveTileAtLocation(copy_, h.row, h.column, h.layer);
    }
    void SetTypeForGroup(std::int32_t group, TileType type) {
        PuzzleOperations::SetTileTypeForGroup(copy_, group, type);
    }
    std::int32_t CountTiles() const { return PuzzleOperations::CountTiles(copy_); }
    PuzzleTile* Target(PuzzleLevel& level, const PuzzleTile& entry, const Handle&) const {
        return PuzzleOperations::GetTileDataAtLocation(level, entry.row, entry.column, entry.layer);
    }

  private:
    const PuzzleLevel& source_;
    PuzzleLevel copy_;
};

// Runs `body` with the indexed board when the layout suits it, otherwise with the plain one.
template <class Body>
auto WithBoard(const PuzzleLevel& level, Body&& body) {
    if (auto index = BoardIndex::Build(level)) {
        IndexedBoard board(std::move(*index));
        return body(board);
    }
    PlainBoard board(level);
    return body(board);
}

// ---------------------------------------------------------------------------------------------
// Deal generator.

constexpr int kMaxAttempts = 20;

template <class Board>
struct Attempt {
    Solution solution;
    std::vector<typename Board::Handle> handles;  // the tile behind each solution entry
};

// When the lead is an UNLOCKING tile without a free partner, the plain loop draws again from the
// same free list. That ends only if some free tile can make progress: a tile that is not
// UNLOCKING, or an UNLOCKING tile whose partner is free too. Without one the loop would never
// end, so the attempt is given up as failed. The test draws nothing, so every attempt that would
// end anyway runs exactly as before.
template <class Board>
bool NoLeadCanProgress(const Board& board, const std::vector<typename Board::Handle>& free) {
    for (std::size_t i = 0; i < free.size(); ++i) {
        if (board.Type(free[i]) != TileType::UNLOCKING) return false;
        for (std::size_t j = i + 1; j < free.size(); ++j) {
            if (board.Type(free[j]) == TileType::UNLOCKING &&
                board.Group(free[j]) == board.Group(free[i])) {
                return false;
            }
        }
    }
    return true;
}

// One simulation on a fresh private copy; true when it succeeded.
template <class Board>
bool RunAttempt(Board& board, Attempt<Board>& attempt, std::vector<typename Board::Handle>& free,
                std::vector<std::int32_t>& order) {
    using Handle = typename Board::Handle;
    board.Reset();
    attempt.solution.clear();
    attempt.handles.clear();
    std::int32_t remaining = board.CountTiles();
    auto append = [&](const Handle& h) {
        attempt.solution.push_back(board.Record(h));
        attempt.handles.push_back(h);
    };
    while (remaining >= 1) {
        free.clear();
        board.CollectFree(free);
        PuzzleOperations::Randomize(free);
        if (free.empty()) {
            engine::PlatformLog::Write("No more selectables, " + std::to_string(free.size()) +
                                       " count: " + std::to_string(remaining));
            return true;
        }
        const Handle lead = free[0];
        const TileType leadType = board.Type(lead);
        if (leadType == TileType::FIND) {
            append(lead);
            board.Remove(lead);
            remaining -= 1;
        } else if (leadType == TileType::UNLOCKING) {
            std::size_t partner = 0;
            for (std::size_t k = 1; k < free.size(); ++k) {
                if (board.Type(free[k]) == TileType::UNLOCKING &&
                    board.Group(free[k]) == board.Group(lead)) {
                    partner = k;
                    break;
                }
            }
            if (partner == 0) {
                if (NoLeadCanProgress(board, free)) return false;
                continue;
            }
            const Handle other = free[partner];
            append(lead);
            append(other);
            board.SetTypeForGroup(board.Group(lead), TileType::STANDARD);
            board.Remove(lead);
            board.Remove(other);
            remaining -= 2;
        } else {
            order.resize(free.size());
            std::iota(order.begin(), order.end(), 0);
            PuzzleOperations::Randomize(order);
            std::size_t partner = 0;
            for (const std::int32_t k : order) {
                const TileType type = board.Type(free[At(k)]);
                if (k != 0 && type != TileType::FIND && type != TileType::UNLOCKING) {
                    partner = At(k);
                    break;
                }
            }
            if (partner == 0) return false;
            const Handle other = free[partner];
            append(lead);
            append(other);
            board.Remove(lead);
            board.Remove(other);
            remaining -= 2;
        }
    }
    return true;
}

// Ordinary pairs of a solution: the entries that take one value list entry each.
std::size_t PairsNeedingValues(const Solution& solution) {
    std::size_t pairs = 0;
    for (std::size_t e = 0; e < solution.size();) {
        if (solution[e].type == TileType::FIND) {
            e += 1;
        } else if (solution[e].type == TileType::UNLOCKING) {
            e += 2;
        } else {
            ++pairs;
            e += 2;
        }
    }
    return pairs;
}

std::vector<std::int32_t> FacePool(const PuzzleLevel& level, TileSet suit) {
    std::vector<std::int32_t> pool;
    for (const auto& [set, count] : level.tileSets) {
        if (set != suit) continue;
        for (std::int32_t c = 0; c < count; ++c) {
            for (std::int32_t n = 1; n <= 4; ++n)
                pool.push_back(n);
        }
    }
    return PuzzleOperations::Randomize(pool);
}

// Gives the tile a numbered season or flower drawn from the pool. A board can hold more of them
// than the level's tile sets provide (a reshuffle of faces written in the level file); an empty
// pool is then filled again with 1 to 4 rather than read out of bounds.
void DrawFace(PuzzleTile* tile, char letter, std::vector<std::int32_t>& pool) {
    if (pool.empty()) pool = {1, 2, 3, 4};
    const std::int32_t p = engine::Random::Range(0, static_cast<std::int32_t>(pool.size()));
    if (tile == nullptr) return;  // no tile at that place: the drawn number stays in the pool
    tile->tileValue = std::string(1, letter) + std::to_string(pool[At(p)]);
    pool.erase(pool.begin() + p);
}

template <class Board>
void WriteValues(const Board& board, PuzzleLevel& level, const Attempt<Board>& attempt,
                 const std::vector<std::string>& values) {
    std::vector<std::int32_t> flowers = FacePool(level, TileSet::FLOWERS);
    std::vector<std::int32_t> seasons = FacePool(level, TileSet::SEASONS);
    const Solution& solution = attempt.solution;
    std::size_t v = 0;
    for (std::size_t e = 0; e < solution.size();) {
        const PuzzleTile& entry = solution[e];
        if (entry.type == TileType::FIND) {
            if (PuzzleTile* tile = board.Target(level, entry, attempt.handles[e])) {
                tile->tileValue = "Z";
            }
            e += 1;
            continue;
        }
        if (entry.type == TileType::UNLOCKING) {
            e += 2;
            continue;
        }
        const std::string& value = values[v];
        for (std::size_t k = e; k < e + 2 && k < solution.size(); ++k) {
            PuzzleTile* tile = board.Target(level, solution[k], attempt.handles[k]);
            if (StartsWith(value, 'F')) {
                DrawFace(tile, 'F', flowers);
            } else if (StartsWith(value, 'S')) {
                DrawFace(tile, 'S', seasons);
            } else if (tile != nullptr) {
                tile->tileValue = value;
            }
        }
        ++v;
        e += 2;
    }
}

template <class Board>
std::optional<Solution> GenerateOn(Board& board, PuzzleLevel& level,
                                   const std::vector<std::string>& values) {
    Attempt<Board> attempt;
    std::vector<typename Board::Handle> free;
    std::vector<std::int32_t> order;
    for (int attempts = 1; attempts <= kMaxAttempts; ++attempts) {
        if (!RunAttempt(board, attempt, free, order)) continue;
        // Too few values for the pairs dealt: refuse the deal instead of reading past the list,
        // and leave the level as it was.
        const std::size_t needed = PairsNeedingValues(attempt.solution);
        if (needed > values.size()) {
            engine::PlatformLog::Write(
                "Not enough tile values for the deal: " + std::to_string(needed) +
                " pairs need a value, the value " + "list holds " + std::to_string(values.size()));
            return std::nullopt;
        }
        WriteValues(board, level, attempt, values);
        return std::move(attempt.solution);
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Greedy whole-board check.

template <class Board>
bool GreedyClear(Board& board, Solution& removal) {
    using Handle = typename Board::Handle;
    board.Reset();
    std::int32_t remaining = board.CountTiles();
    std::vector<Handle> free;
    Solution records;  // the free tiles as they stand, for the pair rule
    bool found = true;
    while (found) {
        found = false;
        if (remaining < 1) return true;
        free.clear();
        board.CollectFree(free);
        if (free.empty()) {
            engine::PlatformLog::Write("No selectables found! Tiles count: " +
                                       std::to_string(board.CountTiles()));
            break;
        }
        const std::size_t n = free.size();
        records.clear();
        for (const Handle& h : free)
            records.push_back(board.Record(h));
        for (std::size_t i = n; i-- > 0 && !found;) {
            const Handle a = free[i];
            // A free FIND tile is a move of its own: it is taken alone when the scan meets it,
            // as the move search does. It counts as one remaining tile.
            if (board.Type(a) == TileType::FIND) {
                removal.push_back(records[i]);
                board.Remove(a);
                remaining -= 1;
                found = true;
                break;
            }
            std::size_t best = n;
            for (std::size_t j = n; j-- > 0;) {
                if (j == i || !PuzzleOperations::FormPair(records[i], records[j])) continue;
                // Highest layer wins; on equal layers the one met last in this downward scan.
                if (best == n || records[j].layer >= records[best].layer) best = j;
            }
            if (best == n) continue;
            const Handle b = free[best];
            removal.push_back(records[i]);
            removal.push_back(records[best]);
            if (board.Type(a) == TileType::UNLOCKING) {
                board.SetTypeForGroup(board.Group(a), TileType::STANDARD);
            }
            board.Remove(a);
            board.Remove(b);
            // Every counted tile, UNLOCKING ones included, must leave the board for a yes: an
            // UNLOCKING tile whose partner is gone can never be taken, and the answer is no.
            remaining -= 2;
            found = true;
        }
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Free-tile rule and queries.

bool PuzzleOperations::IsSelectable(const PuzzleLevel& level, const PuzzleTile& tile) {
    if (tile.type == TileType::LOCKED || tile.type == TileType::IMMOBILE) return false;
    std::size_t start = SIZE_MAX;
    if (const PuzzleLayer* layer = level.GetLayer(tile.layer)) {
        const PuzzleTile* first = layer->tiles.data();
        const PuzzleTile* last = first + layer->tiles.size();
        if (std::less_equal<>{}(first, &tile) && std::less<>{}(&tile, last)) {
            start = static_cast<std::size_t>(&tile - first);
        }
    }
    return PositionFree(level, tile.row, tile.column, tile.layer, start);
}

bool PuzzleOperations::IsSelectable2(const PuzzleLevel& level, std::int32_t row,
                                     std::int32_t column, std::int32_t layerID) {
    return PositionFree(level, row, column, layerID, SIZE_MAX);
}

bool PuzzleOperations::IsSomethingOver(const PuzzleLevel& level, std::int32_t row,
                                       std::int32_t column, std::int32_t layerID) {
    const std::vector<PuzzleTile>* above = CoveringLayer(level, layerID);
    return above != nullptr && AnyOverlap(*above, row, column);
}

bool PuzzleOperations::IsSomethingUnder(const PuzzleLevel& level, std::int32_t row,
                                        std::int32_t column, std::int32_t& layerID) {
    for (std::int32_t l = level.LayersCount() - 1; l >= 0; --l) {
        for (const PuzzleTile& u : level.pattern.Layers[At(l)].tiles) {
            if (Overlaps(u, row, column)) {
                layerID = l;
                return true;
            }
        }
    }
    layerID = -1;
    return false;
}

std::int32_t PuzzleOperations::CountTiles(const PuzzleLevel& level) {
    std::int32_t count = 0;
    for (const PuzzleLayer& layer : level.pattern.Layers) {
        for (const PuzzleTile& tile : layer.tiles) {
            if (tile.type != TileType::IMMOBILE) ++count;
        }
    }
    return count;
}

std::int32_t PuzzleOperations::CountFindTiles(const PuzzleLevel& level) {
    std::int32_t count = 0;
    for (const PuzzleLayer& layer : level.pattern.Layers) {
        for (const PuzzleTile& tile : layer.tiles) {
            if (tile.type == TileType::FIND) ++count;
        }
    }
    return count;
}

bool PuzzleOperations::CheckFindTiles(const PuzzleLevel& level) {
    for (const PuzzleLayer& layer : level.pattern.Layers) {
        for (const PuzzleTile& tile : layer.tiles) {
            if (tile.type == TileType::FIND) return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Edits.

PuzzleTile* PuzzleOperations::GetTileDataAtLocation(PuzzleLevel& level, std::int32_t row,
                                                    std::int32_t column, std::int32_t layerID) {
    PuzzleLayer* layer = level.GetLayer(layerID);
    if (layer == nullptr) return nullptr;
    for (PuzzleTile& tile : layer->tiles) {
        if (tile.column == column && tile.row == row) return &tile;
    }
    return nullptr;
}

const PuzzleTile* PuzzleOperations::GetTileDataAtLocation(const PuzzleLevel& level,
                                                          std::int32_t row, std::int32_t column,
                                                          std::int32_t layerID) {
    return GetTileDataAtLocation(const_cast<PuzzleLevel&>(level), row, column, layerID);
}

// Only the top of the stack shrinks. Dragon breath can empty a layer that still has layers above
// it; dropping that layer would shift the layers above down one index while their tiles keep
// their `layer`, and every later call with those numbers would address the wrong layer. So an
// emptied layer in the middle stays, as an empty layer (for the free-tile rule a layer with holes
// everywhere), and every tile's `layer` keeps equalling its index. When the top layer empties, it
// and every empty layer right below it go, so LayersCount follows the highest layer with tiles.
void PuzzleOperations::RemoveTileAtLocation(PuzzleLevel& level, std::int32_t row,
                                            std::int32_t column, std::int32_t layerID) {
    PuzzleLayer* layer = level.GetLayer(layerID);
    if (layer == nullptr) return;
    auto& tiles = layer->tiles;
    const auto it = std::find_if(tiles.begin(), tiles.end(), [&](const PuzzleTile& tile) {
        return tile.column == column && tile.row == row;
    });
    if (it == tiles.end()) return;
    tiles.erase(it);
    if (!tiles.empty()) return;
    auto& layers = level.pattern.Layers;
    while (!layers.empty() && layers.back().tiles.empty())
        layers.pop_back();
}

// Undo puts tiles back in reverse order of removal; a tile may belong several layers above the
// current top (when several top layers were emptied), so as many empty layers as needed are
// added to reach its layer.
void PuzzleOperations::AddTileAtLocation(PuzzleLevel& level, const PuzzleTile& pt) {
    if (pt.layer < 0) return;
    while (level.GetLayer(pt.layer) == nullptr)
        level.AddLayer();
    level.GetLayer(pt.layer)->addTile(pt);
}

void PuzzleOperations::SetTileTypeAtLocation(PuzzleLevel& level, std::int32_t row,
                                             std::int32_t column, std::int32_t layerID,
                                             TileType type) {
    if (PuzzleTile* tile = GetTileDataAtLocation(level, row, column, layerID)) tile->type = type;
}

void PuzzleOperations::SetTileTypeForGroup(PuzzleLevel& level, std::int32_t lockGroup,
                                           TileType type) {
    for (PuzzleLayer& layer : level.pattern.Layers) {
        for (PuzzleTile& tile : layer.tiles) {
            if (tile.type == TileType::LOCKED && tile.lockGroup == lockGroup) tile.type = type;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Values, copying and reordering.

std::vector<std::string> PuzzleOperations::GenerateTileValues(const PuzzleLevel& level) {
    std::vector<std::string> list;
    for (const auto& [suit, count] : level.tileSets) {
        for (std::int32_t c = 0; c < count; ++c) {
            switch (suit) {
                case TileSet::BAMBOO:
                    AppendFaces(list, 'B', 9);
                    break;
                case TileSet::COINS:
                    AppendFaces(list, 'C', 9);
                    break;
                case TileSet::CHARACTERS:
                    AppendFaces(list, 'H', 9);
                    break;
                case TileSet::WINDS:
                    AppendFaces(list, 'W', 4);
                    break;
                case TileSet::DRAGONS:
                    AppendFaces(list, 'D', 3);
                    break;
                case TileSet::SEASONS:
                    list.insert(list.end(), 2, "S");
                    break;
                case TileSet::FLOWERS:
                    list.insert(list.end(), 2, "F");
                    break;
            }
        }
    }
    return Randomize(list);
}

// Only the faces the generator deals are collected. IMMOBILE and UNLOCKING tiles keep their own
// values through every deal, so counting them too would hand their faces to ordinary pairs and
// push real faces off the end of the list: a reshuffle would change the faces on the board.
std::vector<std::string> PuzzleOperations::GetCurrentValuesFromLevel(const PuzzleLevel& level) {
    std::vector<std::pair<std::string, std::int32_t>> counts;  // in order of first occurrence
    for (const PuzzleLayer& layer : level.pattern.Layers) {
        for (const PuzzleTile& tile : layer.tiles) {
            if (tile.type == TileType::FIND || tile.type == TileType::IMMOBILE ||
                tile.type == TileType::UNLOCKING || tile.tileValue.empty()) {
                continue;
            }
            std::string value = tile.tileValue;
            if (StartsWith(value, 'S')) value = "S";
            if (StartsWith(value, 'F')) value = "F";
            auto it = std::find_if(counts.begin(), counts.end(),
                                   [&](const auto& entry) { return entry.first == value; });
            if (it == counts.end()) {
                counts.emplace_back(std::move(value), 1);
            } else {
                ++it->second;
            }
        }
    }
    std::vector<std::string> result;
    for (const auto& [value, count] : counts)
        result.insert(result.end(), At(count / 2), value);
    return result;
}

PuzzleLevel PuzzleOperations::CopyLevel(const PuzzleLevel& level) {
    // The records hold their layers, tiles and tile sets by value, so a copy shares nothing.
    return level;
}

std::int64_t PuzzleOperations::CurrentTimeMillis() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::int64_t unixMillis = duration_cast<milliseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Milliseconds from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
    constexpr std::int64_t kEpochOffsetMillis = 62135596800000;
    return unixMillis + std::int64_t{local.tm_gmtoff} * 1000 + kEpochOffsetMillis;
}

std::mt19937& PuzzleOperations::rnd() {
    static std::mt19937 generator(static_cast<std::uint32_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    return generator;
}

void PuzzleOperations::SeedRandom(std::uint32_t seed) {
    rnd().seed(seed);
}

std::int32_t PuzzleOperations::RandomInt(std::int32_t minInclusive, std::int32_t maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    const std::uint64_t span =
        static_cast<std::uint64_t>(std::int64_t{maxInclusive} - std::int64_t{minInclusive}) + 1;
    std::mt19937& gen = rnd();
    std::uint64_t offset = 0;
    if (span > UINT32_MAX) {
        offset = static_cast<std::uint32_t>(gen());
    } else {
        // Multiply-and-shift with rejection (no division in the common case): uniform, and
        // defined only by the 32-bit outputs of mt19937, so the same on every platform.
        const auto s = static_cast<std::uint32_t>(span);
        std::uint64_t product = std::uint64_t{static_cast<std::uint32_t>(gen())} * s;
        auto low = static_cast<std::uint32_t>(product);
        if (low < s) {
            const std::uint32_t threshold = (0u - s) % s;
            while (low < threshold) {
                product = std::uint64_t{static_cast<std::uint32_t>(gen())} * s;
                low = static_cast<std::uint32_t>(product);
            }
        }
        offset = product >> 32;
    }
    return static_cast<std::int32_t>(std::int64_t{minInclusive} +
                                     static_cast<std::int64_t>(offset));
}

// ---------------------------------------------------------------------------------------------
// Deal generator and move search.

std::optional<Solution> PuzzleOperations::GenerateSolvablePuzzle(PuzzleLevel& level,
                                                                 bool useOldValues) {
    const std::vector<std::string> values =
        useOldValues ? GetCurrentValuesFromLevel(level) : GenerateTileValues(level);
    return WithBoard(level, [&](auto& board) { return GenerateOn(board, level, values); });
}

bool PuzzleOperations::CheckIfSolvableSimple(const PuzzleLevel& level,
                                             std::optional<Solution>& solution) {
    // The search only reads the board, so it runs on the level itself: a private copy would give
    // the same free list.
    std::vector<const PuzzleTile*> free;
    for (const PuzzleLayer& layer : level.pattern.Layers) {
        for (const PuzzleTile& tile : layer.tiles) {
            if (IsSelectable(level, tile)) free.push_back(&tile);
        }
    }
    for (std::size_t i = free.size(); i-- > 0;) {
        const PuzzleTile& a = *free[i];
        if (a.type == TileType::FIND) {
            solution = Solution{a};
            return true;
        }
        for (std::size_t j = free.size(); j-- > 0;) {
            if (j == i || free[j]->type == TileType::FIND) continue;
            if (FormPair(a, *free[j])) {
                solution = Solution{a, *free[j]};
                return true;
            }
        }
    }
    solution.reset();
    return false;
}

bool PuzzleOperations::CheckIfSolvable(const PuzzleLevel& level,
                                       std::optional<Solution>& solution) {
    Solution removal;
    const bool cleared = WithBoard(level, [&](auto& board) { return GreedyClear(board, removal); });
    if (cleared) {
        solution = std::move(removal);
    } else {
        solution.reset();
    }
    return cleared;
}

std::pair<float, float> PuzzleOperations::GetRealPuzzleDimensions(const PuzzleLevel& level) {
    bool any = false;
    std::int64_t minRow = 0, maxRow = 0, minColumn = 0, maxColumn = 0;
    for (const PuzzleLayer& layer : level.pattern.Layers) {
        for (const PuzzleTile& tile : layer.tiles) {
            if (!any) {
                minRow = maxRow = tile.row;
                minColumn = maxColumn = tile.column;
                any = true;
            }
            minRow = std::min<std::int64_t>(minRow, tile.row);
            maxRow = std::max<std::int64_t>(maxRow, tile.row);
            minColumn = std::min<std::int64_t>(minColumn, tile.column);
            maxColumn = std::max<std::int64_t>(maxColumn, tile.column);
        }
    }
    return {static_cast<float>(maxColumn - minColumn + 2), static_cast<float>(maxRow - minRow + 2)};
}

bool PuzzleOperations::FormPair(const PuzzleTile& a, const PuzzleTile& b) {
    // A FIND tile is a move on its own and never part of a pair.
    if (a.type == TileType::FIND || b.type == TileType::FIND) return false;
    if (a.type == TileType::UNLOCKING || b.type == TileType::UNLOCKING) {
        return a.type == b.type && a.lockGroup == b.lockGroup;
    }
    if (a.type == TileType::LOCKED || b.type == TileType::LOCKED) return false;
    return a.tileValue == b.tileValue ||
           (StartsWith(a.tileValue, 'S') && StartsWith(b.tileValue, 'S')) ||
           (StartsWith(a.tileValue, 'F') && StartsWith(b.tileValue, 'F'));
}
