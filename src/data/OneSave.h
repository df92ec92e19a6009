#pragma once

#include <cstdint>

// The stored result of one level. Medals: 0 none, 1 bronze, 2 silver, 3 gold.
struct OneSave {
    std::int32_t levelID = 0;    // equals the entry's index in Save::levels
    std::int32_t score = 0;      // best score
    std::int32_t levelTime = 0;  // best time in whole seconds; 0 while none is recorded
    std::int32_t medal = 0;      // best medal

    OneSave() = default;
    OneSave(std::int32_t levelID, std::int32_t score, std::int32_t levelTime, std::int32_t medal)
        : levelID(levelID), score(score), levelTime(levelTime), medal(medal) {}
    OneSave(const OneSave& save) = default;
    OneSave& operator=(const OneSave& save) = default;

    friend bool operator==(const OneSave&, const OneSave&) = default;
};
