/*
 * Holds the current values and, beside them, the latest change per key, so that a store can write
 * only what differs since its last flush. Reads look at the values alone, while Set and Delete
 * update both maps. A key holding the other kind of value reads as the default.
 */
#include "engine/KeyValueEntries.h"

namespace engine {

std::int32_t KeyValueEntries::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* value = std::get_if<std::int32_t>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

std::string KeyValueEntries::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const auto* value = std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : std::string(defaultValue);
}

void KeyValueEntries::Set(std::string_view key, StoredValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), value).first;
    } else {
        it->second = value;
    }
    // Replaces an earlier change to the key, so a Set after a Delete leaves just the new value
    // pending.
    pending_.insert_or_assign(std::string(key), std::optional<StoredValue>(std::move(value)));
}

void KeyValueEntries::Delete(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

void KeyValueEntries::Reset(Map values) {
    values_ = std::move(values);
    pending_.clear();
}

}  // namespace engine
