#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class RenderDevice;
class SpriteCollections;
}  // namespace engine

namespace art {

class ArtBook;

// The block renderer's "tiles" collection, filled from the tile themes' face-sized parts.
namespace tilesframe {
inline constexpr const char* kCollection = "tiles";
inline constexpr int kFront = 0, kBack = 1, kImmobile = 2, kShadow = 3, kGlow = 4, kPlinth = 5;
inline constexpr int kSecondFront = 6, kSecondBack = 7, kSecondImmobile = 8, kSecondShadow = 9,
                     kSecondGlow = 10, kSecondPlinth = 11;
}  // namespace tilesframe

// Registers groups of the book: each atlas becomes a texture page "art:<group>" (renderers
// upload pages themselves) and each group a sprite collection of the same name, with the
// pictures' numbers, sizes (100 design units = one world unit) and slice borders. The tile
// themes also fill "tiles" for the block renderer. Unknown names are skipped.
void RegisterArtGroups(engine::SpriteCollections& registry, ArtBook& book,
                       const std::vector<std::string>& groups);

// All of the game's art: a book at the scale for the device's drawable height (and never
// coarser than `pixelDensity` times a 720-pixel screen), cached in the player's cache folder,
// every group drawn or read back and registered. The book is returned for further lookups.
std::unique_ptr<ArtBook> RegisterGameArt(engine::SpriteCollections& registry,
                                         engine::RenderDevice& renderDevice, float pixelDensity);

}  // namespace art
