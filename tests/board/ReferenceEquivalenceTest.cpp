// The production board algorithms use an index (neighbour counters over a grid) and scan tricks.
// This file holds a straightforward reference that follows the rules word by word on plain
// level copies, and checks on many random layouts and seeds that both give the same free lists,
// the same moves, the same solutions, the same dealt faces, the same log lines and the same
// random draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

#include "base/PlatformLog.h"
#include "base/Random.h"
#include "board/BoardTestUtil.h"
#include "board/PuzzleOperations.h"

namespace {

namespace ref {

using Int = std::int64_t;

// The covering layer is the next one up that holds tiles (a burnt middle layer stays, empty).
bool IsSomethingOver(const PuzzleLevel& level, Int r, Int c, std::int32_t layerID) {
    // Stays null when no layer above holds tiles. A layerID of -1 starts the search at layer 0,
    // and one past the top skips the loop, so the random probes outside the level need no special
    // case.
    const PuzzleLayer* above = nullptr;
    for (std::int32_t l = layerID + 1; l < level.LayersCount() && above == nullptr; ++l) {
        if (!level.GetLayer(l)->tiles.empty()) above = level.GetLayer(l);
    }
    if (above == nullptr) return false;
    for (const PuzzleTile& u : above->tiles) {
        // Coordinates are widened to 64 bits by the parameters, so r + 1 and c - 1 cannot overflow
        // even for tiles at the ends of the 32-bit range. A tile is 2 units wide and high, which
        // is why a distance of up to 1 means an overlap.
        if (r - 1 <= u.row && u.row <= r + 1 && c - 1 <= u.column && u.column <= c + 1) {
            return true;
        }
    }
    return false;
}

// Works on a position alone and ignores the type of the tile there. A layer that does not exist
// has no neighbours, so then the cover test decides by itself.
bool PositionFree(const PuzzleLevel& level, Int r, Int c, std::int32_t layerID) {
    bool left = false, right = false;
    if (const PuzzleLayer* layer = level.GetLayer(layerID)) {
        for (const PuzzleTile& u : layer->tiles) {
            // Skips by position, not by identity. A detached copy therefore gets the same answer
            // as the record, and a second tile stacked on the same anchor does not block the
            // first.
            if (u.row == r && u.column == c) continue;
            const bool rowNear = r - 1 <= u.row && u.row <= r + 1;
            // The two column ranges share c itself, so a tile in the same column one row away
            // closes both sides. For a position at row 2, column 2, a tile at row 3, column 0
            // closes the left and one at row 1, column 4 the right.
            if (rowNear && c - 2 <= u.column && u.column <= c) left = true;
            if (rowNear && c <= u.column && u.column <= c + 2) right = true;
        }
    }
    if (left && right) return false;
    return !IsSomethingOver(level, r, c, layerID);
}

// Uses the layer number stored in the tile rather than the layer that holds it. The two differ in
// some random layouts, and the production code has to follow the stored number as well.
bool IsFree(const PuzzleLevel& level, const PuzzleTile& tile) {
    if (tile.type == TileType::LOCKED || tile.type == TileType::IMMOBILE) return false;
    return PositionFree(level, tile.row, tile.column, tile.layer);
}

bool SomethingUnder(const PuzzleLevel& level, Int r, Int c, std::int32_t& layerID) {
    // From the top layer down, so the first overlap found is on the highest layer that has one.
    // The layer number is set to -1 when there is none.
    for (std::int32_t l = level.LayersCount() - 1; l >= 0; --l) {
        for (const PuzzleTile& u : level.GetLayer(l)->tiles) {
            if (r - 1 <= u.row && u.row <= r + 1 && c - 1 <= u.column && u.column <= c + 1) {
                layerID = l;
                return true;
            }
        }
    }
    layerID = -1;
    return false;
}

// The order, bottom layer first and list order within a layer, is part of the contract. Randomize
// permutes places in this list, so another order would turn the same draws into another deal, and
// the move searches read the list from its end.
std::vector<PuzzleTile> FreeTiles(const PuzzleLevel& level) {
    std::vector<PuzzleTile> free;
    for (const PuzzleLayer& layer : level.pattern.Layers) {
        for (const PuzzleTile& tile : layer.tiles) {
            if (IsFree(level, tile)) free.push_back(tile);
        }
    }
    return free;
}

// Returns the first tile at the position, or null when the layer or the tile is missing. The
// pointer leads into the level's own list, so the deal can write faces through it.
PuzzleTile* TileAt(PuzzleLevel& level, std::int32_t row, std::int32_t column,
                   std::int32_t layerID) {
    PuzzleLayer* layer = level.GetLayer(layerID);
    if (layer == nullptr) return nullptr;
    for (PuzzleTile& tile : layer->tiles) {
        if (tile.column == column && tile.row == row) return &tile;
    }
    return nullptr;
}

// First match only; an emptied layer goes only together with every empty layer above it.
void Remove(PuzzleLevel& level, std::int32_t row, std::int32_t column, std::int32_t layerID) {
    PuzzleLayer* layer = level.GetLayer(layerID);
    if (layer == nullptr) return;
    for (std::size_t k = 0; k < layer->tiles.size(); ++k) {
        if (layer->tiles[k].column == column && layer->tiles[k].row == row) {
            // Erasing shifts the later tiles down by one. The function returns before the loop
            // could go on with an outdated index.
            layer->tiles.erase(layer->tiles.begin() + static_cast<std::ptrdiff_t>(k));
            if (layer->tiles.empty()) {
                // Runs only after this removal has emptied its layer, and stops at the first layer
                // from the top that holds tiles. Emptying layer 1 under a filled layer 2 therefore
                // drops nothing, while emptying layer 2 later drops both.
                while (level.LayersCount() > 0 && level.pattern.Layers.back().tiles.empty()) {
                    level.pattern.Layers.pop_back();
                }
            }
            return;
        }
    }
}

void Unlock(PuzzleLevel& level, std::int32_t group) {
    for (PuzzleLayer& layer : level.pattern.Layers) {
        for (PuzzleTile& tile : layer.tiles) {
            // Other types of the same group are left alone, so the UNLOCKING tiles that triggered
            // the change stay what they are until they are removed.
            if (tile.type == TileType::LOCKED && tile.lockGroup == group) {
                tile.type = TileType::STANDARD;
            }
        }
    }
}

// IMMOBILE tiles are left out because they never become free; with them in the count a deal could
// not reach zero. LOCKED tiles are counted, so a board is finished only after they have been
// unlocked and removed.
std::int32_t Count(const PuzzleLevel& level) {
    std::int32_t n = 0;
    for (const PuzzleLayer& layer : level.pattern.Layers) {
        for (const PuzzleTile& tile : layer.tiles)
            n += tile.type != TileType::IMMOBILE;
    }
    return n;
}

// Two UNLOCKING tiles of one group match whatever their faces show. In other combinations a
// LOCKED, UNLOCKING or FIND tile rules the pair out, even with equal faces. IMMOBILE is not
// tested, since the callers pass tiles from the free list, which holds none.
bool Pair(const PuzzleTile& a, const PuzzleTile& b) {
    if (a.type == TileType::UNLOCKING && b.type == TileType::UNLOCKING &&
        a.lockGroup == b.lockGroup) {
        return true;
    }
    for (const PuzzleTile* t : {&a, &b}) {
        if (t->type == TileType::LOCKED || t->type == TileType::UNLOCKING ||
            t->type == TileType::FIND) {
            return false;
        }
    }
    // Seasons match each other whatever their number, and so do flowers: S1 goes with S3. The
    // empty check comes first so that a tile without a face is not read as either kind. Two empty
    // faces still match through the plain comparison.
    auto starts = [](const std::string& v, char c) { return !v.empty() && v[0] == c; };
    return a.tileValue == b.tileValue || (starts(a.tileValue, 'S') && starts(b.tileValue, 'S')) ||
           (starts(a.tileValue, 'F') && starts(b.tileValue, 'F'));
}

// How an attempt whose lead is an UNLOCKING tile without a free partner goes on. Literal: the
// plain loop, which draws again and again; after many passes in a row without change the run
// is marked as one that would never end. Detect: the rule the production code uses.
enum class Stuck { Literal, Detect };

struct DealResult {
    // Empty when twenty attempts have failed, when the value list is too short, or when the run
    // was given up as endless.
    std::optional<Solution> solution;
    bool wouldLoopForever = false;
};

DealResult Generate(PuzzleLevel& level, bool useOldValues, Stuck stuck) {
    DealResult result;
    // Taken before the first attempt because building the list may draw random numbers: the
    // attempts share one list, and the order of draws is fixed. Both sources are production
    // functions, so this comparison does not test the value lists independently.
    const std::vector<std::string> values = useOldValues
                                                ? PuzzleOperations::GetCurrentValuesFromLevel(level)
                                                : PuzzleOperations::GenerateTileValues(level);
    // An attempt starts from a new copy, while the generator simply runs on, so a retry sees other
    // draws. Only attempts marked as failed are repeated; the other outcomes leave the function.
    for (int attempt = 1; attempt <= 20; ++attempt) {
        PuzzleLevel copy = level;
        std::int32_t remaining = Count(copy);
        Solution solution;
        bool failed = false;
        int idlePasses = 0;
        while (remaining >= 1) {
            std::vector<PuzzleTile> free = FreeTiles(copy);
            PuzzleOperations::Randomize(free);
            // Running out of free tiles does not set failed. The loop ends and the pairs found so
            // far are dealt, so the solution may cover just part of the board, and the tiles
            // outside it keep their faces.
            if (free.empty()) {
                engine::PlatformLog::Write("No more selectables, " + std::to_string(free.size()) +
                                           " count: " + std::to_string(remaining));
                break;
            }
            const PuzzleTile lead = free[0];
            if (lead.type == TileType::FIND) {
                solution.push_back(lead);
                Remove(copy, lead.row, lead.column, lead.layer);
                remaining -= 1;
            } else if (lead.type == TileType::UNLOCKING) {
                std::optional<PuzzleTile> partner;
                // Starts at 1 because the lead is at 0. The list has already been reordered, so
                // the first match is a random choice and needs no further draw.
                for (std::size_t k = 1; k < free.size(); ++k) {
                    if (free[k].type == TileType::UNLOCKING &&
                        free[k].lockGroup == lead.lockGroup) {
                        partner = free[k];
                        break;
                    }
                }
                if (!partner) {
                    if (stuck == Stuck::Literal) {
                        // The copy has not changed, so the next pass sees the same free tiles and
                        // merely draws a new order. A removal sets the counter back to 0; the
                        // 301st idle pass in a row gives up, before anything has been written to
                        // the level.
                        if (++idlePasses > 300) {
                            result.wouldLoopForever = true;
                            return result;
                        }
                        continue;
                    }
                    // Another pass helps if a different lead could come up: a tile of another
                    // type, which is removed or ends the attempt, or an UNLOCKING tile with its
                    // partner free. If neither exists, repeating the draw would change nothing for
                    // ever.
                    bool progress = false;
                    for (std::size_t i = 0; i < free.size(); ++i) {
                        if (free[i].type != TileType::UNLOCKING) progress = true;
                        for (std::size_t j = 0; j < free.size(); ++j) {
                            // The test i != j keeps a tile from counting as its own partner.
                            if (i != j && free[i].type == TileType::UNLOCKING &&
                                free[j].type == TileType::UNLOCKING &&
                                free[i].lockGroup == free[j].lockGroup) {
                                progress = true;
                            }
                        }
                    }
                    if (!progress) {
                        failed = true;
                        break;
                    }
                    continue;
                }
                solution.push_back(lead);
                solution.push_back(*partner);
                // Tiles of this group turn STANDARD in the working copy, so they can show up in
                // the next free list. The level itself keeps its LOCKED types.
                Unlock(copy, lead.lockGroup);
                Remove(copy, lead.row, lead.column, lead.layer);
                Remove(copy, partner->row, partner->column, partner->layer);
                remaining -= 2;
            } else {
                std::vector<int> indices(free.size());
                for (std::size_t k = 0; k < indices.size(); ++k)
                    indices[k] = static_cast<int>(k);
                // The free list is already in random order, but this second reordering uses up
                // draws of its own. Leaving it out would shift the generator and break the
                // comparison of its final state.
                PuzzleOperations::Randomize(indices);
                int chosen = -1;
                for (const int k : indices) {
                    const TileType t = free[static_cast<std::size_t>(k)].type;
                    // Index 0 is the lead itself. Faces play no part in the choice, because they
                    // are dealt after the whole removal order is known. LOCKED and IMMOBILE tiles
                    // need no test here, as the free list contains none.
                    if (k != 0 && t != TileType::FIND && t != TileType::UNLOCKING) {
                        chosen = k;
                        break;
                    }
                }
                if (chosen < 0) {
                    // A single ordinary tile without a partner, such as one STANDARD tile next to
                    // FIND tiles, ends the attempt even if further removals would have freed a
                    // partner.
                    failed = true;
                    break;
                }
                const PuzzleTile partner = free[static_cast<std::size_t>(chosen)];
                solution.push_back(lead);
                solution.push_back(partner);
                Remove(copy, lead.row, lead.column, lead.layer);
                Remove(copy, partner.row, partner.column, partner.layer);
                remaining -= 2;
            }
            idlePasses = 0;
        }
        if (failed) continue;

        std::size_t needed = 0;
        // A FIND tile takes one entry in the solution and other moves take two. For a FIND tile,
        // an ordinary pair and an UNLOCKING pair, e runs 0, 1, 3, 5 and needed ends at 1.
        for (std::size_t e = 0; e < solution.size();) {
            if (solution[e].type == TileType::FIND) {
                e += 1;
                continue;
            }
            if (solution[e].type != TileType::UNLOCKING) ++needed;
            e += 2;
        }
        // Checked before a face is written, so the level stays untouched. The remaining attempts
        // are not used.
        if (needed > values.size()) {
            engine::PlatformLog::Write(
                "Not enough tile values for the deal: " + std::to_string(needed) +
                " pairs need a value, the value " + "list holds " + std::to_string(values.size()));
            return result;
        }
        std::vector<std::int32_t> flowers, seasons;
        for (const auto& [set, count] : level.tileSets) {
            if (set != TileSet::FLOWERS) continue;
            for (int c = 0; c < count; ++c)
                flowers.insert(flowers.end(), {1, 2, 3, 4});
        }
        // Flowers are reordered before seasons in both versions. Swapping the two would consume
        // the draws in another order and give other numbers.
        PuzzleOperations::Randomize(flowers);
        for (const auto& [set, count] : level.tileSets) {
            if (set != TileSet::SEASONS) continue;
            for (int c = 0; c < count; ++c)
                seasons.insert(seasons.end(), {1, 2, 3, 4});
        }
        PuzzleOperations::Randomize(seasons);
        auto draw = [](PuzzleTile* tile, const std::string& letter, std::vector<int>& pool) {
            // A pool that runs dry starts over with 1 to 4 in plain order and without another
            // Randomize, so refilling costs no draw.
            if (pool.empty()) pool = {1, 2, 3, 4};
            // The upper bound is exclusive: with four numbers left, p is 0 to 3 and can be used
            // directly as an index. These draws come from the platform generator, not from the
            // board generator that Randomize uses.
            const int p = engine::Random::Range(0, static_cast<int>(pool.size()));
            // Comes after the draw on purpose. A tile that cannot be found, for instance because
            // its stored layer number does not fit, still costs a draw but leaves its number in
            // the pool.
            if (tile == nullptr) return;
            tile->tileValue = letter + std::to_string(pool[static_cast<std::size_t>(p)]);
            pool.erase(pool.begin() + p);
        };
        std::size_t v = 0;
        // The second walk writes into the caller's level, since the working copy has lost the
        // removed tiles. The entries in the solution keep the faces from before the deal.
        for (std::size_t e = 0; e < solution.size();) {
            const PuzzleTile& entry = solution[e];
            if (entry.type == TileType::FIND) {
                if (PuzzleTile* t = TileAt(level, entry.row, entry.column, entry.layer)) {
                    t->tileValue = "Z";
                }
                e += 1;
                continue;
            }
            if (entry.type == TileType::UNLOCKING) {
                // The pair keeps its faces and uses up no value, which is why v stays where it is;
                // needed above leaves these pairs out too.
                e += 2;
                continue;
            }
            const std::string value = values[v];
            for (std::size_t k = e; k < e + 2; ++k) {
                PuzzleTile* t =
                    TileAt(level, solution[k].row, solution[k].column, solution[k].layer);
                // Both tiles of a flower or season pair draw a number of their own, so one value F
                // can become F2 and F4. Such tiles still match, because Pair looks at the first
                // letter alone.
                if (value[0] == 'F') {
                    draw(t, "F", flowers);
                } else if (value[0] == 'S') {
                    draw(t, "S", seasons);
                } else if (t != nullptr) {
                    t->tileValue = value;
                }
            }
            ++v;
            e += 2;
        }
        result.solution = solution;
        return result;
    }
    return result;
}

std::optional<Solution> Simple(const PuzzleLevel& level) {
    const PuzzleLevel copy = level;
    const std::vector<PuzzleTile> free = FreeTiles(copy);
    const int n = static_cast<int>(free.size());
    // Goes through the list from the end, so tiles on upper layers are tried first. The production
    // search must return this very move, not just some valid one.
    for (int i = n - 1; i >= 0; --i) {
        const PuzzleTile& a = free[static_cast<std::size_t>(i)];
        if (a.type == TileType::FIND) return Solution{a};
        for (int j = n - 1; j >= 0; --j) {
            const PuzzleTile& b = free[static_cast<std::size_t>(j)];
            // A FIND tile is taken on its own and is no partner for another tile.
            if (j == i || b.type == TileType::FIND) continue;
            if (Pair(a, b)) return Solution{a, b};
        }
    }
    return std::nullopt;
}

// Plays the board to its end with the first move found and never takes a move back. An empty
// result therefore means that this line of play got stuck, not that the board has no solution.
std::optional<Solution> Greedy(const PuzzleLevel& level) {
    PuzzleLevel copy = level;
    std::int32_t remaining = Count(copy);
    Solution removal;
    bool found = true;
    while (found) {
        found = false;
        // Tested before the free list is built, so a board with nothing left to take returns a
        // solution without logging. For a board without countable tiles that solution is empty but
        // present.
        if (remaining < 1) return removal;
        const std::vector<PuzzleTile> free = FreeTiles(copy);
        if (free.empty()) {
            engine::PlatformLog::Write("No selectables found! Tiles count: " +
                                       std::to_string(Count(copy)));
            break;
        }
        const int n = static_cast<int>(free.size());
        for (int i = n - 1; i >= 0 && !found; --i) {
            const PuzzleTile a = free[static_cast<std::size_t>(i)];
            if (a.type == TileType::FIND) {
                removal.push_back(a);
                Remove(copy, a.row, a.column, a.layer);
                remaining -= 1;
                found = true;
                break;
            }
            int best = -1;
            for (int j = n - 1; j >= 0; --j) {
                if (j == i || !Pair(a, free[static_cast<std::size_t>(j)])) continue;
                // Prefers the partner on the highest layer. Since j counts down, >= lets a later
                // find on the same layer win: with candidates at index 5 and 3 on layer 1 and
                // index 2 on layer 0, the choice goes from 5 to 3 and stays there.
                if (best < 0 || free[static_cast<std::size_t>(j)].layer >=
                                    free[static_cast<std::size_t>(best)].layer) {
                    best = j;
                }
            }
            // This tile has no partner, so the next lower one gets its turn. If none has one,
            // found stays false and the search ends without a log line.
            if (best < 0) continue;
            const PuzzleTile b = free[static_cast<std::size_t>(best)];
            removal.push_back(a);
            removal.push_back(b);
            // Needed before the next free list is built, since the tiles of the group may hold the
            // moves that follow. Testing one tile suffices: an UNLOCKING tile pairs with nothing
            // but another of its group.
            if (a.type == TileType::UNLOCKING) Unlock(copy, a.lockGroup);
            Remove(copy, a.row, a.column, a.layer);
            Remove(copy, b.row, b.column, b.layer);
            remaining -= 2;
            found = true;
        }
    }
    return std::nullopt;
}

}  // namespace ref

// ---------------------------------------------------------------------------------------------
// Random layouts

class LayoutMaker {
  public:
    // Has a generator of its own, so making layouts and picking probes does not disturb the two
    // generators whose states are compared.
    explicit LayoutMaker(std::uint32_t seed) : gen_(seed) {}

    // Gives 0 to n - 1. n must be above zero because of the remainder, so callers check that a
    // list is not empty before they pick from it.
    int Below(int n) { return static_cast<int>(gen_() % static_cast<std::uint32_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }

    PuzzleLevel Make(int variant) {
        PuzzleLevel level;
        const int layers = 1 + Below(5);
        // Collects the tiles of the layers so far, including the one being filled, as bases for
        // stacking.
        std::vector<PuzzleTile> placed;
        for (int l = 0; l < layers; ++l) {
            // A new level already has layer 0, so only the higher ones are added.
            if (l > 0) level.AddLayer();
            // Now and then a layer in the middle was burnt away and is left empty.
            if (l > 0 && l + 1 < layers && Chance(8)) continue;
            // The upper layers get fewer tiles: up to 39 on layer 0, then up to 25, 13, 9 and 7.
            // Zero is possible, so layers can also be empty without having been skipped.
            const int count = Below(l == 0 ? 40 : 24 / l + 2);
            for (int k = 0; k < count; ++k) {
                int row, column;
                if (l > 0 && !placed.empty() && Chance(70)) {
                    // Stack on or next to a tile below, to make covers and half offsets.
                    const PuzzleTile& base =
                        placed[static_cast<std::size_t>(Below(static_cast<int>(placed.size())))];
                    // Moves by -1, 0 or 1 in both directions. Coordinates can thus become
                    // negative, and two tiles can land on the same anchor; both are wanted inputs
                    // for the comparison.
                    row = base.row + Below(3) - 1;
                    column = base.column + Below(3) - 1;
                } else if (Chance(70)) {
                    // Even coordinates put tiles side by side, two units apart, so that sides are
                    // closed often. The branch below uses every position and produces half
                    // offsets.
                    row = 2 * Below(7);
                    column = 2 * Below(10);
                } else {
                    row = Below(14);
                    column = Below(20);
                }
                PuzzleTile tile(column, row, l, RandomValue(), RandomType(), 1 + Below(3));
                level.GetLayer(l)->addTile(tile);
                placed.push_back(tile);
            }
        }
        // UNLOCKING tiles mostly come in pairs of one group.
        std::vector<PuzzleTile*> unlocking;
        // The pointers lead into the tile lists and are valid until a tile is added. The extra
        // tile below can move the list of layer 0, so they must not be used after that point.
        for (PuzzleLayer& layer : level.pattern.Layers) {
            for (PuzzleTile& tile : layer.tiles) {
                if (tile.type == TileType::UNLOCKING) unlocking.push_back(&tile);
            }
        }
        // With five UNLOCKING tiles the pairs are 0, 1 and 2, 3, and the last tile stays alone.
        // The test k + 1 < size() also covers an empty list, where size() - 1 would wrap round.
        for (std::size_t k = 0; k + 1 < unlocking.size(); k += 2) {
            unlocking[k + 1]->lockGroup = unlocking[k]->lockGroup;
        }
        // A lone one (a deal that can get stuck on it) only in every fourth layout.
        if (unlocking.size() % 2 == 1 && variant % 4 != 3) {
            unlocking.back()->type = TileType::STANDARD;
        }
        if (variant % 9 == 7 && level.GetLayer(0)->tiles.size() > 0) {
            // An extent too large for the grid.
            level.GetLayer(0)->addTile(
                PuzzleTile(50000000, -40000000, 0, "B1", TileType::STANDARD, 0));
        }
        if (variant % 9 == 8 && level.GetLayer(0)->tiles.size() > 1) {
            // A tile whose layer number disagrees with its layer.
            level.GetLayer(0)->tiles[1].layer = Below(3) + 1;
        }
        const TileSet sets[] = {TileSet::BAMBOO, TileSet::COINS,   TileSet::CHARACTERS,
                                TileSet::WINDS,  TileSet::SEASONS, TileSet::DRAGONS,
                                TileSet::FLOWERS};
        for (const TileSet set : sets) {
            // Many sets are missing or have a count of 0, so short value lists turn up as well and
            // the branch that reports too few values is compared too.
            if (Chance(45)) level.tileSets.emplace_back(set, Below(3));
        }
        return level;
    }

  private:
    std::string RandomValue() {
        static const char* const kValues[] = {"B1", "B2", "C1", "C7", "S1", "S3",
                                              "F2", "F4", "W1", "D3", ""};
        // The bound has to equal the number of entries above. The list includes flowers and
        // seasons with different numbers, which match each other, and an empty face.
        return kValues[Below(11)];
    }
    TileType RandomType() {
        // The limits add up: 6 percent LOCKED, 6 UNLOCKING, 4 IMMOBILE, 4 FIND, 8 REVERSED and the
        // remaining 72 STANDARD.
        const int r = Below(100);
        if (r < 6) return TileType::LOCKED;
        if (r < 12) return TileType::UNLOCKING;
        if (r < 16) return TileType::IMMOBILE;
        if (r < 20) return TileType::FIND;
        if (r < 28) return TileType::REVERSED;
        return TileType::STANDARD;
    }

    std::mt19937 gen_;
};

// ---------------------------------------------------------------------------------------------
// Comparisons

void ExpectSameFreeAnswers(const PuzzleLevel& level, LayoutMaker& maker) {
    // The ASSERT macros return from this function alone, so the tests look at HasFatalFailure
    // afterwards to stop.
    for (const PuzzleLayer& layer : level.pattern.Layers) {
        for (const PuzzleTile& tile : layer.tiles) {
            const bool expected = ref::IsFree(level, tile);
            ASSERT_EQ(PuzzleOperations::IsSelectable(level, tile), expected)
                << "tile at layer " << tile.layer << " row " << tile.row << " column "
                << tile.column;
            // The copy is not part of the level's list, which checks that the answer depends on
            // the tile's fields and not on its address.
            const PuzzleTile detached = tile;
            ASSERT_EQ(PuzzleOperations::IsSelectable(level, detached), expected);
            ASSERT_EQ(PuzzleOperations::IsSelectable2(level, tile.row, tile.column, tile.layer),
                      ref::PositionFree(level, tile.row, tile.column, tile.layer));
        }
    }
    for (int k = 0; k < 10; ++k) {
        // Reaches past the usual area: rows -1 to 14, columns -1 to 20 and layers from -1 to one
        // above the top. These calls advance the maker, so changing their number changes what it
        // produces afterwards.
        const int row = maker.Below(16) - 1, column = maker.Below(22) - 1;
        const int layer = maker.Below(level.LayersCount() + 2) - 1;
        ASSERT_EQ(PuzzleOperations::IsSelectable2(level, row, column, layer),
                  ref::PositionFree(level, row, column, layer));
        ASSERT_EQ(PuzzleOperations::IsSomethingOver(level, row, column, layer),
                  ref::IsSomethingOver(level, row, column, layer));
        std::int32_t a = 0, b = 0;
        ASSERT_EQ(PuzzleOperations::IsSomethingUnder(level, row, column, a),
                  ref::SomethingUnder(level, row, column, b));
        ASSERT_EQ(a, b);
    }
}

void ExpectSameMoves(const PuzzleLevel& level) {
    std::optional<Solution> move;
    const bool found = PuzzleOperations::CheckIfSolvableSimple(level, move);
    const std::optional<Solution> expected = ref::Simple(level);
    ASSERT_EQ(found, expected.has_value());
    // Compares the moves even when nothing was found, so the out parameter has to be empty in that
    // case.
    ASSERT_EQ(move, expected);
}

void ExpectSameGreedy(const PuzzleLevel& level) {
    std::vector<std::string> expectedLog;
    std::optional<Solution> expected;
    {
        // The inner block ends this capture before the next one begins; the lines are copied out
        // first because the capture object does not outlive it.
        engine::ScopedLogCapture log;
        expected = ref::Greedy(level);
        expectedLog = log.Lines();
    }
    engine::ScopedLogCapture log;
    std::optional<Solution> removal;
    ASSERT_EQ(PuzzleOperations::CheckIfSolvable(level, removal), expected.has_value());
    ASSERT_EQ(removal, expected);
    ASSERT_EQ(log.Lines(), expectedLog);
}

struct DealComparison {
    // Stays false when the reference would have looped for ever. In that case the production code
    // was not run and the level is unchanged.
    bool compared = false;
    std::optional<Solution> solution;
};

// Deals the same level with the reference and with the production code from the same seeds.
// With Stuck::Literal a run that would loop for ever is not compared.
DealComparison ExpectSameDeal(PuzzleLevel& level, bool useOldValues, std::uint32_t seed,
                              ref::Stuck stuck) {
    DealComparison result;
    // Copied before either run, because both deals write faces into the level they receive.
    PuzzleLevel expectedLevel = level;
    boardtest::SeedAll(seed);
    ref::DealResult expected;
    std::vector<std::string> expectedLog;
    {
        engine::ScopedLogCapture log;
        expected = ref::Generate(expectedLevel, useOldValues, stuck);
        expectedLog = log.Lines();
    }
    // Leaves before the production code runs, since there is no finished result to hold it
    // against.
    if (expected.wouldLoopForever) return result;
    // Snapshots of both generators after the reference has run. Equal states at the end mean that
    // the production code drew equally often, even where a surplus draw would not show in the
    // faces.
    const std::mt19937 boardDraws = PuzzleOperations::rnd();
    const std::mt19937 platformDraws = engine::Random::Generator();

    // Seeds again so that the second run starts from the same states as the first.
    boardtest::SeedAll(seed);
    std::optional<Solution> solution;
    {
        engine::ScopedLogCapture log;
        solution = PuzzleOperations::GenerateSolvablePuzzle(level, useOldValues);
        EXPECT_EQ(log.Lines(), expectedLog);
    }
    // EXPECT rather than ASSERT, because the fatal macros need a function that returns void.
    EXPECT_EQ(solution, expected.solution);
    EXPECT_EQ(level, expectedLevel);
    EXPECT_TRUE(PuzzleOperations::rnd() == boardDraws) << "board draws differ";
    EXPECT_TRUE(engine::Random::Generator() == platformDraws) << "platform draws differ";
    result.compared = true;
    result.solution = std::move(solution);
    return result;
}

// Removes one move of a solution from the board, as play does.
void PlayMove(PuzzleLevel& level, const Solution& solution, std::size_t& e) {
    // Expects e to be at the start of a move: one entry for a FIND tile, otherwise two. It is
    // advanced to the start of the next one.
    const PuzzleTile a = solution[e];
    if (a.type == TileType::FIND) {
        PuzzleOperations::RemoveTileAtLocation(level, a.row, a.column, a.layer);
        e += 1;
        return;
    }
    const PuzzleTile b = solution[e + 1];
    if (a.type == TileType::UNLOCKING) {
        // The solution lists formerly LOCKED tiles as STANDARD, as they were unlocked in the
        // deal's working copy. The board in play still has them LOCKED and must be unlocked here
        // for its free lists to be right.
        PuzzleOperations::SetTileTypeForGroup(level, a.lockGroup, TileType::STANDARD);
    }
    PuzzleOperations::RemoveTileAtLocation(level, a.row, a.column, a.layer);
    PuzzleOperations::RemoveTileAtLocation(level, b.row, b.column, b.layer);
    e += 2;
}

TEST(ReferenceEquivalence, RandomLayoutsAndSeeds) {
    int literalCompared = 0, literalSkipped = 0, deals = 0;
    for (int layout = 0; layout < 1500; ++layout) {
        SCOPED_TRACE("layout " + std::to_string(layout));
        // A seed per layout makes a failing layout reproducible from the number in the trace.
        LayoutMaker maker(static_cast<std::uint32_t>(layout) * 7919u + 17u);
        PuzzleLevel level = maker.Make(layout);

        ExpectSameFreeAnswers(level, maker);
        ExpectSameMoves(level);
        ExpectSameGreedy(level);
        // A fatal failure in a helper ends the helper alone; without this line the loop would go
        // on through the remaining layouts.
        if (::testing::Test::HasFatalFailure()) return;

        for (std::uint32_t seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE("seed " + std::to_string(seed));
            // The plain loop, where it ends, must draw exactly as the production code.
            PuzzleLevel literal = level;
            // The literal and the detecting reference get the same seed, so where the plain loop
            // ends, the production code has to match both of them.
            const DealComparison plain =
                ExpectSameDeal(literal, false, seed + 100u * static_cast<std::uint32_t>(layout),
                               ref::Stuck::Literal);
            (plain.compared ? literalCompared : literalSkipped) += 1;

            // Starts again from the undealt level, because the run above has written faces into
            // its own copy.
            PuzzleLevel dealt = level;
            const DealComparison detect = ExpectSameDeal(
                dealt, false, seed + 100u * static_cast<std::uint32_t>(layout), ref::Stuck::Detect);
            if (!detect.solution) continue;
            ++deals;
            const Solution& solution = *detect.solution;

            // Play the dealt board move by move, comparing every free list and move; halfway,
            // compare the greedy check and a reshuffle of the board in play.
            PuzzleLevel board = dealt;
            std::size_t e = 0;
            bool reshuffled = false;
            while (e < solution.size()) {
                ExpectSameFreeAnswers(board, maker);
                ExpectSameMoves(board);
                // Moves advance e by one or two, so the exact middle can be stepped over: with ten
                // entries in pairs, e goes from 4 to 6 and the check fires at 6. The flag keeps it
                // to a single time per play.
                if (!reshuffled && e >= solution.size() / 2) {
                    reshuffled = true;
                    ExpectSameGreedy(board);
                    // The reshuffle gets a copy; new faces on the board itself would no longer fit
                    // the solution being played.
                    PuzzleLevel shuffled = board;
                    ExpectSameDeal(shuffled, true, seed * 31u, ref::Stuck::Detect);
                }
                if (::testing::Test::HasFatalFailure()) return;
                PlayMove(board, solution, e);
            }
            // The loop compares before a move, so the final board still needs its own check. It
            // may hold IMMOBILE tiles or tiles the deal could not reach.
            ExpectSameMoves(board);
        }
    }
    // Most plain runs end by themselves and were compared draw for draw.
    EXPECT_GT(literalCompared, 3 * literalSkipped);
    // Guards against a test that passes because hardly anything was compared: of at most 4500
    // deals, more than 1000 must have produced a solution.
    EXPECT_GT(deals, 1000);
}

// Boards in play after dragon breath: arbitrary tiles burnt, covered ones and whole layers
// included, then undone in reverse. The edits, the free lists, the move search and the reshuffle
// must agree with the reference at every step.
TEST(ReferenceEquivalence, BurntAndRestoredBoards) {
    for (int layout = 0; layout < 400; ++layout) {
        SCOPED_TRACE("layout " + std::to_string(layout));
        LayoutMaker maker(static_cast<std::uint32_t>(layout) * 104729u + 3u);
        PuzzleLevel level = maker.Make(layout % 7);  // layouts the index takes
        // level is edited by the production code and expected by the reference, with the same
        // removals in the same order.
        PuzzleLevel expected = level;
        const PuzzleLevel original = level;

        std::vector<PuzzleTile> burnt;
        const int burns = maker.Below(30);
        // The check on the layer count ends the loop once the board is gone, and also keeps Below
        // from getting 0. Picks that hit an empty layer use up a turn, so burns is an upper limit.
        for (int k = 0; k < burns && level.LayersCount() > 0; ++k) {
            const std::int32_t l = maker.Below(level.LayersCount());
            const auto& tiles = level.GetLayer(l)->tiles;
            if (tiles.empty()) continue;
            const PuzzleTile& picked =
                tiles[static_cast<std::size_t>(maker.Below(static_cast<int>(tiles.size())))];
            // What goes is the first tile at that anchor (layouts may stack two on one anchor).
            const PuzzleTile tile =
                *PuzzleOperations::GetTileDataAtLocation(level, picked.row, picked.column, l);
            PuzzleOperations::RemoveTileAtLocation(level, tile.row, tile.column, tile.layer);
            ref::Remove(expected, tile.row, tile.column, tile.layer);
            ASSERT_EQ(level, expected);
            // The saved tile is a copy, which matters because the record has been erased by now.
            // The order of this list is what lets the undo run backwards.
            burnt.push_back(tile);
            for (const PuzzleLayer& layer : level.pattern.Layers) {
                for (const PuzzleTile& t : layer.tiles) {
                    // A tile's layer number must equal the index of the layer that holds it.
                    // Dropping an emptied middle layer would shift the layers above and break this
                    // at once.
                    ASSERT_EQ(t.layer, &layer - level.pattern.Layers.data());
                }
            }
        }
        ExpectSameFreeAnswers(level, maker);
        ExpectSameMoves(level);
        ExpectSameGreedy(level);
        PuzzleLevel shuffled = level;
        ExpectSameDeal(shuffled, true, static_cast<std::uint32_t>(layout), ref::Stuck::Detect);

        for (std::size_t k = burnt.size(); k-- > 0;) {
            // Goes by the layer number stored in the tile, so layers that were dropped have to
            // come back, empty ones in between included.
            PuzzleOperations::AddTileAtLocation(level, burnt[k]);
            ExpectSameFreeAnswers(level, maker);
        }
        // Appending on undo may change the order inside a layer, never its contents.
        auto sortedLayer = [](const PuzzleLevel& l, std::int32_t id) {
            std::vector<PuzzleTile> tiles;
            // A missing layer yields an empty list. It thus equals an empty layer, which is needed
            // where the original had an empty layer on top that was trimmed and that no tile
            // brings back.
            if (const PuzzleLayer* layer = l.GetLayer(id)) tiles = layer->tiles;
            std::sort(tiles.begin(), tiles.end(), [](const PuzzleTile& x, const PuzzleTile& y) {
                return std::tie(x.row, x.column, x.tileValue, x.type, x.lockGroup) <
                       std::tie(y.row, y.column, y.tileValue, y.type, y.lockGroup);
            });
            return tiles;
        };
        // Runs to the larger of the two layer counts, so that tiles in a layer known to just one
        // of the levels cannot go unnoticed.
        for (std::int32_t l = 0; l < std::max(original.LayersCount(), level.LayersCount()); ++l) {
            ASSERT_EQ(sortedLayer(level, l), sortedLayer(original, l)) << "layer " << l;
        }
        if (::testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace
