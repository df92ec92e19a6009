#include "board/ExactSolver.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Word = std::uint64_t;

std::size_t At(std::int32_t i) {
    return static_cast<std::size_t>(i);
}

bool TestBit(const Word* bits, std::int32_t i) {
    return ((bits[At(i) >> 6] >> (i & 63)) & 1u) != 0;
}

void SetBit(Word* bits, std::int32_t i) {
    bits[At(i) >> 6] |= Word{1} << (i & 63);
}

void ClearBit(Word* bits, std::int32_t i) {
    bits[At(i) >> 6] &= ~(Word{1} << (i & 63));
}

std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// The ordering relations cost n * n bits; above this many tiles the search goes without them.
constexpr std::int32_t kMaxOrderedTiles = 4096;
// A face group is checked for a possible pairing only up to this many tiles (8 tiles: 105
// pairings).
constexpr std::int32_t kMaxMatchedGroup = 8;
constexpr std::uint64_t kCancelStride = 256;
// Nodes of the shortest run: many short runs in different orders beat a few long ones on boards
// where an early choice goes wrong (boards proven lost stay known from run to run).
constexpr std::uint64_t kRunUnitNodes = 100;

// A tile's blockers as the free-tile rule counts them, one byte each: tiles at its left side,
// at its right side, tiles lying over it, and whether it is held by a lock or never moves. One
// word per tile, so that a neighbour's going is one subtraction and the relaxed check copies the
// whole board in one go. No count comes near a byte's limit (a tile has at most six side
// neighbours and nine over it), so the bytes never carry into each other.
constexpr std::uint32_t kLeft = 1, kRight = 1u << 8, kOver = 1u << 16;
constexpr std::uint32_t kSides = 0xFFFFu;
constexpr std::uint32_t kLockedBit = 1u << 24, kImmobileBit = 2u << 24;

struct Cell {
    std::uint32_t bits = 0;

    bool Free() const {
        return (bits >> 16) == 0 && ((bits & 0xFFu) == 0 || (bits & 0xFF00u) == 0);
    }
};

// What removing a tile does to one neighbour: the blockers it stops being, in Cell's bytes.
struct Effect {
    std::int32_t target = 0;
    std::uint32_t kinds = 0;
};

// Boards proven lost, keyed by the set of tiles still there (which also tells which lock groups
// are open). The full set is compared, so a hash collision never prunes a winnable board.
class LostBoards {
  public:
    explicit LostBoards(std::size_t words) : words_(words) { Grow(1024); }

    bool Contains(const Word* key, std::uint64_t hash) const {
        for (std::size_t s = hash & mask_;; s = (s + 1) & mask_) {
            const std::uint32_t slot = slots_[s];
            if (slot == kEmpty) return false;
            if (hashes_[slot] == hash && std::equal(key, key + words_, &keys_[slot * words_])) {
                return true;
            }
        }
    }

    void Insert(const Word* key, std::uint64_t hash) {
        if ((hashes_.size() + 1) * 2 > slots_.size()) Grow(slots_.size() * 2);
        const auto slot = static_cast<std::uint32_t>(hashes_.size());
        hashes_.push_back(hash);
        keys_.insert(keys_.end(), key, key + words_);
        Place(slot);
    }

  private:
    static constexpr std::uint32_t kEmpty = UINT32_MAX;

    void Grow(std::size_t size) {
        slots_.assign(size, kEmpty);
        mask_ = size - 1;
        for (std::uint32_t k = 0; k < hashes_.size(); ++k)
            Place(k);
    }

    void Place(std::uint32_t slot) {
        std::size_t s = hashes_[slot] & mask_;
        while (slots_[s] != kEmpty)
            s = (s + 1) & mask_;
        slots_[s] = slot;
    }

    std::size_t words_;
    std::size_t mask_ = 0;
    std::vector<std::uint32_t> slots_;
    std::vector<std::uint64_t> hashes_;
    std::vector<Word> keys_;
};

// A tile's state in the relaxed check.
enum : std::uint8_t { kThere = 0, kFree = 1, kGone = 2 };

struct Move {
    std::int32_t a = 0, b = 0;
    std::uint64_t score = 0;
};

class Search {
  public:
    Search(const PuzzleLevel& level, const SolveLimits& limits);
    SolveResult Run();

  private:
    void BuildTiles(const PuzzleLevel& level);
    void BuildEffects();
    void BuildClasses();
    void BuildOrder();
    void BuildTowardFind();

    bool IsFree(std::int32_t i) const { return TestBit(free_.data(), i); }
    bool Present(std::int32_t i) const { return TestBit(present_.data(), i); }
    void Refresh(std::int32_t i);
    void Take(std::int32_t i);
    void Put(std::int32_t i);
    void TakePair(std::int32_t a, std::int32_t b);
    void UndoTo(std::size_t mark);
    bool Won() const { return findMode_ ? findLeft_ == 0 : countedLeft_ == 0; }

    // Appends the free tiles of face group c to freeOf_; returns where they start.
    std::size_t CollectFree(std::int32_t c);
    void TakeSafeMoves();
    bool TakeForcedPair(std::int32_t c, std::int32_t free);
    bool Pairable(std::int32_t c) const;
    // Whether taking tile i would change nothing for any other tile: it lies over none and
    // blocks no side of one, and it opens no lock.
    bool Idle(std::int32_t i) const;
    bool RelaxedWinnable();
    // Whether the board holds a stuck set that the relaxed check left on an earlier board: a
    // cheap stand-in for that check, which would refuse this board too.
    bool Deadlocked();
    // Keeps the stuck set of the relaxed check that just refused the board.
    void RememberDeadlock();
    bool Restarts();
    std::uint64_t Score(std::int32_t freed, std::int32_t reach, std::int32_t pairs, std::int32_t a,
                        std::int32_t b) const;
    // The tiles still there in tile i's row: those reached from it through side neighbours.
    // Worked out once per tile and node.
    std::int32_t RowRest(std::int32_t i);
    bool Compatible(std::int32_t a, std::int32_t b) const {
        return !TestBit(Before(b), a) && !TestBit(Before(a), b);
    }
    const Word* Before(std::int32_t i) const { return &before_[At(i) * words_]; }
    // relaxedHolds: the board came from one that passed the relaxed check by a pair after which
    // its group is gone or keeps two free tiles; the check then passes here too, unless a forced
    // pair takes part of another group.
    bool Dfs(bool relaxedHolds);
    void AddMoves(std::int32_t group);
    std::int32_t ForcedGroup() const;

    const SolveLimits limits_;
    bool findMode_ = false;
    std::int32_t n_ = 0;
    std::size_t words_ = 0;
    bool ordered_ = false;  // before_ is filled

    // Fixed per board.
    std::vector<const PuzzleTile*> source_;
    std::vector<TileType> type_;
    std::vector<std::int32_t> layer_;
    std::vector<std::int32_t> class_;          // face group, -1 for FIND and IMMOBILE tiles
    std::vector<std::int32_t> opensLock_;      // per class: the lock group index it opens, or -1
    std::vector<std::int32_t> tileOpensLock_;  // the same per tile, -1 for tiles of no class
    std::vector<std::vector<std::int32_t>> members_;
    std::vector<std::vector<std::int32_t>> lockedOf_;  // per lock group index
    std::vector<std::int32_t> effectStart_;
    std::vector<std::int32_t> sidesEnd_;  // per tile: where its side neighbours' effects end
    std::vector<Effect> effects_;
    std::vector<Cell> initCells_;
    std::vector<Word> before_;  // per tile: the tiles that must be gone before it can go
    std::vector<std::int32_t> weight_;
    std::vector<std::uint8_t> towardFind_;
    std::vector<std::uint64_t> zobrist_;

    // Board state.
    std::vector<Word> present_, free_;
    std::vector<Cell> cells_;
    std::vector<std::int32_t> remaining_;  // per class
    std::vector<std::int32_t> opened_;     // per lock group index: trail size when opened, or -1
    std::vector<std::pair<std::size_t, std::int32_t>> opens_;
    std::int32_t countedLeft_ = 0, findLeft_ = 0, freeCount_ = 0;
    std::uint64_t hash_ = 0;
    std::vector<std::int32_t> trail_;  // removed tiles in order

    // Search scratch.
    std::vector<std::int32_t> classFree_;  // per class: free tiles now
    std::vector<std::int32_t> findTiles_;
    std::vector<std::int32_t> freeOf_;  // a stack: each caller drops what it appended
    std::vector<Move> moves_;
    std::vector<std::uint32_t> rowSeen_;  // per tile: the walk of RowRest that reached it
    std::uint32_t rowWalk_ = 0;
    std::vector<std::int32_t> rowStack_;
    std::vector<std::uint64_t> rowRestNode_;  // per tile: the node its rowRest_ is from
    std::vector<std::int32_t> rowRest_;
    // Scratch of RelaxedWinnable.
    std::vector<Cell> relaxCells_;
    std::vector<std::int32_t> relaxQueue_;
    std::vector<std::uint8_t> relaxState_;
    std::vector<std::uint8_t> relaxSeen_;
    std::vector<std::int32_t> relaxReady_, relaxUnlockers_;
    // Tile sets that the relaxed check found stuck lately, newest last; see Deadlocked.
    std::vector<Word> deadlocks_;
    std::size_t nextDeadlock_ = 0;
    bool relaxCached_ = false;  // the last refusal came from deadlocks_
    LostBoards lost_;
    std::uint64_t nodes_ = 0;
    std::uint64_t forcedPairs_ = 0;
    std::uint64_t runLimit_ = 0;
    std::uint64_t run_ = 0;
    bool aborted_ = false;
};

Search::Search(const PuzzleLevel& level, const SolveLimits& limits) : limits_(limits), lost_(0) {
    findMode_ = level.gameModes == GameMode::FIND;
    BuildTiles(level);
    lost_ = LostBoards(words_);
    BuildEffects();
    BuildClasses();
    tileOpensLock_.assign(At(n_), -1);
    for (std::int32_t i = 0; i < n_; ++i) {
        if (class_[At(i)] >= 0) tileOpensLock_[At(i)] = opensLock_[At(class_[At(i)])];
    }
    BuildOrder();
    BuildTowardFind();
    rowSeen_.assign(At(n_), 0);
    rowRestNode_.assign(At(n_), 0);
    rowRest_.assign(At(n_), 0);
}

void Search::BuildTiles(const PuzzleLevel& level) {
    // Geometry follows the layer list: a tile's place in it is the layer the free-tile rule
    // looks at.
    for (std::int32_t l = 0; l < level.LayersCount(); ++l) {
        for (const PuzzleTile& tile : level.pattern.Layers[At(l)].tiles) {
            source_.push_back(&tile);
            type_.push_back(tile.type);
            layer_.push_back(l);
        }
    }
    n_ = static_cast<std::int32_t>(source_.size());
    words_ = (At(n_) + 63) / 64;
    if (words_ == 0) words_ = 1;
    zobrist_.resize(At(n_));
    for (std::int32_t i = 0; i < n_; ++i)
        zobrist_[At(i)] = SplitMix(static_cast<std::uint64_t>(i));
}

void Search::BuildEffects() {
    // Tiles sorted by layer, row and column, so that the neighbours of a tile are found by
    // searching the rows next to it.
    std::vector<std::int32_t> sorted(At(n_));
    for (std::int32_t i = 0; i < n_; ++i)
        sorted[At(i)] = i;
    auto key = [&](std::int32_t i) {
        return std::tuple<std::int64_t, std::int64_t, std::int64_t>(
            layer_[At(i)], source_[At(i)]->row, source_[At(i)]->column);
    };
    std::sort(sorted.begin(), sorted.end(),
              [&](std::int32_t a, std::int32_t b) { return key(a) < key(b); });
    auto rangeFrom = [&](std::int64_t layer, std::int64_t row, std::int64_t column) {
        return std::lower_bound(
            sorted.begin(), sorted.end(),
            std::tuple<std::int64_t, std::int64_t, std::int64_t>(layer, row, column),
            [&](std::int32_t a, const auto& k) { return key(a) < k; });
    };

    std::vector<std::vector<Effect>> byTile(At(n_));
    initCells_.assign(At(n_), Cell{});
    for (std::int32_t t = 0; t < n_; ++t) {
        const std::int64_t l = layer_[At(t)], r = source_[At(t)]->row, c = source_[At(t)]->column;
        for (std::int64_t dr = -1; dr <= 1; ++dr) {
            // Same layer: a tile two columns either way blocks a side; one in the same column
            // (another row) blocks both.
            for (auto it = rangeFrom(l, r + dr, c - 2);
                 it != sorted.end() && key(*it) <= std::tuple(l, r + dr, c + 2); ++it) {
                const std::int32_t u = *it;
                const std::int64_t dc = source_[At(u)]->column - c;
                if (dr == 0 && dc == 0) continue;  // the same anchor never blocks
                std::uint32_t kinds = 0;
                if (dc <= 0) kinds |= kLeft;
                if (dc >= 0) kinds |= kRight;
                initCells_[At(t)].bits += kinds;
                byTile[At(u)].push_back({t, kinds});
            }
            // The layer right above covers what it overlaps.
            for (auto it = rangeFrom(l + 1, r + dr, c - 1);
                 it != sorted.end() && key(*it) <= std::tuple(l + 1, r + dr, c + 1); ++it) {
                initCells_[At(t)].bits += kOver;
                byTile[At(*it)].push_back({t, kOver});
            }
        }
    }
    effectStart_.assign(At(n_) + 1, 0);
    for (std::int32_t i = 0; i < n_; ++i) {
        effectStart_[At(i) + 1] =
            effectStart_[At(i)] + static_cast<std::int32_t>(byTile[At(i)].size());
        // Side neighbours first, so that a walk along a row reads only those.
        auto& mine = byTile[At(i)];
        const auto sides = std::stable_partition(
            mine.begin(), mine.end(), [](const Effect& e) { return (e.kinds & kSides) != 0; });
        sidesEnd_.push_back(effectStart_[At(i)] + static_cast<std::int32_t>(sides - mine.begin()));
        effects_.insert(effects_.end(), mine.begin(), mine.end());
    }
}

void Search::BuildClasses() {
    // Face groups by the pair rule: equal values, any two seasons, any two flowers; UNLOCKING
    // tiles pair only within their lock group.
    std::map<std::string, std::int32_t> faces;
    std::map<std::int32_t, std::int32_t> unlockers;  // lock group -> class
    std::map<std::int32_t, std::int32_t> lockIndex;  // lock group -> dense index
    class_.assign(At(n_), -1);
    for (std::int32_t i = 0; i < n_; ++i) {
        const PuzzleTile& tile = *source_[At(i)];
        if (tile.type == TileType::FIND || tile.type == TileType::IMMOBILE) continue;
        if (tile.type == TileType::UNLOCKING) {
            auto [it, added] =
                unlockers.try_emplace(tile.lockGroup, static_cast<std::int32_t>(members_.size()));
            if (added) {
                members_.emplace_back();
                auto [lock, fresh] = lockIndex.try_emplace(
                    tile.lockGroup, static_cast<std::int32_t>(lockedOf_.size()));
                if (fresh) lockedOf_.emplace_back();
                opensLock_.push_back(lock->second);
            }
            class_[At(i)] = it->second;
        } else {
            std::string face = tile.tileValue;
            if (!face.empty() && (face.front() == 'S' || face.front() == 'F')) face.resize(1);
            auto [it, added] =
                faces.try_emplace(std::move(face), static_cast<std::int32_t>(members_.size()));
            if (added) {
                members_.emplace_back();
                opensLock_.push_back(-1);
            }
            class_[At(i)] = it->second;
        }
        members_[At(class_[At(i)])].push_back(i);
    }
    for (std::int32_t i = 0; i < n_; ++i) {
        if (source_[At(i)]->type == TileType::IMMOBILE) initCells_[At(i)].bits |= kImmobileBit;
    }
    for (std::int32_t i = 0; i < n_; ++i) {
        const PuzzleTile& tile = *source_[At(i)];
        if (tile.type != TileType::LOCKED) continue;
        initCells_[At(i)].bits |= kLockedBit;
        auto [lock, fresh] =
            lockIndex.try_emplace(tile.lockGroup, static_cast<std::int32_t>(lockedOf_.size()));
        if (fresh) lockedOf_.emplace_back();
        lockedOf_[At(lock->second)].push_back(i);
    }
}

void Search::BuildOrder() {
    // before(t): tiles that must be gone before t can go. A tile over t must go first, and
    // with it all that must go before it; a LOCKED tile waits for the UNLOCKING pair of its
    // group when that pair is the only one. These hold on every board reached from this one,
    // since a tile over another can never be taken while the other is there.
    weight_.assign(At(n_), 0);
    if (n_ > kMaxOrderedTiles) return;
    ordered_ = true;
    before_.assign(At(n_) * words_, 0);
    std::vector<std::vector<std::int32_t>> precedes(At(n_));  // direct: u must go before t
    for (std::int32_t u = 0; u < n_; ++u) {
        for (std::int32_t e = effectStart_[At(u)]; e < effectStart_[At(u) + 1]; ++e) {
            if (effects_[At(e)].kinds & kOver) precedes[At(effects_[At(e)].target)].push_back(u);
        }
    }
    for (std::size_t c = 0; c < members_.size(); ++c) {
        if (opensLock_[c] < 0 || members_[c].size() != 2) continue;
        for (const std::int32_t t : lockedOf_[At(opensLock_[c])]) {
            precedes[At(t)].push_back(members_[c][0]);
            precedes[At(t)].push_back(members_[c][1]);
        }
    }
    // Covers point one layer down, so a pass from the top layer settles them; lock edges can
    // point anywhere, so passes repeat until nothing changes.
    std::vector<std::int32_t> topDown(At(n_));
    for (std::int32_t i = 0; i < n_; ++i)
        topDown[At(i)] = n_ - 1 - i;
    for (bool changed = true; changed;) {
        changed = false;
        for (const std::int32_t t : topDown) {
            Word* mine = &before_[At(t) * words_];
            for (const std::int32_t u : precedes[At(t)]) {
                const Word* theirs = &before_[At(u) * words_];
                for (std::size_t w = 0; w < words_; ++w) {
                    const Word merged =
                        mine[w] | theirs[w] | (w == At(u) >> 6 ? Word{1} << (u & 63) : 0);
                    if (merged != mine[w]) {
                        mine[w] = merged;
                        changed = true;
                    }
                }
            }
        }
    }
    // A tile that many others wait for is worth taking early.
    for (std::int32_t t = 0; t < n_; ++t) {
        const Word* mine = Before(t);
        for (std::size_t w = 0; w < words_; ++w) {
            for (Word bits = mine[w]; bits != 0; bits &= bits - 1)
                ++weight_[w * 64 + At(std::countr_zero(bits))];
        }
    }
}

// On a FIND level: the tiles whose going can help free a FIND tile, the FIND tiles themselves
// and, over and over, every tile that lies over or beside one of them, or opens a lock that holds
// one. The random runs of the search try moves with such tiles first.
void Search::BuildTowardFind() {
    towardFind_.assign(At(n_), 0);
    if (!findMode_) return;
    for (std::int32_t i = 0; i < n_; ++i)
        towardFind_[At(i)] = source_[At(i)]->type == TileType::FIND;
    for (bool changed = true; changed;) {
        changed = false;
        for (std::int32_t u = 0; u < n_; ++u) {
            if (towardFind_[At(u)]) continue;
            bool blocks = false;
            for (std::int32_t e = effectStart_[At(u)]; e < effectStart_[At(u) + 1] && !blocks; ++e)
                blocks = towardFind_[At(effects_[At(e)].target)] != 0;
            const std::int32_t c = class_[At(u)];
            const std::int32_t lock = c >= 0 ? opensLock_[At(c)] : -1;
            if (lock >= 0) {
                for (const std::int32_t l : lockedOf_[At(lock)])
                    blocks = blocks || towardFind_[At(l)] != 0;
            }
            if (blocks) {
                towardFind_[At(u)] = 1;
                changed = true;
            }
        }
    }
}

void Search::Refresh(std::int32_t i) {
    const std::size_t k = At(i);
    const bool isFree = Present(i) && cells_[k].Free();
    if (isFree != IsFree(i)) {
        const std::int32_t c = class_[k];
        if (isFree) {
            SetBit(free_.data(), i);
            ++freeCount_;
            if (c >= 0) ++classFree_[At(c)];
        } else {
            ClearBit(free_.data(), i);
            --freeCount_;
            if (c >= 0) --classFree_[At(c)];
        }
    }
}

void Search::Take(std::int32_t i) {
    ClearBit(present_.data(), i);
    Refresh(i);
    hash_ ^= zobrist_[At(i)];
    for (std::int32_t e = effectStart_[At(i)]; e < effectStart_[At(i) + 1]; ++e) {
        const Effect& effect = effects_[At(e)];
        cells_[At(effect.target)].bits -= effect.kinds;
        Refresh(effect.target);
    }
    if (class_[At(i)] >= 0) --remaining_[At(class_[At(i)])];
    const TileType type = type_[At(i)];
    if (type == TileType::FIND) --findLeft_;
    if (type != TileType::IMMOBILE) --countedLeft_;
    trail_.push_back(i);
}

void Search::Put(std::int32_t i) {
    SetBit(present_.data(), i);
    hash_ ^= zobrist_[At(i)];
    for (std::int32_t e = effectStart_[At(i)]; e < effectStart_[At(i) + 1]; ++e) {
        const Effect& effect = effects_[At(e)];
        cells_[At(effect.target)].bits += effect.kinds;
        Refresh(effect.target);
    }
    Refresh(i);
    if (class_[At(i)] >= 0) ++remaining_[At(class_[At(i)])];
    const TileType type = type_[At(i)];
    if (type == TileType::FIND) ++findLeft_;
    if (type != TileType::IMMOBILE) ++countedLeft_;
}

void Search::TakePair(std::int32_t a, std::int32_t b) {
    Take(a);
    Take(b);
    const std::int32_t lock = opensLock_[At(class_[At(a)])];
    if (lock >= 0 && opened_[At(lock)] < 0) {
        opened_[At(lock)] = static_cast<std::int32_t>(trail_.size());
        opens_.emplace_back(trail_.size(), lock);
        for (const std::int32_t t : lockedOf_[At(lock)]) {
            cells_[At(t)].bits &= ~kLockedBit;
            Refresh(t);
        }
    }
}

void Search::UndoTo(std::size_t mark) {
    while (!opens_.empty() && opens_.back().first > mark) {
        const std::int32_t lock = opens_.back().second;
        opens_.pop_back();
        opened_[At(lock)] = -1;
        for (const std::int32_t t : lockedOf_[At(lock)]) {
            cells_[At(t)].bits |= kLockedBit;
            Refresh(t);
        }
    }
    while (trail_.size() > mark) {
        const std::int32_t i = trail_.back();
        trail_.pop_back();
        Put(i);
    }
}

std::size_t Search::CollectFree(std::int32_t c) {
    const std::size_t start = freeOf_.size();
    for (const std::int32_t i : members_[At(c)]) {
        if (IsFree(i)) freeOf_.push_back(i);
    }
    return start;
}

// Moves that never spoil a win: a free FIND tile needs no partner; when every tile of a face
// group still there is free (and their number is even), taking them all now leaves every other
// move as it was; a free tile that can pair with one tile only, and that one free, must go with
// it in any win, and going early never hurts (taking tiles only frees others).
void Search::TakeSafeMoves() {
    for (bool again = true; again;) {
        again = false;
        for (const std::int32_t i : findTiles_) {
            if (IsFree(i)) {
                Take(i);
                again = true;
            }
        }
        for (std::size_t c = 0; c < members_.size(); ++c) {
            const std::int32_t free = classFree_[c];
            if (free < 2) continue;
            const auto group = static_cast<std::int32_t>(c);
            if (free == remaining_[c] && free % 2 == 0) {
                const std::size_t start = CollectFree(group);
                for (std::size_t p = start; p + 1 < freeOf_.size(); p += 2)
                    TakePair(freeOf_[p], freeOf_[p + 1]);
                freeOf_.resize(start);
                again = true;
            } else if (TakeForcedPair(group, free)) {
                again = true;
            }
        }
    }
}

// Takes a pair that every win of a cleared board must take, when both of its tiles are free.
bool Search::TakeForcedPair(std::int32_t c, std::int32_t free) {
    if (findMode_ || !ordered_ || free > kMaxMatchedGroup) return false;
    const std::size_t start = CollectFree(c);
    for (std::size_t k = start; k < freeOf_.size(); ++k) {
        const std::int32_t a = freeOf_[k];
        std::int32_t partner = -1, partners = 0;
        for (const std::int32_t m : members_[At(c)]) {
            // A free tile waits for no tile still there, so only the other way round counts.
            if (m == a || !Present(m) || TestBit(Before(m), a)) continue;
            partner = m;
            if (++partners > 1) break;
        }
        if (partners == 1 && IsFree(partner)) {
            freeOf_.resize(start);
            TakePair(a, partner);
            ++forcedPairs_;
            return true;
        }
    }
    freeOf_.resize(start);
    return false;
}

bool Search::Idle(std::int32_t i) const {
    const std::int32_t lock = opensLock_[At(class_[At(i)])];
    if (lock >= 0 && opened_[At(lock)] < 0) return false;
    for (std::int32_t e = effectStart_[At(i)]; e < effectStart_[At(i) + 1]; ++e) {
        if (Present(effects_[At(e)].target)) return false;
    }
    return true;
}

// Whether the tiles of face group c still there can be paired off at all: no pair may hold a
// tile that must go before the other, and two pairs may not each wait for the other.
bool Search::Pairable(std::int32_t c) const {
    if (findMode_) return true;
    std::int32_t tiles[kMaxMatchedGroup];
    std::int32_t r = 0;
    for (const std::int32_t i : members_[At(c)]) {
        if (!Present(i)) continue;
        if (r == kMaxMatchedGroup) return true;  // too many to check cheaply
        tiles[r++] = i;
    }
    if (r % 2 != 0) return false;
    if (r == 0 || !ordered_) return true;
    if (r == 2) return Compatible(tiles[0], tiles[1]);
    if (r == 4) {
        auto waits = [&](std::int32_t a, std::int32_t b, std::int32_t c0, std::int32_t d) {
            // Does pair (a, b) wait for pair (c0, d)?
            return TestBit(Before(a), c0) || TestBit(Before(a), d) || TestBit(Before(b), c0) ||
                   TestBit(Before(b), d);
        };
        const std::int32_t pairings[3][4] = {{0, 1, 2, 3}, {0, 2, 1, 3}, {0, 3, 1, 2}};
        for (const auto& p : pairings) {
            const std::int32_t a = tiles[p[0]], b = tiles[p[1]], x = tiles[p[2]], y = tiles[p[3]];
            if (!Compatible(a, b) || !Compatible(x, y)) continue;
            if (waits(a, b, x, y) && waits(x, y, a, b)) continue;
            return true;
        }
        return false;
    }
    // Six or eight tiles: look for any pairing of compatible tiles.
    std::uint32_t used = 0;
    auto match = [&](auto&& self) -> bool {
        std::int32_t first = 0;
        while (first < r && (used >> first) & 1u)
            ++first;
        if (first == r) return true;
        used |= 1u << first;
        for (std::int32_t k = first + 1; k < r; ++k) {
            if ((used >> k) & 1u || !Compatible(tiles[first], tiles[k])) continue;
            used |= 1u << k;
            if (self(self)) return true;
            used &= ~(1u << k);
        }
        used &= ~(1u << first);
        return false;
    };
    return match(match);
}

// Checked on every board the search reaches. A necessary condition, decided greedily: the board
// could be won if pairs did not use up their partners, that is if a free tile could go as soon
// as another tile of its face group still there is free or gone, and a lock group opened once
// two of its UNLOCKING tiles are gone. Tiles taken before this board count for nothing: what is
// left of a group has to pair off among itself. Every winning order is also an order of this easier
// game, and in the easier game taking a tile never spoils anything, so taking whatever can go until
// nothing can decides it. It catches tiles that can never be taken (under or between obstacles,
// locked for good, waiting for themselves), a last pair with one tile over the other, two last
// pairs crossed in a row (A B A B), chains of such waits across groups.
bool Search::RelaxedWinnable() {
    // Plain pointers: the loop below is most of the search's time, and through the members the
    // compiler reloads every vector after each store.
    relaxCells_ = cells_;
    relaxState_.assign(At(n_), kGone);
    relaxReady_.assign(members_.size(), 0);  // free or gone tiles of each group
    relaxUnlockers_.assign(lockedOf_.size(), 0);
    relaxQueue_.resize(At(n_));
    Cell* const cells = relaxCells_.data();
    std::uint8_t* const state = relaxState_.data();
    std::int32_t* const ready = relaxReady_.data();
    std::int32_t* const unlockers = relaxUnlockers_.data();
    std::int32_t* const queue = relaxQueue_.data();
    const std::int32_t* const klass = class_.data();
    const std::int32_t* const start = effectStart_.data();
    const Effect* const effects = effects_.data();
    const std::int32_t* const opens = tileOpensLock_.data();
    std::size_t queued = 0;
    for (std::size_t c = 0; c < members_.size(); ++c) {
        if (opensLock_[c] >= 0) {
            unlockers[opensLock_[c]] =
                static_cast<std::int32_t>(members_[c].size()) - remaining_[c];
        }
    }
    auto becomeFree = [&](std::int32_t t) {
        state[t] = kFree;
        const std::int32_t c = klass[t];
        if (c < 0) {
            queue[queued++] = t;
            return;
        }
        // The group's second ready tile makes every free tile of it ready to go. Each tile
        // joins the queue once: before that second one none of the group's tiles does.
        if (++ready[c] == 2) {
            for (const std::int32_t m : members_[At(c)]) {
                if (state[m] == kFree) queue[queued++] = m;
            }
        } else if (ready[c] > 2) {
            queue[queued++] = t;
        }
    };
    for (std::size_t w = 0; w < words_; ++w) {
        for (Word bits = present_[w]; bits != 0; bits &= bits - 1)
            state[w * 64 + At(std::countr_zero(bits))] = kThere;
    }
    for (std::size_t w = 0; w < words_; ++w) {
        for (Word bits = free_[w]; bits != 0; bits &= bits - 1)
            becomeFree(static_cast<std::int32_t>(w * 64 + At(std::countr_zero(bits))));
    }
    std::int32_t counted = countedLeft_, find = findLeft_;
    while (queued > 0) {
        const std::int32_t t = queue[--queued];
        if (state[t] != kFree) continue;
        state[t] = kGone;
        --counted;
        if (type_[At(t)] == TileType::FIND) --find;
        for (std::int32_t e = start[t]; e < start[t + 1]; ++e) {
            const std::int32_t u = effects[e].target;
            cells[u].bits -= effects[e].kinds;
            if (state[u] == kThere && cells[u].Free()) becomeFree(u);
        }
        const std::int32_t lock = opens[t];
        if (lock >= 0 && ++unlockers[lock] == 2) {
            for (const std::int32_t l : lockedOf_[At(lock)]) {
                cells[l].bits &= ~kLockedBit;
                if (state[l] == kThere && cells[l].Free()) becomeFree(l);
            }
        }
        if (findMode_ ? find == 0 : counted == 0) return true;
    }
    return findMode_ ? find == 0 : counted == 0;
}

// When the relaxed check refuses a board, the tiles it could not take (S) stay stuck on any board
// that still holds all of S and, of the groups with tiles in S, no tile outside S that was gone
// from the refused board. On such a board no tile of S can go first: its blockers in S are there,
// so it is free at most where it was free at the end of the refused run, its lock can open only
// through unlocking tiles in S, and its group has at most the ready tiles it had there, fewer than
// two whenever a tile of S was free. The search meets the same stuck corner under many different
// moves elsewhere on the board, so the last few sets answer most refusals without a run.
constexpr std::size_t kDeadlocks = 16;

bool Search::Deadlocked() {
    relaxCached_ = false;
    const std::size_t size = 2 * words_;
    for (std::size_t d = 0; d * size < deadlocks_.size(); ++d) {
        const Word* stuck = &deadlocks_[d * size];
        const Word* gone = stuck + words_;
        bool holds = true;
        for (std::size_t w = 0; w < words_ && holds; ++w)
            holds = (stuck[w] & ~present_[w]) == 0 && (gone[w] & present_[w]) == 0;
        if (holds) {
            relaxCached_ = true;
            return true;
        }
    }
    return false;
}

void Search::RememberDeadlock() {
    const std::size_t size = 2 * words_;
    if (deadlocks_.size() < kDeadlocks * size) deadlocks_.resize(deadlocks_.size() + size);
    Word* stuck = &deadlocks_[nextDeadlock_ * size];
    Word* gone = stuck + words_;
    nextDeadlock_ = (nextDeadlock_ + 1) % kDeadlocks;
    std::fill(stuck, stuck + size, Word{0});
    for (std::int32_t t = 0; t < n_; ++t) {
        if (relaxState_[At(t)] == kGone) SetBit(stuck, t);
    }
    // Now the tiles that did go; the stuck ones are the present ones that did not.
    for (std::size_t w = 0; w < words_; ++w)
        stuck[w] = present_[w] & ~stuck[w];
    relaxSeen_.assign(members_.size(), 0);
    for (std::int32_t t = 0; t < n_; ++t) {
        const std::int32_t c = class_[At(t)];
        if (c < 0 || !TestBit(stuck, t) || relaxSeen_[At(c)]) continue;
        relaxSeen_[At(c)] = 1;
        for (const std::int32_t m : members_[At(c)]) {
            if (!Present(m)) SetBit(gone, m);
        }
    }
}

// Moves are tried by the tiles they free, then by how much the two hold up (the tiles that wait
// for them from above, the rest of their rows) and how many pairs are free afterwards: long rows
// and deep stacks take many moves to open, so they are best started early. A board where that
// order goes wrong early tends to stay wrong for a long time, so later runs differ: every other
// run tries the moves in a random order, and the runs between follow the same order with a little
// noise that grows over the first runs. A run that ends on its budget gives way to the next. On a
// FIND level, the random runs try first the moves whose tiles stand between the player and a FIND
// tile.
std::uint64_t Search::Score(std::int32_t freed, std::int32_t reach, std::int32_t pairs,
                            std::int32_t a, std::int32_t b) const {
    const std::uint64_t noise = SplitMix(zobrist_[At(a)] ^ (zobrist_[At(b)] << 1) ^ hash_ ^ run_);
    const std::uint64_t toward =
        findMode_ ? std::uint64_t{towardFind_[At(a)]} + towardFind_[At(b)] : 0;
    if (run_ % 2 == 1) return (toward << 62) | (noise >> 2);
    const auto capped = [](std::int32_t v) {
        return static_cast<std::uint64_t>(std::clamp(v, 0, 1023));
    };
    const std::uint64_t order = (capped(freed + 4) << 20) | (capped(reach) << 10) | capped(pairs);
    // The noise reorders moves that free as many tiles and hold up about as much; more of it
    // breaks up an order that works too often.
    return (order << 30) + (noise >> 20) * std::min<std::uint64_t>(run_, 4);
}

std::int32_t Search::RowRest(std::int32_t i) {
    if (rowRestNode_[At(i)] == nodes_) return rowRest_[At(i)];
    if (++rowWalk_ == 0) {
        std::fill(rowSeen_.begin(), rowSeen_.end(), 0);
        rowWalk_ = 1;
    }
    std::int32_t count = 0;
    rowStack_.assign(1, i);
    rowSeen_[At(i)] = rowWalk_;
    while (!rowStack_.empty()) {
        const std::int32_t u = rowStack_.back();
        rowStack_.pop_back();
        for (std::int32_t e = effectStart_[At(u)]; e < sidesEnd_[At(u)]; ++e) {
            const std::int32_t t = effects_[At(e)].target;
            if (!Present(t) || rowSeen_[At(t)] == rowWalk_) continue;
            rowSeen_[At(t)] = rowWalk_;
            ++count;
            rowStack_.push_back(t);
        }
    }
    rowRestNode_[At(i)] = nodes_;
    rowRest_[At(i)] = count;
    return count;
}

// Appends the moves of face group c: every pair of its free tiles after which the group can
// still be paired off, scored by the tiles the move frees, how much the two hold up, and the free
// pairs afterwards.
void Search::AddMoves(std::int32_t group) {
    const std::size_t start = CollectFree(group);
    // Free tiles that hold nothing up stay so and are alike: one of them stands for all.
    // Two of them are never taken together while the group has other tiles: taking them
    // last instead wins whenever taking them now does.
    bool idleSeen = false;
    std::erase_if(freeOf_, [&, k = std::size_t{0}](std::int32_t i) mutable {
        if (k++ < start || !Idle(i)) return false;
        const bool drop = idleSeen;
        idleSeen = true;
        return drop;
    });
    for (std::size_t k = start; k < freeOf_.size(); ++k) {
        for (std::size_t j = k + 1; j < freeOf_.size(); ++j) {
            const std::int32_t a = freeOf_[k], b = freeOf_[j];
            const std::int32_t before = freeCount_;
            const std::size_t undo = trail_.size();
            TakePair(a, b);
            const std::int32_t freed = freeCount_ - before + 2;
            std::int32_t pairs = 0;
            for (const std::int32_t f : classFree_)
                pairs += f * (f - 1) / 2;
            const bool pairable = Pairable(group);
            UndoTo(undo);
            if (!pairable) continue;
            const std::int32_t reach = weight_[At(a)] + weight_[At(b)] + RowRest(a) + RowRest(b);
            moves_.push_back({a, b, Score(freed, reach, pairs, a, b)});
        }
    }
    freeOf_.resize(start);
}

// A group more than half of whose tiles still there are free: any win can be made to start
// with a pair of its free tiles, so the search need not branch on anything else. Fewer free
// tiles can partner buried ones than there are buried ones, so in a win either two free tiles
// pair with each other, and that pair may as well go first, or (on a FIND level, where a win
// may leave tiles) two free tiles are left unused, and they may go first, one of them with a
// free tile whose buried partner then takes the other. The group needs a free tile that holds
// something up, or the one stand-in for its idle tiles would leave no pair to try. Of such
// groups the one with the fewest free tiles; -1 when there is none.
std::int32_t Search::ForcedGroup() const {
    std::int32_t best = -1;
    for (std::size_t c = 0; c < members_.size(); ++c) {
        const std::int32_t free = classFree_[c];
        if (free < 2 || 2 * free < remaining_[c] + 2) continue;
        if (best >= 0 && free >= classFree_[At(best)]) continue;
        const bool busy = std::any_of(members_[c].begin(), members_[c].end(),
                                      [&](std::int32_t i) { return IsFree(i) && !Idle(i); });
        if (busy) best = static_cast<std::int32_t>(c);
    }
    return best;
}

bool Search::Dfs(bool relaxedHolds) {
    ++nodes_;
    if (nodes_ > runLimit_ || (limits_.cancel != nullptr && nodes_ % kCancelStride == 1 &&
                               limits_.cancel->load(std::memory_order_relaxed))) {
        aborted_ = true;
        return false;
    }
    const std::size_t mark = trail_.size();
    const std::uint64_t forced = forcedPairs_;
    TakeSafeMoves();
    if (Won()) return true;
    if (lost_.Contains(present_.data(), hash_)) {
        UndoTo(mark);
        return false;
    }
    // The relaxed game of the board before, without the tiles taken since, still clears this
    // board when the pair's group is gone or still has two free tiles (then it is ready to go
    // from the start): every other group keeps its tiles, and fewer tiles only free more.
    if ((!relaxedHolds || forcedPairs_ != forced) && (Deadlocked() || !RelaxedWinnable())) {
        if (!relaxCached_) RememberDeadlock();
        lost_.Insert(present_.data(), hash_);
        UndoTo(mark);
        return false;
    }

    // The moves: the pairs of free tiles of each face group, or of one group that forces them.
    const std::size_t first = moves_.size();
    if (const std::int32_t only = ForcedGroup(); only >= 0) {
        AddMoves(only);
    } else {
        for (std::size_t c = 0; c < members_.size(); ++c) {
            if (classFree_[c] >= 2) AddMoves(static_cast<std::int32_t>(c));
        }
    }
    std::sort(moves_.begin() + static_cast<std::ptrdiff_t>(first), moves_.end(),
              [](const Move& x, const Move& y) { return x.score > y.score; });

    for (std::size_t m = first; m < moves_.size(); ++m) {
        const Move move = moves_[m];
        const std::size_t undo = trail_.size();
        TakePair(move.a, move.b);
        const auto group = At(class_[At(move.a)]);
        if (Dfs(remaining_[group] == 0 || classFree_[group] >= 2)) return true;
        UndoTo(undo);
        if (aborted_) break;
    }
    moves_.resize(first);
    if (!aborted_) lost_.Insert(present_.data(), hash_);
    UndoTo(mark);
    return false;
}

// The run lengths in units: 1 1 2 1 1 2 4 1 1 2 1 1 2 4 8 ... (run 0 is the first). Mostly
// short runs, which find winning orders best, and now and then a long one, which can finish a
// proof that the board is lost.
std::uint64_t RunUnits(std::uint64_t run) {
    std::uint64_t i = run + 1;
    for (;;) {
        std::int32_t k = 1;
        while ((std::uint64_t{1} << k) - 1 < i)
            ++k;
        if ((std::uint64_t{1} << k) - 1 == i) return std::uint64_t{1} << (k - 1);
        i -= (std::uint64_t{1} << (k - 1)) - 1;
    }
}

bool Search::Restarts() {
    for (run_ = 0;; ++run_) {
        runLimit_ = std::min(limits_.maxNodes, nodes_ + kRunUnitNodes * RunUnits(run_));
        aborted_ = false;
        if (Dfs(false)) return true;
        if (!aborted_ || nodes_ >= limits_.maxNodes) return false;
        if (limits_.cancel != nullptr && limits_.cancel->load(std::memory_order_relaxed))
            return false;
    }
}

SolveResult Search::Run() {
    SolveResult result;
    present_.assign(words_, 0);
    free_.assign(words_, 0);
    cells_ = initCells_;
    remaining_.assign(members_.size(), 0);
    classFree_.assign(members_.size(), 0);
    opened_.assign(lockedOf_.size(), -1);
    for (std::int32_t i = 0; i < n_; ++i) {
        SetBit(present_.data(), i);
        hash_ ^= zobrist_[At(i)];
        if (class_[At(i)] >= 0) ++remaining_[At(class_[At(i)])];
        const TileType type = source_[At(i)]->type;
        if (type == TileType::FIND) {
            ++findLeft_;
            findTiles_.push_back(i);
        }
        if (type != TileType::IMMOBILE) ++countedLeft_;
    }
    for (std::int32_t i = 0; i < n_; ++i)
        Refresh(i);

    bool pairable = true;
    for (std::size_t c = 0; c < members_.size() && pairable; ++c)
        pairable = Pairable(static_cast<std::int32_t>(c));
    if (Won()) {
        result.verdict = SolveVerdict::Solvable;
    } else if (!pairable || !RelaxedWinnable()) {
        result.verdict = SolveVerdict::Unsolvable;
    } else if (Restarts()) {
        result.verdict = SolveVerdict::Solvable;
        result.order.reserve(trail_.size());
        for (const std::int32_t i : trail_) {
            PuzzleTile tile = *source_[At(i)];
            if (tile.type == TileType::LOCKED) tile.type = TileType::STANDARD;
            result.order.push_back(std::move(tile));
        }
    } else {
        result.verdict = aborted_ ? SolveVerdict::Unknown : SolveVerdict::Unsolvable;
    }
    result.nodes = nodes_;
    return result;
}

}  // namespace

namespace {

// The board with the layers a burn emptied closed up, so that the layer right above a tile is
// the one that covers it, as in the free-tile rule; `original` maps each closed-up layer back.
PuzzleLevel CloseUpEmptyLayers(const PuzzleLevel& level, std::vector<std::int32_t>& original) {
    PuzzleLevel packed = level;
    auto& layers = packed.pattern.Layers;
    layers.clear();
    for (std::size_t l = 0; l < level.pattern.Layers.size(); ++l) {
        if (level.pattern.Layers[l].tiles.empty()) continue;
        original.push_back(static_cast<std::int32_t>(l));
        layers.push_back(level.pattern.Layers[l]);
        for (PuzzleTile& t : layers.back().tiles)
            t.layer = static_cast<std::int32_t>(layers.size() - 1);
    }
    return packed;
}

// Whether every tile above the bottom layer lies over a tile of the layer under it, or over no
// tile at all. Then no layer can empty while a tile above it still lies over tiles further down
// (the tiles under a tile stay until it goes), so the layer right above a tile covers it for the
// whole search.
bool EveryTileRests(const PuzzleLevel& packed) {
    const auto& layers = packed.pattern.Layers;
    auto over = [](const PuzzleTile& upper, const std::vector<PuzzleTile>& lower) {
        return std::any_of(lower.begin(), lower.end(), [&upper](const PuzzleTile& u) {
            return std::abs(std::int64_t{u.row} - upper.row) <= 1 &&
                   std::abs(std::int64_t{u.column} - upper.column) <= 1;
        });
    };
    for (std::size_t l = 1; l < layers.size(); ++l) {
        for (const PuzzleTile& t : layers[l].tiles) {
            if (over(t, layers[l - 1].tiles)) continue;
            for (std::size_t d = 0; d + 1 < l; ++d) {
                if (over(t, layers[d].tiles)) return false;
            }
        }
    }
    return true;
}

}  // namespace

SolveResult ExactSolver::Solve(const PuzzleLevel& level, const SolveLimits& limits) {
    std::vector<std::int32_t> original;
    const PuzzleLevel packed = CloseUpEmptyLayers(level, original);
    // A tile that floats over a gap above lower tiles would cover them once the layers between
    // empty: the search does not follow that, so it gives no answer for such a board.
    if (!EveryTileRests(packed)) return {};
    Search search(packed, limits);
    SolveResult result = search.Run();
    for (PuzzleTile& t : result.order)
        t.layer = original[static_cast<std::size_t>(t.layer)];
    return result;
}
