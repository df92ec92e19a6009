#include "RenderTestSupport.h"

#include "app/GameAssets.h"
#include "app/ShowcaseArt.h"
#include "app/ShowcaseDirector.h"
#include "app/ShowcaseScene.h"
#include "assets/art/GameArt.h"
#include "base/PlatformLog.h"
#include "engine/Canvas.h"
#include "engine/Label.h"
#include "engine/PlaceholderArt.h"
#include "engine/SpriteAtlasBuilder.h"
#include "engine/TileRenderer.h"
#include "engine/World.h"

namespace {

// The showcase scene run headless, as the program runs it: every picture it names exists, it
// draws, and a tap selects a tile.
class ShowcaseSceneTest : public ::testing::Test {
  protected:
    ShowcaseSceneTest() : harness(Options()), device({1280, 720}), renderer(device, text) {
        engine::SpriteAtlasBuilder atlas("art");
        engine::PlaceholderArt::AddTo(atlas);
        AddShowcaseArt(atlas, text);
        atlas.Commit(renderer.collections());
        // The game's art over the placeholders, as the program has it (drawn, not cached).
        art::RegisterGameArt(renderer.collections(), device, 1, std::filesystem::path());
        UseShowcaseTileTheme(renderer.collections(), art::TileTheme::Classic);
    }

    static engine::SceneHarness::Options Options() {
        engine::SceneHarness::Options o;
        o.screenWidth = 1280;
        o.screenHeight = 720;
        return o;
    }

    void Load(const ShowcaseOptions& options) {
        harness.RegisterScene(kShowcaseSceneIndex,
                              [options](engine::World& w) { BuildShowcaseScene(w, options); });
        harness.LoadScene(kShowcaseSceneIndex);
    }

    engine::SceneHarness harness;
    engine::HeadlessRenderDevice device;
    engine::HeadlessTextRasterizer text;
    engine::SceneRenderer renderer;
    engine::RenderList list;
};

TEST_F(ShowcaseSceneTest, EveryPictureExistsAndTheBoardDraws) {
    engine::ScopedLogCapture log;
    Load({144, false});
    harness.StepSeconds(2.5f);
    renderer.Render(harness.world(), list);
    EXPECT_FALSE(log.Contains("Sprite frame missing"))
        << (log.Lines().empty() ? "" : log.Lines()[0]);
    auto* director = harness.FindComponent<ShowcaseDirector>();
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(director->board.size(), 144u);
    EXPECT_EQ(renderer.stats().cameras, 2) << "the board camera and the HUD canvas";
    EXPECT_GT(renderer.stats().quads, 144 * 3) << "face, plinth and face picture per tile at least";
    EXPECT_LT(list.Commands().size(), 80u) << "shared pages keep the draw calls few";
}

TEST_F(ShowcaseSceneTest, TapSelectsATileAndCountsTheScore) {
    Load({48, true});
    harness.Step();
    auto* director = harness.FindComponent<ShowcaseDirector>();
    ASSERT_NE(director, nullptr);
    ShowcaseTile& tile = director->board[5];
    ASSERT_TRUE(harness.Tap(tile.object));
    harness.StepSeconds(0.3f);
    EXPECT_EQ(director->selected(), &tile);
    EXPECT_FLOAT_EQ(tile.block->material.GetFloat("_HighlightTexVal"), 1);
    EXPECT_EQ(director->score(), 10);
    EXPECT_EQ(director->scoreLabel->text, "Score: 10");

    // The HUD's blur button switches the board's blur on.
    auto* button = harness.Find("HUD/TopBar/BlurButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(harness.Tap(button));
    harness.StepSeconds(0.2f);
    EXPECT_EQ(director->selected(), &tile) << "the tap went to the button, not the board";
    renderer.Render(harness.world(), list);
    EXPECT_TRUE(list.HasBlur());
}

}  // namespace
