#pragma once

#include <string>
#include <vector>

namespace engine {

class SpriteAtlasBuilder;
class SpriteCollections;

// Stand-in pictures until the real art exists: every collection the scenes name gets frames 0 to
// kFramesPerCollection - 1, each a coloured rounded rectangle with its number on it (so a
// missing picture is easy to name from a screenshot), plus the tile block pictures, a white
// overlay and particle dots. The frames have nine-slice borders, so sliced sprites stretch them.
// Real art registered later under the same names replaces them.
class PlaceholderArt {
  public:
    static constexpr int kFramesPerCollection = 64;
    // Size of a numbered placeholder frame in pixels, at 100 pixels per unit.
    static constexpr int kFrameSize = 100;
    static constexpr float kFrameBorder = 30;

    // The numbered collections made by Register.
    static const std::vector<std::string>& NumberedCollections();

    // Registers everything: the numbered collections, "overlay" (frame 0, a white unit square),
    // "tiles" (the block pictures TileRenderer uses) and "particles" (frame 0 a soft dot, 1 a
    // star, 2 a flame).
    static void Register(SpriteCollections& registry);
    // The same pictures added to an atlas that other art shares (fewer texture switches).
    static void AddTo(SpriteAtlasBuilder& atlas);
    // Its two parts: the numbered collections (the slow part: hundreds of pictures; they only
    // touch the builder, so another thread may make them) and the rest.
    static void AddNumberedTo(SpriteAtlasBuilder& atlas);
    static void AddBasicsTo(SpriteAtlasBuilder& atlas);
    // One numbered collection under another name (for scenes with a collection of their own).
    static void RegisterNumbered(SpriteCollections& registry, const std::string& collection,
                                 int frames = kFramesPerCollection);
};

}  // namespace engine
