#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "data/OneSave.h"

namespace engine {
class KeyValueStore;
}

// The per-level results and the two progress counters, kept in five integer arrays of the
// key-value store. The record reads and writes through the store it was made for; the store
// must outlive it.
class Save {
  public:
    static constexpr std::string_view kIdsKey = "Save_ids";
    static constexpr std::string_view kScoresKey = "Save_sco";
    static constexpr std::string_view kTimesKey = "Save_tim";
    static constexpr std::string_view kMedalsKey = "Save_med";
    static constexpr std::string_view kOtherKey = "Save_oth";

    // Empty levels, lastUnlockedLevel 1, acquiredMedals 0.
    explicit Save(engine::KeyValueStore& store) : store_(&store) {}

    std::vector<OneSave> levels;  // index = level id; entry 0 is no playable level
    std::int32_t lastUnlockedLevel = 1;
    std::int32_t acquiredMedals = 0;

    // Writes the five arrays. Does not flush: the caller decides when the store is made
    // durable.
    void SaveAll() const;
    // Replaces levels and the counters with what the store holds. A damaged store is read as
    // far as it is intact (see the definition) and never read past the end of an array.
    void LoadAll();

    engine::KeyValueStore& store() const { return *store_; }
    // Copies the record's values (not its store link) from another record.
    void AssignValues(const Save& other);

  private:
    engine::KeyValueStore* store_;
};
