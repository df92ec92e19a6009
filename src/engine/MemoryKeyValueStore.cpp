/*
 * Copies the live values into the flushed snapshot, then clears pending changes.
 */
#include "engine/MemoryKeyValueStore.h"

namespace engine {

bool MemoryKeyValueStore::Flush() {
    flushed_ = entries_.Values();
    entries_.ClearPending();
    ++flushCount_;
    return true;
}

}  // namespace engine
