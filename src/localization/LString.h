/*
 * Gives the keys of the localization texts names that the compiler checks: a misspelt constant
 * does not build, while a misspelt string literal shows up only when a screen asks for its text. A
 * constant goes to the text lookup, which compares keys exactly, letter case included. A key that
 * the loaded resource lacks reads as an empty text, and when no text could be loaded the key
 * itself is shown. The constants are views of string literals, so they can be copied and kept
 * without any thought of lifetime. The list at the end repeats each constant by hand, so a new key
 * needs both a declaration and a list entry.
 */
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The text keys of the localization resource, in the order of the key table. Each constant's
// value is its own name, except LANG_ID, whose value is "lang_id". Callers pass these constants
// to LocalizationManager::GetText, or the same strings written out.
struct LString final {
    // The only value in lower case. Since lookups are exact, passing the constant's name written
    // out as "LANG_ID" would not find this entry.
    static constexpr std::string_view LANG_ID = "lang_id";
    // Stands alone as the title of the goal panel in the level prompt; the goal sentence itself is
    // built from the GOAL_ keys further down.
    static constexpr std::string_view GOAL = "GOAL";
    static constexpr std::string_view INSTRUCTIONS_TITLE = "INSTRUCTIONS_TITLE";
    static constexpr std::string_view INSTRUCTIONS = "INSTRUCTIONS";
    static constexpr std::string_view INSTR_TOOLS = "INSTR_TOOLS";
    static constexpr std::string_view INSTR_UNDO = "INSTR_UNDO";
    static constexpr std::string_view INSTR_SHUFFLE = "INSTR_SHUFFLE";
    static constexpr std::string_view INSTR_HINT = "INSTR_HINT";
    static constexpr std::string_view INSTR_DRAGON = "INSTR_DRAGON";
    static constexpr std::string_view INSTR_SMOKE = "INSTR_SMOKE";
    static constexpr std::string_view INSTR_LUCK = "INSTR_LUCK";
    static constexpr std::string_view KEYS_UNDO = "KEYS_UNDO";
    static constexpr std::string_view KEYS_SHUFFLE = "KEYS_SHUFFLE";
    static constexpr std::string_view KEYS_HINT = "KEYS_HINT";
    static constexpr std::string_view TOOL_UNDO = "TOOL_UNDO";
    static constexpr std::string_view TOOL_SHUFFLE_1 = "TOOL_SHUFFLE_1";
    // The message ToolShuffle shows after it has taken one unit of the tool.
    static constexpr std::string_view TOOL_SHUFFLE_2 = "TOOL_SHUFFLE_2";
    static constexpr std::string_view TOOL_HINT = "TOOL_HINT";
    static constexpr std::string_view TOOL_DRAGON = "TOOL_DRAGON";
    static constexpr std::string_view TOOL_SMOKE = "TOOL_SMOKE";
    // Shown by ToolLuckyCharm with a hold of 5, where the other five tools pass 2. The key says
    // CHARM although the matching sound and instruction key say LUCK, so a search for one word
    // misses the other.
    static constexpr std::string_view TOOL_CHARM = "TOOL_CHARM";
    static constexpr std::string_view RESTART = "RESTART";
    static constexpr std::string_view SURE = "SURE";
    // The menu's offer to continue a kept level; "[n]" is the level's number.
    static constexpr std::string_view RESUME_LEVEL = "RESUME_LEVEL";
    static constexpr std::string_view RESUME_YES = "RESUME_YES";
    static constexpr std::string_view RESUME_NO = "RESUME_NO";
    // LevelPanel adds a space and the set's number counted from one, so panel 0 is captioned with
    // 1. The text needs no trailing space of its own.
    static constexpr std::string_view LEVEL_SET = "LEVEL_SET";
    // The level prompt adds a space and the stored level ID after this text.
    static constexpr std::string_view LEVEL = "LEVEL";
    // First half of the caption of a closed set. The number of missing medals goes between this
    // text and GET_MEDALS_2, with one space added on each side, so a translation has to read
    // correctly around a number.
    static constexpr std::string_view GET_MEDALS_1 = "GET_MEDALS_1";
    static constexpr std::string_view GET_MEDALS_2 = "GET_MEDALS_2";
    // Goal sentence for each game mode other than FIND. The level prompt replaces its time
    // placeholder with a time such as 01:35; in a text without the placeholder the time is added
    // at the end.
    static constexpr std::string_view GOAL_CLASSIC = "GOAL_CLASSIC";
    static constexpr std::string_view GOAL_FIND = "GOAL_FIND";
    // Closes the goal sentence while the stored medal is 0. The next medal values, 1 and 2, pick
    // GOAL_SILVER and GOAL_GOLD, so the suffix names the medal still to be won and not the one
    // held.
    static constexpr std::string_view GOAL_BRONZE = "GOAL_BRONZE";
    static constexpr std::string_view GOAL_SILVER = "GOAL_SILVER";
    static constexpr std::string_view GOAL_GOLD = "GOAL_GOLD";
    static constexpr std::string_view GOAL_ALL = "GOAL_ALL";
    // PLAY and SHOP are written to their labels whenever the level prompt refreshes its tool
    // counts, not just once when the prompt is created.
    static constexpr std::string_view PLAY = "PLAY";
    static constexpr std::string_view SHOP = "SHOP";
    static constexpr std::string_view LEVEL_COMPLETE_1 = "LEVEL_COMPLETE_1";
    static constexpr std::string_view LEVEL_COMPLETE_2 = "LEVEL_COMPLETE_2";
    static constexpr std::string_view COMPLETE_GOLD = "COMPLETE_GOLD";
    static constexpr std::string_view COMPLETE_SILVER = "COMPLETE_SILVER";
    static constexpr std::string_view COMPLETE_BRONZE = "COMPLETE_BRONZE";
    static constexpr std::string_view COMPLETE_NOMEDAL = "COMPLETE_NOMEDAL";
    static constexpr std::string_view RES_TIME = "RES_TIME";
    static constexpr std::string_view RES_SCORE = "RES_SCORE";
    static constexpr std::string_view NEXT = "NEXT";
    static constexpr std::string_view AWARDS = "AWARDS";
    static constexpr std::string_view NO_AWARDS = "NO_AWARDS";
    static constexpr std::string_view MORE_AWARDS_1 = "MORE_AWARDS_1";
    static constexpr std::string_view MORE_AWARDS_2 = "MORE_AWARDS_2";
    static constexpr std::string_view ALL_AWARDS = "ALL_AWARDS";
    static constexpr std::string_view NO_MOVES_1 = "NO_MOVES_1";
    static constexpr std::string_view NO_MOVES_2 = "NO_MOVES_2";
    static constexpr std::string_view TUTORIAL_1 = "TUTORIAL_1";
    // The tutorial keys are out of numeric order here and in the list below: 7 and 12 come
    // straight after 1. The order is that of the key table, so sorting them would break the match.
    static constexpr std::string_view TUTORIAL_7 = "TUTORIAL_7";
    static constexpr std::string_view TUTORIAL_12 = "TUTORIAL_12";
    static constexpr std::string_view TUTORIAL_2 = "TUTORIAL_2";
    static constexpr std::string_view TUTORIAL_3 = "TUTORIAL_3";
    static constexpr std::string_view TUTORIAL_4 = "TUTORIAL_4";
    static constexpr std::string_view TUTORIAL_5 = "TUTORIAL_5";
    static constexpr std::string_view TUTORIAL_6 = "TUTORIAL_6";
    static constexpr std::string_view TUTORIAL_8 = "TUTORIAL_8";
    static constexpr std::string_view TUTORIAL_9 = "TUTORIAL_9";
    static constexpr std::string_view TUTORIAL_10 = "TUTORIAL_10";
    static constexpr std::string_view TUTORIAL_11 = "TUTORIAL_11";
    static constexpr std::string_view TUTORIAL_13 = "TUTORIAL_13";
    static constexpr std::string_view TUTORIAL_14 = "TUTORIAL_14";
    static constexpr std::string_view TUTORIAL_15 = "TUTORIAL_15";
    static constexpr std::string_view TUTORIAL_16 = "TUTORIAL_16";
    static constexpr std::string_view TUTORIAL_17 = "TUTORIAL_17";
    static constexpr std::string_view TUTORIAL_18 = "TUTORIAL_18";
    static constexpr std::string_view TUTORIAL_19 = "TUTORIAL_19";
    static constexpr std::string_view ENDGAME_1 = "ENDGAME_1";
    static constexpr std::string_view ENDGAME_2 = "ENDGAME_2";
    // Closes the goal sentence once the stored medal is 3. The time before it is then the player's
    // stored level time and not a limit set by the level.
    static constexpr std::string_view GOAL_BEST = "GOAL_BEST";
    static constexpr std::string_view GAME_PAUSED = "GAME_PAUSED";
    static constexpr std::string_view DEAD_END = "DEAD_END";
    static constexpr std::string_view DEAD_END_SWITCH = "DEAD_END_SWITCH";
    static constexpr std::string_view SWITCH_ON = "SWITCH_ON";
    static constexpr std::string_view SWITCH_OFF = "SWITCH_OFF";
    static constexpr std::string_view DEAL = "DEAL";
    static constexpr std::string_view SCORE = "SCORE";
    static constexpr std::string_view CANCEL = "CANCEL";
    static constexpr std::string_view YES = "YES";
    static constexpr std::string_view NO = "NO";
    static constexpr std::string_view RATE_US = "RATE_US";
    static constexpr std::string_view GIVE_US_STARS = "GIVE_US_STARS";
    static constexpr std::string_view THANK_YOU = "THANK_YOU";

    // Every key, in table order; the count follows the list, so a key added here is counted.
    // clang-format off
    static constexpr auto kAll = std::to_array<std::string_view>({
        LANG_ID, GOAL, INSTRUCTIONS_TITLE, INSTRUCTIONS, INSTR_TOOLS, INSTR_UNDO, INSTR_SHUFFLE,
        INSTR_HINT, INSTR_DRAGON, INSTR_SMOKE, INSTR_LUCK, KEYS_UNDO, KEYS_SHUFFLE, KEYS_HINT,
        TOOL_UNDO, TOOL_SHUFFLE_1, TOOL_SHUFFLE_2, TOOL_HINT, TOOL_DRAGON, TOOL_SMOKE, TOOL_CHARM,
        RESTART, SURE, RESUME_LEVEL, RESUME_YES, RESUME_NO, LEVEL_SET, LEVEL, GET_MEDALS_1,
        GET_MEDALS_2, GOAL_CLASSIC, GOAL_FIND, GOAL_BRONZE, GOAL_SILVER,
        GOAL_GOLD, GOAL_ALL, PLAY, SHOP, LEVEL_COMPLETE_1, LEVEL_COMPLETE_2, COMPLETE_GOLD,
        COMPLETE_SILVER, COMPLETE_BRONZE, COMPLETE_NOMEDAL, RES_TIME, RES_SCORE, NEXT, AWARDS,
        NO_AWARDS, MORE_AWARDS_1, MORE_AWARDS_2, ALL_AWARDS, NO_MOVES_1, NO_MOVES_2, TUTORIAL_1,
        TUTORIAL_7, TUTORIAL_12, TUTORIAL_2, TUTORIAL_3, TUTORIAL_4, TUTORIAL_5, TUTORIAL_6,
        TUTORIAL_8, TUTORIAL_9, TUTORIAL_10, TUTORIAL_11, TUTORIAL_13, TUTORIAL_14, TUTORIAL_15,
        TUTORIAL_16, TUTORIAL_17, TUTORIAL_18, TUTORIAL_19, ENDGAME_1, ENDGAME_2, GOAL_BEST,
        GAME_PAUSED, DEAD_END, DEAD_END_SWITCH, SWITCH_ON, SWITCH_OFF, DEAL, SCORE, CANCEL, YES,
        NO, RATE_US, GIVE_US_STARS, THANK_YOU,
    });
    // Worked out at compile time from the list, which now gives 89. A constant that is declared
    // but left out of the list is not counted.
    static constexpr std::size_t kCount = kAll.size();
    // clang-format on
};
