#pragma once

#include <optional>
#include <string>

#include "engine/EntriesKeyValueStore.h"

namespace engine {

// The player's store in the browser: every value in one text under one localStorage key, so a
// flush is a single setItem that the browser writes whole or not at all. The text starts with a
// format line and ends with a checksum line; a text that fails either is kept under
// "<key>.damaged-<stamp>" (never deleted) and the store starts fresh, with a log line naming
// the key and the problem (where no copy fits, the store leaves the text alone and does not
// write). A flush the browser refuses (full storage, storage switched off)
// returns false and keeps the changes pending for the next one.
class WebKeyValueStore final : public EntriesKeyValueStore {
  public:
    static constexpr const char* kDefaultKey = "mahjong.save";

    explicit WebKeyValueStore(std::string storageKey = kDefaultKey);
    ~WebKeyValueStore() override;
    WebKeyValueStore(const WebKeyValueStore&) = delete;
    WebKeyValueStore& operator=(const WebKeyValueStore&) = delete;

    bool Flush() override;

    const std::string& StorageKey() const { return storageKey_; }
    // Where a damaged text found at opening was moved, if one was.
    const std::optional<std::string>& DamagedCopy() const { return damagedCopy_; }

    // The text of a set of values, and back; nothing (with the problem in `problem`) for a text
    // that is not one this store wrote whole.
    static std::string Encode(const KeyValueEntries::Map& values);
    static std::optional<KeyValueEntries::Map> Decode(const std::string& text,
                                                      std::string& problem);

  private:
    std::string storageKey_;
    std::optional<std::string> damagedCopy_;
    bool readOnly_ = false;  // a damaged text that could not be copied stays untouched
};

}  // namespace engine
