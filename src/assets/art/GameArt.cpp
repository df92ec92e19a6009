/*
 * Feeds RegisterAtlases from two kinds of source: a book that hands over atlases with their
 * pixels, and frame tables that need no drawing. The shortest call derives a scale from the
 * drawable, builds a book at that scale and passes all its group names on to the longer overload,
 * which prepares them before any atlas is taken.
 */
#include "assets/art/GameArt.h"

#include <algorithm>

#include "assets/art/ArtBook.h"
#include "assets/art/ArtCache.h"
#include "engine/RenderDevice.h"

namespace art {

// With no drawable, a density of 2 gives a height of 2000 pixels and 0 gives 500, as the factor
// stops at 0.5.
double GameArtScale(const engine::RenderDevice& renderDevice, float pixelDensity) {
    int height = renderDevice.DrawableSize().height;
    // Without a drawable yet (headless), a 1000-point-high window at this density.
    if (height <= 0) height = static_cast<int>(1000 * std::max(pixelDensity, 0.5f));
    return ArtBook::ScaleForDrawableHeight(height);
}

GameArtReport RegisterGameArt(engine::SpriteCollections& registry, ArtBook& book,
                              const std::vector<std::string>& groups) {
    GameArtReport report;
    report.scale = book.Scale();
    // The counters may already stand above zero from earlier batches, so the report takes
    // differences: 5 drawn before and 8 after makes 3.
    const int drawnBefore = book.DrawnGroups(), cachedBefore = book.CachedGroups();
    book.Prepare(groups);
    report.drawnGroups = book.DrawnGroups() - drawnBefore;
    report.cachedGroups = book.CachedGroups() - cachedBefore;
    return RegisterAtlases(
        registry, groups, [&book](const std::string& name) { return book.TakeAtlas(name); }, report,
        [&book](const std::string& name) { return book.PixelSource(name); });
}

GameArtReport RegisterGameArt(engine::SpriteCollections& registry,
                              const engine::RenderDevice& renderDevice, float pixelDensity,
                              std::optional<std::filesystem::path> cacheFolder) {
    ArtBook book(GameArtScale(renderDevice, pixelDensity),
                 cacheFolder ? *cacheFolder : ArtCache::DefaultFolder());
    return RegisterGameArt(registry, book, book.GroupNames());
}

GameArtReport RegisterFrameTables(engine::SpriteCollections& registry, double scale) {
    std::vector<Atlas> tables = FrameTables(scale);
    // The names are copied out first, because the source below moves whole atlases, names
    // included, out of the tables.
    std::vector<std::string> groups;
    for (const Atlas& t : tables)
        groups.push_back(t.group);
    GameArtReport report;
    report.scale = scale;
    return RegisterAtlases(
        registry, groups,
        [&tables](const std::string& group) -> std::optional<Atlas> {
            for (Atlas& t : tables) {
                if (t.group == group) return std::move(t);
            }
            return std::nullopt;
        },
        std::move(report));
}

}  // namespace art
