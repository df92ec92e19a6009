#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/art/ArtCatalog.h"
#include "assets/art/Atlas.h"
#include "assets/art/TileArt.h"
#include "engine/Image.h"

namespace art {

class ArtCache;
class GlyphFonts;

// One rasterised picture of a group, with what a sprite collection needs to show it.
struct ArtImage {
    int number = 0;
    engine::Image image;
    PixelBorders borders;
    float designWidth = 0, designHeight = 0;
};

// Every group's atlas without its pixels: the entries where drawing at `scale` would put them,
// for a registry that only measures pictures (a run with no screen).
std::vector<Atlas> FrameTables(double scale);

// The game's pictures at one raster scale: the tile themes and the sprite collections, drawn on
// first use (or read back from the disk cache) and kept as one atlas per group. Backend-neutral:
// it hands out images and atlases; uploading them is the renderer's business.
class ArtBook {
  public:
    // `scale` is raster pixels per design unit (100 design units = one world unit). With a cache
    // folder, drawn atlases are stored there and read back on later runs.
    explicit ArtBook(double scale, std::filesystem::path cacheFolder = {});
    ~ArtBook();
    ArtBook(const ArtBook&) = delete;
    ArtBook& operator=(const ArtBook&) = delete;

    // The scale for a drawable of this many pixels in height: the game camera shows 10 world
    // units (1000 design units) top to bottom, rounded up to quarter steps so near sizes share
    // a cache, and never below 0.5.
    static double ScaleForDrawableHeight(int pixelsHigh);

    double Scale() const { return scale_; }
    std::vector<std::string> GroupNames() const;
    bool HasGroup(std::string_view name) const;
    // The atlas of a group; nullptr for an unknown name.
    const Atlas* GroupAtlas(std::string_view name);
    // The same, handed over: the book forgets it (a later call makes it again). Nothing for an
    // unknown name.
    std::optional<Atlas> TakeAtlas(std::string_view name);
    // The groups a scene shows (0 loading, 1 menu, 2 game; the game scene only the theme in
    // use), so a scene can have its pictures ready without drawing the others.
    static std::vector<std::string> GroupsForScene(int scene, TileTheme theme);
    // Makes the atlases of these groups ready: read from the cache where it has them, the rest
    // drawn on several threads at once. Unknown names are skipped.
    void Prepare(const std::vector<std::string>& names);
    // Every picture of a collection in number order; empty for an unknown name.
    std::vector<ArtImage> Collection(std::string_view name);
    // The numbers a group holds, without drawing it.
    std::vector<int> Numbers(std::string_view name) const;

    // Tile pictures; empty images for a suit letter or number that does not exist.
    engine::Image TileFace(TileTheme theme, char suitLetter, int number);
    engine::Image TileBlock(TileTheme theme, bool selected = false);
    engine::Image TileBack(TileTheme theme);
    engine::Image TileShadow(TileTheme theme);
    engine::Image FindFace(TileTheme theme);
    engine::Image ImmobileBlock(TileTheme theme);
    engine::Image Noznice(TileTheme theme, int group, bool right);

    // Where the last atlases came from, for tests and the benchmark.
    int DrawnGroups() const { return drawn_; }
    int CachedGroups() const { return cached_; }

    // The content key of a group at this book's scale: the drawing code, the fonts, the scale.
    std::uint64_t KeyOf(std::string_view group) const;
    // The cache folder; empty when the book has none.
    std::filesystem::path CacheFolder() const;
    // Makes a group's atlas pixels again after they were handed over: read from the cache, or
    // drawn when the file has gone. Empty without a cache (the pixels are then kept).
    std::function<engine::Image()> PixelSource(std::string_view group) const;

  private:
    const ArtGroup* FindGroup(std::string_view name) const;
    Atlas Draw(const ArtGroup& group, GlyphFonts& fonts) const;
    engine::Image TilePiece(TileTheme theme, int number);

    double scale_;
    std::vector<ArtGroup> catalog_;
    std::unique_ptr<GlyphFonts> fonts_;
    std::unique_ptr<ArtCache> cache_;
    std::map<std::string, Atlas, std::less<>> atlases_;
    std::string fontIdentity_;
    int drawn_ = 0;
    int cached_ = 0;
};

}  // namespace art
