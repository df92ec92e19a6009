#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "assets/art/Atlas.h"
#include "engine/SpriteCollection.h"

namespace engine {
class RenderDevice;
class SpriteCollections;
}  // namespace engine

namespace art {

class ArtBook;

// What RegisterGameArt put into the registry.
struct GameArtReport {
    double scale = 0;
    int drawnGroups = 0;
    int cachedGroups = 0;
    std::vector<std::string> collections;
    // The pages registered, one per group.
    std::vector<int> pages;
    // Collections and numbers that kept the frames registered before (the placeholders), as
    // "name 12-63"; empty when the art covers everything.
    std::vector<std::string> missing;
};

// The sprite frame of an atlas picture on registry page `page`, under number `id`: its sizes,
// borders and pixels per unit in design units (100 to a world unit), its source in the
// atlas's pixels.
engine::SpriteFrame FrameOf(const AtlasEntry& entry, int page, int id);

// The raster scale of the art for the device's drawable (headless: a 1000-point-high window at
// `pixelDensity`).
double GameArtScale(const engine::RenderDevice& renderDevice, float pixelDensity);

// Registers these groups of the book (drawn, or read from its disk cache, where not ready yet)
// into the sprite registry: every group under its own name (one texture page per group), and
// the block parts under the numbers TileRenderer uses in "tiles" (classic theme; the lacquer
// front and back as its second theme) from the tile groups among them. Frames registered
// before under the same collection name stay wherever the art has no picture of that number;
// one log line lists the placeholders kept. The book hands the pixels over: it no longer holds
// these groups. Groups can come in batches: the ones the first scene shows before the first
// frame, the rest from a book prepared on another thread.
GameArtReport RegisterGameArt(engine::SpriteCollections& registry, ArtBook& book,
                              const std::vector<std::string>& groups);

// Every group's frames as RegisterGameArt would register them at `scale`, on pages without
// pixels: nothing is drawn, but sprites measure, lay out and hit-test as on a screen.
GameArtReport RegisterFrameTables(engine::SpriteCollections& registry, double scale);

// Hands over the atlas of a group, or nothing when there is none.
using AtlasSource = std::function<std::optional<Atlas>(const std::string& group)>;
// The way to make a group's pixels again once the registry let them go (an empty one: the
// registry keeps them).
using AtlasPixels = std::function<std::function<engine::Image()>(const std::string& group)>;

// The registration of RegisterGameArt for atlases from anywhere (a book, files drawn before):
// each group's atlas is taken from `take` and registered as above, with its pixel source from
// `pixels`; groups without one are listed as missing. `report` comes back with the
// collections, pages and missing parts added.
GameArtReport RegisterAtlases(engine::SpriteCollections& registry,
                              const std::vector<std::string>& groups, const AtlasSource& take,
                              GameArtReport report = {}, const AtlasPixels& pixels = {});

// Every group at once, drawn at the scale for the device's drawable (or read from the disk
// cache). `cacheFolder`: the drawn atlases' cache (default: the user's cache folder; an empty
// path: none).
GameArtReport RegisterGameArt(engine::SpriteCollections& registry,
                              const engine::RenderDevice& renderDevice, float pixelDensity,
                              std::optional<std::filesystem::path> cacheFolder = std::nullopt);

}  // namespace art
