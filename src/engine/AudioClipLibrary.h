#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/AudioDevice.h"

namespace engine {

// The loaded sound assets by id ("music/menu", "sounds/tile_select"): filled by the asset
// loader (tests fill it with dummy clips), read by whoever plays them. Holds handles only; the
// clips belong to their AudioDevice.
class AudioClipLibrary {
  public:
    // Adds or replaces the clip of `id`.
    void Add(std::string id, AudioClipHandle clip);
    void Remove(std::string_view id);
    // The clip of `id`; an empty handle when there is none.
    AudioClipHandle Find(std::string_view id) const;
    bool Contains(std::string_view id) const { return static_cast<bool>(Find(id)); }
    std::size_t size() const { return clips_.size(); }

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, AudioClipHandle, Hash, std::equal_to<>> clips_;
};

}  // namespace engine
