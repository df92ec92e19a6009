#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "board/GameMode.h"
#include "board/PuzzlePattern.h"
#include "board/TileSet.h"

// Tile sets keep the order of the level file: the value list is built in that order.
using TileSetCounts = std::vector<std::pair<TileSet, std::int32_t>>;

// The in-memory form of one level: layout, faces to deal, medal times and awards per medal.
// A copy made by assignment is deep, like CopyLevel.
struct PuzzleLevel {
    std::string levelName;
    PuzzlePattern pattern;
    TileSetCounts tileSets;
    GameMode gameModes = GameMode::CLASSIC;
    float goldTime = 0, silverTime = 0, bronzeTime = 0;
    float failTime = 0;
    float goldAward = 0, silverAward = 0, bronzeAward = 0, passAward = 0;
    float goldCoins = 0, goldReplay = 0, goldShuffle = 0, goldHint = 0, goldDragon = 0,
          goldSmoke = 0, goldLuck = 0;
    float silverCoins = 0, silverReplay = 0, silverShuffle = 0, silverHint = 0, silverDragon = 0,
          silverSmoke = 0, silverLuck = 0;
    float bronzeCoins = 0, bronzeReplay = 0, bronzeShuffle = 0, bronzeHint = 0, bronzeDragon = 0,
          bronzeSmoke = 0, bronzeLuck = 0;
    float passCoins = 0, passReplay = 0, passShuffle = 0, passHint = 0, passDragon = 0,
          passSmoke = 0, passLuck = 0;
    std::int32_t numberOfTiles = 0, numberOfReversedTiles = 0, numberOfStartingTiles = 0;

    // A new level always has one empty layer.
    PuzzleLevel() { AddLayer(); }
    PuzzleLevel(std::int32_t columns, std::int32_t rows) : pattern(columns, rows) { AddLayer(); }

    void AddLayer() { pattern.Layers.emplace_back(); }

    // The layer at index ID, or null when there is none.
    PuzzleLayer* GetLayer(std::int32_t ID) {
        if (ID < 0 || ID >= LayersCount()) return nullptr;
        return &pattern.Layers[static_cast<std::size_t>(ID)];
    }
    const PuzzleLayer* GetLayer(std::int32_t ID) const {
        return const_cast<PuzzleLevel*>(this)->GetLayer(ID);
    }

    std::int32_t LayersCount() const { return static_cast<std::int32_t>(pattern.Layers.size()); }

    friend bool operator==(const PuzzleLevel&, const PuzzleLevel&) = default;
};
