/*
 * Turns a won level's time and score into a medal and merges them into the level's saved entry, so
 * a worse replay lowers nothing. The entry and the tools are saved first, and only then is the
 * next level considered, with a second full save if it opens.
 */
#include "play/LevelResult.h"

#include <algorithm>
#include <cmath>

#include "board/PuzzleLevel.h"
#include "data/Save.h"
#include "data/X.h"

int MedalForTime(const PuzzleLevel& level, float t) {
    if (t < level.goldTime) return 3;
    if (t < level.silverTime) return 2;
    if (t < level.bronzeTime) return 1;
    return 0;
}

LevelResultOutcome WriteLevelResult(X& x, std::int32_t levelID, const PuzzleLevel& level,
                                    float time, std::int32_t score, std::int32_t lastLevel) {
    LevelResultOutcome out;
    out.levelID = levelID;
    out.medal = MedalForTime(level, time);

    Save& before = x.GetSave();
    OneSave stored(levelID, 0, 0, 0);
    // An ID outside the stored list starts from a blank entry.
    if (levelID >= 0 && static_cast<std::size_t>(levelID) < before.levels.size())
        stored = before.levels[static_cast<std::size_t>(levelID)];
    OneSave copy = stored;
    copy.levelID = levelID;
    copy.medal = std::max(stored.medal, out.medal);
    copy.score = std::max(stored.score, score);
    // nearbyint rounds a half to the even neighbour in the default rounding mode.
    const auto seconds = static_cast<std::int32_t>(std::nearbyint(time));
    // A stored time of 0 counts as none yet. Otherwise only fewer seconds win: 62.5 rounds to 62
    // and replaces 63.
    if (stored.levelTime == 0 || stored.levelTime > seconds) copy.levelTime = seconds;
    x.SaveLevel(copy);
    x.SaveTools();
    out.saved = copy;

    Save& save = x.GetSave();
    const bool endOfSet = levelID % 9 == 0;
    const bool atFrontier = save.lastUnlockedLevel == levelID;
    // Winning level 18 needs 18 medals; level 17 needs none.
    const bool allowed = endOfSet ? save.acquiredMedals >= levelID : true;
    if (atFrontier && allowed && save.lastUnlockedLevel < lastLevel) {
        save.lastUnlockedLevel = std::min(save.lastUnlockedLevel + 1, lastLevel);
        x.SaveFull();
        out.unlocked = true;
    }
    out.lastUnlockedLevel = save.lastUnlockedLevel;
    return out;
}
