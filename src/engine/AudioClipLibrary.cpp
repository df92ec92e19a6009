/*
 * Maps sound ids to clip handles; lookups need no temporary string, and replacing or removing an
 * entry does not destroy the clip in its device.
 */
#include "engine/AudioClipLibrary.h"

#include <utility>

namespace engine {

void AudioClipLibrary::Add(std::string id, AudioClipHandle clip) {
    clips_.insert_or_assign(std::move(id), clip);
}

void AudioClipLibrary::Remove(std::string_view id) {
    const auto it = clips_.find(id);
    if (it != clips_.end()) clips_.erase(it);
}

AudioClipHandle AudioClipLibrary::Find(std::string_view id) const {
    const auto it = clips_.find(id);
    return it == clips_.end() ? AudioClipHandle{} : it->second;
}

}  // namespace engine
