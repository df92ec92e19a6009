#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The player's key-value store: integers and texts by key. Sets are visible to reads at once;
// Flush makes everything set so far persistent in one step, so storage holds either the state
// of one flush or of the next, never a mix of the two.
//
// A key holds one kind of value at a time; asking for the other kind gives the default.
class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const = 0;
    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual std::string GetString(std::string_view key,
                                  std::string_view defaultValue = {}) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    // Writes every change since the last flush. Returns false when storage could not be
    // written; the changes then stay pending and the next flush tries again.
    virtual bool Flush() = 0;
};

}  // namespace engine
