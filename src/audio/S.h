#pragma once

#include <cstdint>
#include <string_view>

// Sound effect ids: the index of each effect's clip in AM::sounds. The numbers are fixed; the
// comment says when the game plays each one.
enum class S : std::int32_t {
    CLICK = 0,                 // never (buttons use AM::buttonSound)
    PLAY = 1,                  // the menu's play button
    LOCKED = 2,                // never
    LOCK_TILE = 3,             // locked tiles shown locked (level start, undo)
    UNLOCK_TILE = 4,           // an unlocking pair removed
    TILE_SELECT = 5,           // a tile selected
    TILE_SELECT_WRONG = 6,     // a tile that is not free tapped
    ROTATE = 7,                // a tile turns over
    ROTATE_BACK = 8,           // a tile turns back
    MATCHED = 9,               // a matched pair starts flying to the last-move box
    LEVEL_START = 10,          // the board of a level has been built
    TOOL_UNDO = 11,            // undo used
    TOOL_SHUFFLE = 12,         // shuffle confirmed
    TOOL_DRAGON = 13,          // never
    TOOL_HINT = 14,            // hint used
    TOOL_LUCK = 15,            // lucky charm used
    TOOL_SMOKE = 16,           // smoke bomb used
    LOST_MEDAL = 17,           // the time bar loses a medal
    MEDAL_GOLD = 18,           // the results panel shows gold
    MEDAL_SILVER = 19,         // ... silver
    MEDAL_BRONZE = 20,         // ... bronze
    AWARD_COINS = 21,          // awarded coins counted up
    AWARD_COIN_PARTICLE = 22,  // a coin flies to the chest
    AWARD_TOOL_1 = 23,         // the first to sixth tool award shown, in order
    AWARD_TOOL_2 = 24,
    AWARD_TOOL_3 = 25,
    AWARD_TOOL_4 = 26,
    AWARD_TOOL_5 = 27,
    AWARD_TOOL_6 = 28,
};

inline constexpr int kSoundCount = 29;

// The id's name as written above ("TILE_SELECT"); empty outside the enumeration.
std::string_view SoundName(S sound);
