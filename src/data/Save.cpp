#include "data/Save.h"

#include <algorithm>
#include <string>

#include "base/PlatformLog.h"
#include "data/IntArray.h"
#include "engine/KeyValueStore.h"

namespace {

std::int32_t At(const std::vector<std::int32_t>& values, std::size_t k) {
    return k < values.size() ? values[k] : 0;
}

std::int32_t CountMedals(const std::vector<OneSave>& levels) {
    return static_cast<std::int32_t>(
        std::count_if(levels.begin(), levels.end(), [](const OneSave& s) { return s.medal != 0; }));
}

// The furthest level the results prove open: the level after the last one holding a medal,
// except after the last level of a set of nine, where the medal count decides (the level map
// opens the next set itself once the count is reached).
std::int32_t LastUnlockedFromResults(const std::vector<OneSave>& levels) {
    std::int32_t highest = 0;
    for (std::size_t k = 1; k < levels.size(); ++k) {
        if (levels[k].medal != 0) highest = static_cast<std::int32_t>(k);
    }
    if (highest == 0) return 1;
    const std::int32_t last = static_cast<std::int32_t>(levels.size()) - 1;
    return highest % 9 == 0 ? highest : std::min(highest + 1, last);
}

}  // namespace

void Save::SaveAll() const {
    std::vector<std::int32_t> ids, scores, times, medals;
    ids.reserve(levels.size());
    scores.reserve(levels.size());
    times.reserve(levels.size());
    medals.reserve(levels.size());
    for (const OneSave& level : levels) {
        ids.push_back(level.levelID);
        scores.push_back(level.score);
        times.push_back(level.levelTime);
        medals.push_back(level.medal);
    }
    const std::int32_t other[] = {lastUnlockedLevel, acquiredMedals};
    IntArray::Write(*store_, kIdsKey, ids);
    IntArray::Write(*store_, kScoresKey, scores);
    IntArray::Write(*store_, kTimesKey, times);
    IntArray::Write(*store_, kMedalsKey, medals);
    IntArray::Write(*store_, kOtherKey, other);
}

// A damaged store (arrays of unequal length, an id that is not its index, "Save_oth" short)
// loses as little as possible: every entry any of the four arrays reaches is kept, with its
// intact values and 0 where an array ends; ids always come from the index, which is what they
// must be. When the arrays disagree the medal count is recounted from the entries, so that
// later first medals count right; a missing "Save_oth" never lowers the unlocked level below
// what the medals prove. Each repair is written to the platform log; the store itself is
// rewritten by the next save.
void Save::LoadAll() {
    const auto ids = IntArray::Read(*store_, kIdsKey);
    const auto scores = IntArray::Read(*store_, kScoresKey);
    const auto times = IntArray::Read(*store_, kTimesKey);
    const auto medals = IntArray::Read(*store_, kMedalsKey);
    const auto other = IntArray::Read(*store_, kOtherKey);

    const std::size_t count = std::max({ids.size(), scores.size(), times.size(), medals.size()});
    bool levelsDamaged = ids.size() != count || scores.size() != count || times.size() != count ||
                         medals.size() != count;
    levels.clear();
    levels.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        const auto id = static_cast<std::int32_t>(k);
        if (k < ids.size() && ids[k] != id) levelsDamaged = true;
        levels.emplace_back(id, At(scores, k), At(times, k), At(medals, k));
    }
    if (levelsDamaged) {
        engine::PlatformLog::Write(
            "Player data: the level results are damaged (entries in " + std::string(kIdsKey) + " " +
            std::to_string(ids.size()) + ", " + std::string(kScoresKey) + " " +
            std::to_string(scores.size()) + ", " + std::string(kTimesKey) + " " +
            std::to_string(times.size()) + ", " + std::string(kMedalsKey) + " " +
            std::to_string(medals.size()) +
            "); kept what is intact, missing values are 0, the medal count is recounted");
    }

    if (other.size() >= 2) {
        lastUnlockedLevel = other[0];
        acquiredMedals = other[1];
    } else {
        // Absent on a first run (nothing stored yet) is no damage.
        if (store_->HasKey(kOtherKey) || count > 0) {
            engine::PlatformLog::Write("Player data: " + std::string(kOtherKey) + " holds " +
                                       std::to_string(other.size()) +
                                       " of 2 values; the rest is taken from the results");
        }
        lastUnlockedLevel =
            other.empty() ? std::max(lastUnlockedLevel, LastUnlockedFromResults(levels)) : other[0];
        acquiredMedals = std::max(acquiredMedals, CountMedals(levels));
    }
    if (levelsDamaged) acquiredMedals = CountMedals(levels);
}

void Save::AssignValues(const Save& other) {
    if (this == &other) return;
    levels = other.levels;
    lastUnlockedLevel = other.lastUnlockedLevel;
    acquiredMedals = other.acquiredMedals;
}
