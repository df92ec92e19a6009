#include "app/LaterArt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/art/ArtCatalog.h"
#include "base/PlatformLog.h"
#include "engine/PlaceholderArt.h"
#include "engine/SpriteAtlasBuilder.h"
#include "engine/SpriteCollections.h"
#include "engine/TileRenderer.h"
#include "engine/support/TempDir.h"

namespace {

// The art registered after the first frame, a group at a time: every group ends up
// registered, the two tile themes' block parts together, and the pixels are dropped once
// registered and read back from the cache when asked for. Run twice: drawn into an empty
// cache, then read from it.
TEST(LaterArtTest, EveryGroupIsRegisteredAndItsPixelsComeBackFromTheCache) {
    namespace T = engine::TileArt;
    const enginetest::TempDir cache;
    const std::vector<std::string> groups = {art::TileGroupName(art::TileTheme::Classic),
                                             "ui.loading",
                                             art::TileGroupName(art::TileTheme::Lacquer)};
    for (const char* run : {"drawn", "cached"}) {
        SCOPED_TRACE(run);
        engine::ScopedLogCapture log;
        engine::SpriteCollections registry;
        {
            // The program's stand-in blocks, which the tile themes replace part by part.
            engine::SpriteAtlasBuilder tiles("placeholder-tiles");
            engine::PlaceholderArt::AddTilesTo(tiles);
            tiles.Commit(registry);
        }
        std::vector<int> pages;
        {
            LaterArt later(0.5, cache.path(), groups);
            pages = later.Register(registry, true);
            EXPECT_TRUE(later.Done());
            EXPECT_TRUE(later.Register(registry, true).empty()) << "nothing twice";
        }
        EXPECT_EQ(pages.size(), groups.size());
        for (const std::string& group : groups)
            EXPECT_TRUE(registry.HasCollection(group)) << group;
        for (const int part : {T::kFront, T::kBack, T::kSecondFront, T::kSecondBack})
            EXPECT_NE(registry.FindFrame(T::kCollection, part), nullptr) << part;
        for (const int page : pages) {
            EXPECT_FALSE(registry.HoldsPixels(page));
            const engine::Image* pixels = registry.Page(page);
            ASSERT_NE(pixels, nullptr);
            EXPECT_FALSE(pixels->Empty()) << "read back from the cache";
        }
        EXPECT_FALSE(log.Contains("placeholder frames kept")) << "no part left out";
    }
}

}  // namespace
