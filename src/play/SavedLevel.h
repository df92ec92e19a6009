#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/PuzzleLevel.h"
#include "board/PuzzleTile.h"

namespace engine {
class KeyValueStore;
}

// A level in play as it stood at its last scored move, kept in the store so that a closed
// window or a lost process can continue it. One record at a time, under "Save_lvl".
//
// Stored as Base64 of: the magic "MJLV", a format version byte, the fields below in order
// (integers little-endian, texts as a 16-bit length and bytes, lists as a 32-bit count), and a
// CRC-32 of everything before it. A record that fails any check reads as none.
struct SavedLevel {
    static constexpr std::string_view kKey = "Save_lvl";
    static constexpr std::uint8_t kVersion = 1;

    struct UndoEntry {
        PuzzleTile tile;
        bool burned = false;  // taken by the dragon's breath (no score entry)
        friend bool operator==(const UndoEntry&, const UndoEntry&) = default;
    };

    std::int32_t levelID = 0;
    // Of the level file's layout, so that a changed file is noticed (see LevelFingerprint).
    std::uint32_t levelFingerprint = 0;
    std::uint32_t dealSeed = 0;
    std::int32_t score = 0;
    std::int32_t remainingTiles = 0;
    float timeFromStart = 0;
    float scoreBonus = 0;
    float scoreBonusTime = 0;
    // Points of each scored move, oldest first (undo takes the newest back).
    std::vector<float> scoreOverSession;
    // The six tool counts (undo, shuffle, hint, dragon, smoke, luck) as they stood then.
    std::array<std::int32_t, 6> tools{};
    // Seconds of play the lucky charm still had to run; 0 when it was not at work.
    float luckLeft = 0;
    // Which scissor picture each lock group shows.
    std::vector<std::int32_t> scissors;
    // The tiles on the board in the board model's order (the order scans follow).
    std::vector<PuzzleTile> board;
    // The undo list, oldest first.
    std::vector<UndoEntry> undo;
    // The move the hint would show next, in order.
    std::vector<PuzzleTile> solution;

    friend bool operator==(const SavedLevel&, const SavedLevel&) = default;

    std::string Encode() const;
    // Nothing for text that is not a whole record of this version; `why` says what is wrong.
    static std::optional<SavedLevel> Decode(std::string_view text, std::string* why = nullptr);

    // The record in the store, if there is a readable one. A damaged record is reported to the
    // platform log and moved to "Save_lvl.damaged" (it can never be continued).
    static std::optional<SavedLevel> Read(engine::KeyValueStore& store);
    // Sets the record and flushes it: the level's state and the tool counts in it become
    // durable together. False when the store could not be written.
    static bool Write(engine::KeyValueStore& store, const SavedLevel& saved);
    // Removes the record (and flushes) when there is one.
    static void Drop(engine::KeyValueStore& store);
    // Removes the record when it is one of `levelID` (or unreadable); another level's record
    // stays for its own offer.
    static void DropLevel(engine::KeyValueStore& store, std::int32_t levelID);
};

// A checksum of what a saved state depends on in a level file: the mode, the tile sets and
// every slot (place, type and lock group) in file order.
std::uint32_t LevelFingerprint(const PuzzleLevel& level);
