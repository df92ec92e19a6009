#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "assets/art/GameArt.h"
#include "engine/SpriteCollections.h"
#include "engine/headless/HeadlessRenderDevice.h"

namespace {

namespace fs = std::filesystem;

TEST(GameArtCache, SecondStartReadsEveryGroupBackWithTheSamePictures) {
    const fs::path folder = fs::temp_directory_path() / ("mj-game-art-" + std::to_string(getpid()));
    fs::remove_all(folder);
    engine::HeadlessRenderDevice device({1280, 720}, 1.0f);
    engine::SpriteCollections first, second;
    const art::GameArtReport a = art::RegisterGameArt(first, device, 1.0f, folder);
    const art::GameArtReport b = art::RegisterGameArt(second, device, 1.0f, folder);
    EXPECT_DOUBLE_EQ(a.scale, 0.75);
    EXPECT_GT(a.drawnGroups, 0);
    EXPECT_EQ(b.drawnGroups, 0);
    EXPECT_EQ(b.cachedGroups, a.drawnGroups + a.cachedGroups);
    // The same frame shows the same pixels, whether drawn or read back.
    for (const char* collection : {"game.board", "tiles.lacquer", "menu.medals"}) {
        SCOPED_TRACE(collection);
        const engine::SpriteFrame* fa =
            first.FindFrame(collection, first.Collection(collection)->frames().begin()->first);
        ASSERT_NE(fa, nullptr);
        const engine::SpriteFrame* fb = second.FindFrame(collection, fa->id);
        ASSERT_NE(fb, nullptr);
        EXPECT_EQ(fa->source, fb->source);
        EXPECT_EQ(first.Page(fa->page)->rgba, second.Page(fb->page)->rgba);
    }
    fs::remove_all(folder);
}

}  // namespace
