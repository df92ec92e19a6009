#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// A stored value: an integer or a text.
using StoredValue = std::variant<std::int32_t, std::string>;

// The in-memory view both stores share: the current values plus the changes made since the
// last flush (a missing value means the key was deleted).
class KeyValueEntries {
  public:
    using Map = std::map<std::string, StoredValue, std::less<>>;
    using Changes = std::map<std::string, std::optional<StoredValue>, std::less<>>;

    bool Has(std::string_view key) const { return values_.find(key) != values_.end(); }
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    void Set(std::string_view key, StoredValue value);
    void Delete(std::string_view key);

    // Replaces everything with values read from storage; no change is pending afterwards.
    void Reset(Map values);
    const Map& Values() const { return values_; }
    const Changes& PendingChanges() const { return pending_; }
    void ClearPending() { pending_.clear(); }

  private:
    Map values_;
    Changes pending_;
};

}  // namespace engine
