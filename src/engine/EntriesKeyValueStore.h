#pragma once

#include "engine/KeyValueEntries.h"
#include "engine/KeyValueStore.h"

namespace engine {

// The part every store shares: values live in a KeyValueEntries, where reads and sets go at
// once; only the derived store's Flush decides what reaches storage.
class EntriesKeyValueStore : public KeyValueStore {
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

  protected:
    KeyValueEntries entries_;
};

}  // namespace engine
