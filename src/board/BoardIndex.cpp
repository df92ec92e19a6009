/*
 * Keeps track of which tiles of a layout are free while tiles are removed one by one. Build places
 * the tiles on a padded grid and ComputeInitialState counts the blockers of each, keeping a
 * snapshot that Reset copies back. RemoveAt then adjusts only the counts that a removal touches,
 * and Refresh turns a tile's counts into its bit in free_, which CollectFree walks. The grid and
 * its chains stay as built and still list removed tiles, so walks made after the build must check
 * present_.
 */
#include "board/BoardIndex.h"

#include <algorithm>
#include <bit>

namespace {

// Above this many grid cells a layout is too sparse for a dense grid; the plain rule is used.
constexpr std::int64_t kMaxCells = std::int64_t{1} << 18;

// Rows of a neighbour lie within one cell; columns within two (same layer) or one (cover).
constexpr std::int32_t kRowPad = 1;
constexpr std::int32_t kColumnPad = 2;

// Tiles of these types still block and cover others; they just never become free themselves while
// they keep the type.
bool CanBeFree(TileType type) {
    return type != TileType::LOCKED && type != TileType::IMMOBILE;
}

}  // namespace

std::optional<BoardIndex> BoardIndex::Build(const PuzzleLevel& level) {
    BoardIndex index;
    index.layers_ = level.LayersCount();
    std::size_t count = 0;
    for (std::int32_t l = 0; l < index.layers_; ++l) {
        for (const PuzzleTile& tile : level.pattern.Layers[Index(l)].tiles) {
            // Grid cells come from the list index l, while callers see the tile's own layer
            // through Source and Record. If the two differed, a removal by the tile's layer would
            // look in the wrong part of the grid.
            if (tile.layer != l) return std::nullopt;
            if (count == 0) {
                index.minRow_ = index.maxRow_ = tile.row;
                index.minColumn_ = index.maxColumn_ = tile.column;
            }
            index.minRow_ = std::min<std::int64_t>(index.minRow_, tile.row);
            index.maxRow_ = std::max<std::int64_t>(index.maxRow_, tile.row);
            index.minColumn_ = std::min<std::int64_t>(index.minColumn_, tile.column);
            index.maxColumn_ = std::max<std::int64_t>(index.maxColumn_, tile.column);
            ++count;
        }
    }
    if (count > static_cast<std::size_t>(INT32_MAX / 2)) return std::nullopt;

    std::int64_t height = 0, width = 0;
    if (count > 0) {
        // Rows 3 to 5 and columns 0 to 4 give a height of 3 + 2 = 5 and a width of 5 + 4 = 9. An
        // empty layout keeps 0 by 0 and gets no cells.
        height = index.maxRow_ - index.minRow_ + 1 + 2 * kRowPad;
        width = index.maxColumn_ - index.minColumn_ + 1 + 2 * kColumnPad;
    }
    // Two spare layers (below 0 and above the top) keep every neighbour offset inside the grid.
    // Each factor is bounded before multiplying, so the product cannot overflow.
    if (height > kMaxCells || width > kMaxCells || index.layers_ > kMaxCells) return std::nullopt;
    const std::int64_t cells = height * width * (index.layers_ + 2);
    if (cells > kMaxCells) return std::nullopt;
    index.width_ = static_cast<std::int32_t>(width);
    index.layerCells_ = static_cast<std::int32_t>(height * width);
    index.head_.assign(static_cast<std::size_t>(cells), -1);

    index.fixed_.reserve(count);
    for (std::int32_t l = 0; l < index.layers_; ++l) {
        const auto& tiles = level.pattern.Layers[Index(l)].tiles;
        for (std::size_t k = 0; k < tiles.size(); ++k) {
            const PuzzleTile& tile = tiles[k];
            Fixed f;
            f.row = tile.row;
            f.column = tile.column;
            f.layer = l;
            f.group = tile.lockGroup;
            f.position = static_cast<std::int32_t>(k);
            // With that 5 by 9 grid, a tile at layer 0, row 4, column 2 gets 1 * 45 + 2 * 9 + 4 =
            // 67. A step of one row is then 9 cells and a step of one layer 45, so neighbours are
            // reached by adding offsets. RemoveAt repeats this formula, and the two must stay the
            // same.
            f.cell = static_cast<std::int32_t>((l + 1) * height * width +
                                               (tile.row - index.minRow_ + kRowPad) * width +
                                               (tile.column - index.minColumn_ + kColumnPad));
            f.source = &tile;
            index.fixed_.push_back(f);
        }
    }
    // Chains in scan order: walking backwards and pushing to the front leaves the first tile of
    // each cell at its head.
    index.next_.assign(count, -1);
    // If tiles 3 and 7 share a cell, 7 becomes the head first; then 3 takes its place with
    // next_[3] = 7.
    for (std::size_t i = count; i-- > 0;) {
        auto& head = index.head_[Index(index.fixed_[i].cell)];
        index.next_[i] = head;
        head = static_cast<std::int32_t>(i);
        if (index.fixed_[i].source->type == TileType::LOCKED) {
            index.lockedTiles_.push_back(static_cast<std::int32_t>(i));
        }
    }
    // The loop above met the locked tiles from last to first; this restores scan order.
    std::reverse(index.lockedTiles_.begin(), index.lockedTiles_.end());
    index.ComputeInitialState();
    return index;
}

// Fills present_ and the layer counts before the main loop, because CoveringLayer and CountCover
// read them there.
void BoardIndex::ComputeInitialState() {
    const std::size_t n = fixed_.size();
    present_.assign(n, 1);
    type_.resize(n);
    left_.assign(n, 0);
    right_.assign(n, 0);
    over_.assign(n, 0);
    free_.assign((n + 63) / 64, 0);
    for (std::size_t i = 0; i < n; ++i)
        type_[i] = fixed_[i].source->type;
    layerPresent_.assign(Index(layers_), 0);
    layerStart_.assign(Index(layers_) + 1, 0);
    for (std::size_t i = 0; i < n; ++i)
        ++layerPresent_[Index(fixed_[i].layer)];
    // Running sums: layers of 4, 0 and 3 tiles give starts 0, 4, 4 and 7, so an empty layer has an
    // empty range.
    for (std::int32_t l = 0; l < layers_; ++l)
        layerStart_[Index(l) + 1] = layerStart_[Index(l)] + layerPresent_[Index(l)];
    for (std::size_t y = 0; y < n; ++y) {
        const std::int32_t cell = fixed_[y].cell;
        for (std::int32_t dr = -1; dr <= 1; ++dr) {
            for (std::int32_t dc = -2; dc <= 2; ++dc) {
                if (dr == 0 && dc == 0) continue;  // the same anchor never blocks
                for (std::int32_t x = head_[Index(cell + dr * width_ + dc)]; x >= 0;
                     x = next_[Index(x)]) {
                    // A neighbour in the same column of an adjacent row (dc is 0) counts on both
                    // sides and so blocks the tile by itself; one at dc = -2 counts on the left
                    // only.
                    if (dc <= 0) ++left_[y];
                    if (dc >= 0) ++right_[y];
                }
            }
        }
        const std::int32_t cover = CoveringLayer(fixed_[y].layer);
        if (cover >= 0) over_[y] = CountCover(static_cast<std::int32_t>(y), cover);
        Refresh(static_cast<std::int32_t>(y));
    }
    // Taken once all counts are settled. Any new state that RemoveAt or SetTypeForGroup changes
    // needs a copy here and in Reset.
    initialLayerPresent_ = layerPresent_;
    initialPresent_ = present_;
    initialType_ = type_;
    initialLeft_ = left_;
    initialRight_ = right_;
    initialOver_ = over_;
    initialFree_ = free_;
}

void BoardIndex::Reset() {
    layerPresent_ = initialLayerPresent_;
    present_ = initialPresent_;
    type_ = initialType_;
    left_ = initialLeft_;
    right_ = initialRight_;
    over_ = initialOver_;
    free_ = initialFree_;
}

// Must run for a tile after any change to its presence, type or counts, or its bit in free_ goes
// stale.
void BoardIndex::Refresh(std::int32_t i) {
    const std::size_t k = Index(i);
    // One open side is enough: left 2, right 0 and nothing over it is free, while left 1 and right
    // 1 is not.
    const bool isFree = present_[k] != 0 && CanBeFree(type_[k]) &&
                        !(left_[k] > 0 && right_[k] > 0) && over_[k] == 0;
    // Tile 70 lives in word 70 >> 6 = 1, at bit 70 & 63 = 6.
    const std::uint64_t bit = std::uint64_t{1} << (i & 63);
    if (isFree) {
        free_[k >> 6] |= bit;
    } else {
        free_[k >> 6] &= ~bit;
    }
}

PuzzleTile BoardIndex::Record(std::int32_t i) const {
    const PuzzleTile& source = Source(i);
    return PuzzleTile(source.column, source.row, source.layer, source.tileValue, Type(i),
                      source.lockGroup);
}

void BoardIndex::CollectFree(std::vector<std::int32_t>& out) const {
    for (std::size_t w = 0; w < free_.size(); ++w) {
        // Clearing the lowest set bit each round visits only the free tiles, in rising order: bits
        // 10100 give 2, then 4.
        for (std::uint64_t bits = free_[w]; bits != 0; bits &= bits - 1) {
            out.push_back(static_cast<std::int32_t>(w * 64 + std::countr_zero(bits)));
        }
    }
}

void BoardIndex::RemoveAt(std::int32_t layer, std::int32_t row, std::int32_t column) {
    // Checked before the cell is computed, since a column outside the extent could land on a cell
    // of another row or outside the grid.
    if (layer < 0 || layer >= layers_ || row < minRow_ || row > maxRow_ || column < minColumn_ ||
        column > maxColumn_) {
        return;
    }
    const std::int32_t cell = static_cast<std::int32_t>((layer + 1) * std::int64_t{layerCells_} +
                                                        (row - minRow_ + kRowPad) * width_ +
                                                        (column - minColumn_ + kColumnPad));
    std::int32_t x = head_[Index(cell)];
    // Several tiles may share an anchor; passing over the removed ones makes repeated calls take
    // them in scan order.
    while (x >= 0 && !present_[Index(x)])
        x = next_[Index(x)];
    if (x < 0) return;
    present_[Index(x)] = 0;
    Refresh(x);

    // Neighbours in the same layer lose a blocker on the side that x was on.
    for (std::int32_t dr = -1; dr <= 1; ++dr) {
        for (std::int32_t dc = -2; dc <= 2; ++dc) {
            if (dr == 0 && dc == 0) continue;
            for (std::int32_t y = head_[Index(cell + dr * width_ + dc)]; y >= 0;
                 y = next_[Index(y)]) {
                // The counts of removed tiles are left to go stale. Only Reset brings a tile back,
                // and it restores the counts too.
                if (!present_[Index(y)]) continue;
                // y lies dc columns from x, so x lies -dc columns from y.
                if (dc >= 0) --left_[Index(y)];
                if (dc <= 0) --right_[Index(y)];
                Refresh(y);
            }
        }
    }
    // The tiles x covered: those of the next layer down that holds tiles.
    --layerPresent_[Index(layer)];
    // A tile is covered by the nearest layer above that holds tiles, so empty layers are skipped:
    // with layer 1 empty, a removal in layer 2 affects layer 0. Layers below `under` are covered
    // by `under` itself and do not change.
    std::int32_t under = layer - 1;
    while (under >= 0 && layerPresent_[Index(under)] == 0)
        --under;
    if (under < 0) return;
    // While the layer still holds tiles it remains the cover, so just the tiles within one row and
    // column of x lose one from over_.
    if (layerPresent_[Index(layer)] > 0) {
        const std::int32_t below = cell - (layer - under) * layerCells_;
        for (std::int32_t dr = -1; dr <= 1; ++dr) {
            for (std::int32_t dc = -1; dc <= 1; ++dc) {
                for (std::int32_t y = head_[Index(below + dr * width_ + dc)]; y >= 0;
                     y = next_[Index(y)]) {
                    if (!present_[Index(y)]) continue;
                    --over_[Index(y)];
                    Refresh(y);
                }
            }
        }
        return;
    }
    // x was the last tile of its layer: the layer under it is now covered by the next layer up
    // that still holds tiles.
    const std::int32_t cover = CoveringLayer(layer);
    // The old counts refer to a layer that is now empty, so they are recounted, not decremented.
    // When the last tile of layer 1 goes, layer 0 is counted against layer 2, or gets 0 if nothing
    // is left above.
    for (std::int32_t y = layerStart_[Index(under)]; y < layerStart_[Index(under) + 1]; ++y) {
        if (!present_[Index(y)]) continue;
        over_[Index(y)] = cover >= 0 ? CountCover(y, cover) : 0;
        Refresh(y);
    }
}

// Depends on the current layer counts, so RemoveAt must lower layerPresent_ before asking.
std::int32_t BoardIndex::CoveringLayer(std::int32_t layer) const {
    for (std::int32_t l = layer + 1; l < layers_; ++l) {
        if (layerPresent_[Index(l)] > 0) return l;
    }
    return -1;
}

// Counts the 3 by 3 block of anchors around the tile's own place in the given layer. The same
// anchor is included here, unlike in the side rule, as a tile straight above does cover.
std::int32_t BoardIndex::CountCover(std::int32_t i, std::int32_t layer) const {
    const Fixed& f = fixed_[Index(i)];
    const std::int32_t above = f.cell + (layer - f.layer) * layerCells_;
    std::int32_t count = 0;
    for (std::int32_t dr = -1; dr <= 1; ++dr) {
        for (std::int32_t dc = -1; dc <= 1; ++dc) {
            for (std::int32_t x = head_[Index(above + dr * width_ + dc)]; x >= 0;
                 x = next_[Index(x)]) {
                if (present_[Index(x)]) ++count;
            }
        }
    }
    return count;
}

void BoardIndex::SetTypeForGroup(std::int32_t lockGroup, TileType type) {
    for (const std::int32_t i : lockedTiles_) {
        const std::size_t k = Index(i);
        // Tests the current type, not the source type, so tiles already changed by an earlier call
        // are left alone.
        if (present_[k] && type_[k] == TileType::LOCKED && fixed_[k].group == lockGroup) {
            type_[k] = type;
            // Refreshing the tile itself is enough: its neighbours' blocker counts depend on its
            // presence, not on its type.
            Refresh(i);
        }
    }
}

std::int32_t BoardIndex::CountTiles() const {
    std::int32_t count = 0;
    for (std::size_t i = 0; i < fixed_.size(); ++i) {
        // LOCKED tiles count too, whether or not their group has been opened.
        if (present_[i] && type_[i] != TileType::IMMOBILE) ++count;
    }
    return count;
}
