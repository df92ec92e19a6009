#pragma once

namespace engine {

class SpriteAtlasBuilder;
class SpriteCollections;

// Stand-in pictures for what the engine draws by default, until real art registers the same
// collections and numbers: the tile block pictures TileRenderer uses ("tiles"), a white unit
// square ("overlay" 0) and particle dots ("particles": 0 a soft dot, 1 a star, 2 a flame).
class PlaceholderArt {
  public:
    static void Register(SpriteCollections& registry);
    // The same pictures added to an atlas that other art shares (fewer texture switches).
    static void AddTo(SpriteAtlasBuilder& atlas);
    // Its two parts: the overlay square and the particle dots (quick to make), and the tile
    // pictures (the slow part, only worth making when no tile art came).
    static void AddBasicsTo(SpriteAtlasBuilder& atlas);
    static void AddTilesTo(SpriteAtlasBuilder& atlas);
};

}  // namespace engine
