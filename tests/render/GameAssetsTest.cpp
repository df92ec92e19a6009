#include "RenderTestSupport.h"

#include <chrono>
#include <thread>

#include "app/GameAssets.h"
#include "app/ShowcaseArt.h"
#include "assets/art/ArtCatalog.h"
#include "assets/art/GameArt.h"
#include "base/PlatformLog.h"
#include "engine/PlaceholderArt.h"
#include "engine/TileRenderer.h"
#include "engine/headless/HeadlessAudioDevice.h"
#include "engine/support/TempDir.h"

namespace {

namespace T = engine::TileArt;

// The registry as the program has it after start-up: placeholders, a frame only the
// placeholders have in a collection the art provides, then the game's art on top.
class GameArtRegistrationTest : public ::testing::Test {
  protected:
    GameArtRegistrationTest() : device({1280, 720}) {
        engine::PlaceholderArt::Register(registry);
        engine::SpriteFrame extra = registry.Collection("overlay")->frames().begin()->second;
        extra.id = 999;
        registry.RegisterCollection("game.board", {extra});
        report = art::RegisterGameArt(registry, device, 1, std::filesystem::path());
    }

    std::string PageOf(std::string_view collection, int id) const {
        const engine::SpriteFrame* f = registry.FindFrame(collection, id);
        return f == nullptr ? "(none)" : registry.PageName(f->page);
    }

    engine::HeadlessRenderDevice device;
    engine::SpriteCollections registry;
    engine::ScopedLogCapture log;
    art::GameArtReport report;
};

TEST_F(GameArtRegistrationTest, ArtReplacesPlaceholdersAndKeepsWhatItLacks) {
    EXPECT_EQ(PageOf("game.board", 43), "art-game.board");
    EXPECT_NE(PageOf("game.board", 999), "art-game.board") << "the placeholder frame stays";
    // One line names what the art does not provide.
    int lines = 0;
    for (const std::string& line : log.Lines()) {
        if (line.rfind("Art: placeholder frames kept for", 0) != 0) continue;
        ++lines;
        EXPECT_NE(line.find("game.board 999"), std::string::npos) << line;
    }
    EXPECT_EQ(lines, 1);

    // The block parts TileRenderer asks for come from the two themes.
    const struct {
        int id;
        const char* page;
    } parts[] = {{T::kFront, "art-tiles.classic"},       {T::kBack, "art-tiles.classic"},
                 {T::kImmobile, "art-tiles.classic"},    {T::kShadow, "art-tiles.classic"},
                 {T::kGlow, "art-tiles.classic"},        {T::kPlinth, "art-tiles.classic"},
                 {T::kSecondFront, "art-tiles.lacquer"}, {T::kSecondBack, "art-tiles.lacquer"}};
    for (const auto& p : parts)
        EXPECT_EQ(PageOf(T::kCollection, p.id), p.page) << p.id;
    // A sliced sprite's frames keep their borders; a tile face is sized in world units.
    const engine::SpriteFrame* face = registry.FindFrame("tiles.classic", 101);
    ASSERT_NE(face, nullptr);
    EXPECT_NEAR(face->WorldSize().x, 0.96f, 0.01f);
    EXPECT_NEAR(face->WorldSize().y, 1.28f, 0.01f);
}

TEST_F(GameArtRegistrationTest, ThemeSwitchRepointsFacesAndBlocks) {
    engine::SpriteFrame own = registry.Collection("overlay")->frames().begin()->second;
    own.id = 5000;  // a "faces" number no theme has
    registry.RegisterCollection("faces", {own});

    for (art::TileTheme theme : {art::TileTheme::Lacquer, art::TileTheme::Classic}) {
        ASSERT_TRUE(UseShowcaseTileTheme(registry, theme));
        const std::string page = "art-" + art::TileGroupName(theme);
        EXPECT_EQ(PageOf("faces", ShowcaseFaceId('B', 1)), page);
        EXPECT_EQ(PageOf("faces", ShowcaseFaceId('S', 4)), page);
        EXPECT_EQ(PageOf(T::kCollection, T::kFront), page);
        EXPECT_EQ(PageOf(T::kCollection, T::kPlinth), page);
        EXPECT_EQ(PageOf(T::kCollection, T::kSecondFront), "art-tiles.lacquer");
        EXPECT_NE(registry.FindFrame("faces", 5000), nullptr);
    }

    engine::SpriteCollections empty;
    EXPECT_FALSE(UseShowcaseTileTheme(empty, art::TileTheme::Classic));
}

// Polls until the result track (the last) came in; true when the menu track's arrival was
// announced. The deadline only keeps a broken thread from hanging.
bool WaitForMusic(GameSounds& sounds) {
    bool menu = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (!sounds.clips().Contains("music/result") &&
           std::chrono::steady_clock::now() < deadline) {
        menu = sounds.Poll() || menu;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return menu;
}

TEST(GameSoundsTest, EffectsAtOnceMusicLaterThenFromTheCache) {
    const enginetest::TempDir cache;
    engine::HeadlessAudioDevice device;
    double menuSeconds = 0;
    {
        GameSounds sounds(device);
        sounds.LoadEffects();
        for (const char* id : {"sounds/button", "sounds/tile_select", "sounds/matched"})
            EXPECT_TRUE(sounds.clips().Contains(id)) << id;
        EXPECT_FALSE(sounds.clips().Contains("music/menu"));

        sounds.StartMusic(cache.path());
        EXPECT_TRUE(WaitForMusic(sounds)) << "Poll says when the menu track arrives";
        for (const char* id : {"music/menu", "music/game1", "music/game2", "music/result"})
            EXPECT_TRUE(sounds.clips().Contains(id)) << id;
        menuSeconds = device.ClipSeconds(sounds.clips().Find("music/menu"));
        EXPECT_GT(menuSeconds, 10.0);
    }
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(cache.path()))
        files += entry.path().extension() == ".pcm" ? 1 : 0;
    EXPECT_EQ(files, 4) << "one file per track";

    // The next run streams the files: the same tracks, without rendering them again.
    GameSounds again(device);
    const auto start = std::chrono::steady_clock::now();
    again.StartMusic(cache.path());
    WaitForMusic(again);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_DOUBLE_EQ(device.ClipSeconds(again.clips().Find("music/menu")), menuSeconds);
}

}  // namespace
