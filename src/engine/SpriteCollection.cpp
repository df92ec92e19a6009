#include "engine/SpriteCollection.h"

namespace engine {

SpriteCollection::SpriteCollection(std::string name, const std::vector<SpriteFrame>& frames)
    : name_(std::move(name)) {
    // A later frame with the same number replaces an earlier one.
    for (const SpriteFrame& frame : frames)
        frames_[frame.id] = frame;
}

const SpriteFrame* SpriteCollection::Frame(int id) const {
    const auto it = frames_.find(id);
    return it == frames_.end() ? nullptr : &it->second;
}

}  // namespace engine
