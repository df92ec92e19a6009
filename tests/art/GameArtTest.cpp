#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "assets/art/ArtBook.h"
#include "assets/art/GameArt.h"
#include "engine/SpriteCollections.h"
#include "engine/headless/HeadlessRenderDevice.h"

namespace {

namespace fs = std::filesystem;

class GameArtTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_CACHE_HOME");
        hadOld_ = old != nullptr;
        if (hadOld_) old_ = old;
        folder_ = fs::temp_directory_path() / ("mj-game-art-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        setenv("XDG_CACHE_HOME", folder_.c_str(), 1);
    }
    void TearDown() override {
        if (hadOld_) {
            setenv("XDG_CACHE_HOME", old_.c_str(), 1);
        } else {
            unsetenv("XDG_CACHE_HOME");
        }
        fs::remove_all(folder_);
    }

    fs::path folder_;
    std::string old_;
    bool hadOld_ = false;
};

TEST_F(GameArtTest, RegistersEveryGroupAndTheBlockParts) {
    engine::HeadlessRenderDevice device({1280, 720}, 1.0f);
    engine::SpriteCollections registry;
    const auto book = art::RegisterGameArt(registry, device, 1.0f);
    ASSERT_NE(book, nullptr);
    EXPECT_DOUBLE_EQ(book->Scale(), 0.75);
    for (const std::string& name : book->GroupNames()) {
        SCOPED_TRACE(name);
        const engine::SpriteCollection* c = registry.Collection(name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->frameCount(), static_cast<int>(book->Numbers(name).size()));
    }
    // World sizes follow the design: the board area is 2.2 units, a tile face 0.96 x 1.28.
    const engine::SpriteFrame* board = registry.Frame("game.board", 43);
    ASSERT_NE(board, nullptr);
    EXPECT_NEAR(board->WorldSize().x, 2.2f, 0.02f);
    EXPECT_TRUE(board->HasBorders());
    const engine::SpriteFrame* face =
        registry.Frame(art::TileGroupName(art::TileTheme::Classic), art::tilepiece::Face('D', 1));
    ASSERT_NE(face, nullptr);
    EXPECT_NEAR(face->WorldSize().x, 0.96f, 0.01f);
    EXPECT_NEAR(face->WorldSize().y, 1.28f, 0.01f);
    // The frame's pixels on its page are the book's picture.
    const engine::Image* page = registry.Page(face->page);
    ASSERT_NE(page, nullptr);
    const engine::Image picture = book->TileFace(art::TileTheme::Classic, 'D', 1);
    EXPECT_EQ(page->At(face->source.x + 10, face->source.y + 20), picture.At(10, 20));
    for (int id = art::tilesframe::kFront; id <= art::tilesframe::kSecondPlinth; ++id) {
        EXPECT_NE(registry.FindFrame(art::tilesframe::kCollection, id), nullptr) << id;
    }
    // The second start reads everything back from the cache.
    engine::SpriteCollections again;
    const auto second = art::RegisterGameArt(again, device, 1.0f);
    EXPECT_EQ(second->DrawnGroups(), 0);
    EXPECT_EQ(second->CachedGroups(), static_cast<int>(second->GroupNames().size()));
}

TEST_F(GameArtTest, DensityKeepsSmallHiDpiWindowsSharp) {
    engine::HeadlessRenderDevice device({640, 360}, 2.0f);
    engine::SpriteCollections registry;
    EXPECT_DOUBLE_EQ(art::RegisterGameArt(registry, device, 2.0f)->Scale(), 1.5);
}

}  // namespace
