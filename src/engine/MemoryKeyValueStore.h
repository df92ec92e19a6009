#pragma once

#include "engine/KeyValueEntries.h"
#include "engine/KeyValueStore.h"

namespace engine {

// A store that lives in memory only, for tests and tools. It keeps what the last flush
// "wrote" apart from the live values, so a test can check that the game flushes what it sets.
class MemoryKeyValueStore final : public KeyValueStore {
  public:
    bool HasKey(std::string_view key) const override { return entries_.Has(key); }
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const override {
        return entries_.GetInt(key, defaultValue);
    }
    void SetInt(std::string_view key, std::int32_t value) override { entries_.Set(key, value); }
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override {
        return entries_.GetString(key, defaultValue);
    }
    void SetString(std::string_view key, std::string_view value) override {
        entries_.Set(key, std::string(value));
    }
    void DeleteKey(std::string_view key) override { entries_.Delete(key); }
    bool Flush() override;

    // The values as of the last flush: what a restart would see.
    const KeyValueEntries::Map& Flushed() const { return flushed_; }
    bool HasUnflushedChanges() const { return !entries_.PendingChanges().empty(); }
    int FlushCount() const { return flushCount_; }

  private:
    KeyValueEntries entries_;
    KeyValueEntries::Map flushed_;
    int flushCount_ = 0;
};

}  // namespace engine
