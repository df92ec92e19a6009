#pragma once

#include "engine/EntriesKeyValueStore.h"

namespace engine {

// A store that lives in memory only, for tests and tools. It keeps what the last flush
// "wrote" apart from the live values, so a test can check that the game flushes what it sets.
class MemoryKeyValueStore final : public EntriesKeyValueStore {
  public:
    bool Flush() override;

    // The values as of the last flush: what a restart would see.
    const KeyValueEntries::Map& Flushed() const { return flushed_; }
    bool HasUnflushedChanges() const { return !entries_.PendingChanges().empty(); }
    int FlushCount() const { return flushCount_; }

  private:
    KeyValueEntries::Map flushed_;
    int flushCount_ = 0;
};

}  // namespace engine
