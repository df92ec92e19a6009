#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "board/PuzzleLevel.h"

// A private, index-based copy of a layout for the deal generator and the move searches. It gives
// the same answers as the plain free-tile rule on a CopyLevel copy edited with
// RemoveTileAtLocation and SetTileTypeForGroup, but keeps every tile's neighbour counts up to
// date on each removal instead of rescanning layers, so a free list costs a walk over a bitset.
//
// Tiles are numbered in scan order (layers from 0 upwards, tiles in list order); every list it
// hands out is in that order. The source level must outlive the index and keep its structure.
class BoardIndex {
  public:
    // Nothing when the layout does not suit the index: a tile whose `layer` differs from the index
    // of its layer, or an extent too large for a dense grid. Callers then use the plain rule.
    static std::optional<BoardIndex> Build(const PuzzleLevel& level);

    std::int32_t Size() const { return static_cast<std::int32_t>(fixed_.size()); }

    // Back to the board as built: every tile present with its source type.
    void Reset();

    bool IsPresent(std::int32_t i) const { return present_[Index(i)] != 0; }
    bool IsFree(std::int32_t i) const { return ((free_[Index(i) >> 6] >> (i & 63)) & 1u) != 0; }
    TileType Type(std::int32_t i) const { return type_[Index(i)]; }
    std::int32_t Group(std::int32_t i) const { return fixed_[Index(i)].group; }
    std::int32_t Layer(std::int32_t i) const { return fixed_[Index(i)].layer; }
    const PuzzleTile& Source(std::int32_t i) const { return *fixed_[Index(i)].source; }

    // A copy of the tile as it stands in the private copy (source record, current type).
    PuzzleTile Record(std::int32_t i) const;

    // Free tiles, in scan order, appended to out.
    void CollectFree(std::vector<std::int32_t>& out) const;

    // Removes the first present tile anchored at (row, column) in that layer, as
    // RemoveTileAtLocation does on a copy; nothing when there is none.
    void RemoveAt(std::int32_t layer, std::int32_t row, std::int32_t column);

    // Every present LOCKED tile of the group gets the type, as SetTileTypeForGroup does.
    void SetTypeForGroup(std::int32_t lockGroup, TileType type);

    // Present tiles that are not IMMOBILE.
    std::int32_t CountTiles() const;

    // Layer and list position, in the source, of the first tile anchored where tile i is: the
    // tile GetTileDataAtLocation finds at that place.
    std::int32_t FirstAtAnchor(std::int32_t i) const { return head_[fixed_[Index(i)].cell]; }
    std::int32_t PositionInLayer(std::int32_t i) const { return fixed_[Index(i)].position; }

  private:
    struct Fixed {
        std::int32_t row = 0;
        std::int32_t column = 0;
        std::int32_t layer = 0;
        std::int32_t group = 0;
        std::int32_t position = 0;  // index in its source layer
        std::int32_t cell = 0;      // grid cell of its anchor
        const PuzzleTile* source = nullptr;
    };

    static std::size_t Index(std::int32_t i) { return static_cast<std::size_t>(i); }
    void Refresh(std::int32_t i);
    void ComputeInitialState();
    // The next layer above `layer` with a present tile, or -1: the one whose tiles cover it.
    std::int32_t CoveringLayer(std::int32_t layer) const;
    // Present tiles of `layer` over tile i's anchor.
    std::int32_t CountCover(std::int32_t i, std::int32_t layer) const;

    std::vector<Fixed> fixed_;
    // Dense grid of anchor cells per layer, padded so that every neighbour offset stays inside:
    // head_ holds the first tile anchored in a cell (scan order), next_ the following ones.
    std::vector<std::int32_t> head_;
    std::vector<std::int32_t> next_;
    std::vector<std::int32_t> lockedTiles_;  // tiles that are LOCKED in the source
    std::int64_t minRow_ = 0, maxRow_ = -1, minColumn_ = 0, maxColumn_ = -1;
    std::int32_t layers_ = 0, width_ = 0, layerCells_ = 0;

    // Tiles of each layer in scan order: layer l holds [layerStart_[l], layerStart_[l + 1]).
    std::vector<std::int32_t> layerStart_;

    // Board state: what is present (and how many per layer), the current types, and for each
    // tile how many present tiles block its left side, its right side, and lie over it (in the
    // next layer up that holds tiles).
    std::vector<std::int32_t> layerPresent_, initialLayerPresent_;
    std::vector<std::uint8_t> present_;
    std::vector<TileType> type_;
    std::vector<std::int32_t> left_, right_, over_;
    std::vector<std::uint64_t> free_;
    std::vector<std::uint8_t> initialPresent_;
    std::vector<TileType> initialType_;
    std::vector<std::int32_t> initialLeft_, initialRight_, initialOver_;
    std::vector<std::uint64_t> initialFree_;
};
