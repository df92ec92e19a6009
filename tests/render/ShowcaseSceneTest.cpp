/*
 * Runs the showcase scene without a window and checks its pictures, its input handling and its
 * layout. The fixture fills the renderer's collections with art before a test loads the scene,
 * because the scene names its pictures from there. Each test then loads a board of a chosen size,
 * steps the harness so that components update, and reads the results from the director, the
 * layout, the camera or a recorded render list. Tests that look at drawing must call Render
 * themselves after stepping.
 */
#include "RenderTestSupport.h"

#include "app/GameAssets.h"
#include "app/ShowcaseArt.h"
#include "app/ShowcaseDirector.h"
#include "app/ShowcaseLayout.h"
#include "app/ShowcaseScene.h"
#include "assets/art/GameArt.h"
#include "base/PlatformLog.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Label.h"
#include "engine/PlaceholderArt.h"
#include "engine/SpriteAtlasBuilder.h"
#include "engine/TileRenderer.h"
#include "engine/World.h"
#include "support/SceneTest.h"

namespace {

// The showcase scene run headless, as the program runs it: every picture it names exists, it
// draws, and a tap selects a tile.
class ShowcaseSceneTest : public scenetest::SceneTest {
  protected:
    ShowcaseSceneTest()
        : SceneTest(Options()),
          device(harness.platform().Renderer()),
          text(harness.platform().Text()),
          renderer(harness.renderer()) {
        // The order matters: both sets of pictures go into the atlas before it is committed, and
        // the game's art is registered after the commit so that it lies over the placeholders. The
        // theme is chosen last, on the filled collections.
        engine::SpriteAtlasBuilder atlas("art");
        engine::PlaceholderArt::AddTo(atlas);
        AddShowcaseArt(atlas, text);
        atlas.Commit(renderer.collections());
        // The game's art over the placeholders, as the program has it (drawn, not cached).
        art::RegisterGameArt(renderer.collections(), device, 1, std::filesystem::path());
        UseShowcaseTileTheme(renderer.collections(), art::TileTheme::Classic);
    }

    // Static because it is called for the base class's constructor argument, before this object's
    // own members exist.
    static engine::SceneHarness::Options Options() {
        engine::SceneHarness::Options o;
        o.screenWidth = 1280;
        o.screenHeight = 720;
        return o;
    }

    // The scene must be registered under its index before it is loaded by that index. The builder
    // captures the options by value, so it does not depend on the caller's temporary.
    void Load(const ShowcaseOptions& options) {
        harness.RegisterScene(kShowcaseSceneIndex,
                              [options](engine::World& w) { BuildShowcaseScene(w, options); });
        harness.LoadScene(kShowcaseSceneIndex);
    }

    engine::HeadlessRenderDevice& device;
    engine::HeadlessTextRasterizer& text;
    engine::SceneRenderer& renderer;
    engine::RenderList list;
};

TEST_F(ShowcaseSceneTest, EveryPictureExistsAndTheBoardDraws) {
    // Capturing starts before the load, so that messages logged while the scene is built are
    // caught too.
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
    // Held by reference because the selection is compared by address below: it must be this very
    // element of the board, not an equal copy.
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
    // The blur is looked for in the recorded commands, so the frame has to be rendered after the
    // button's tap has been stepped.
    renderer.Render(harness.world(), list);
    EXPECT_TRUE(list.HasBlur());
}

// A window that changes shape gets the scene laid out again: every tile of the board and of the
// panel stays in the camera's view, the board goes above the panel in a tall window, and the
// player's zoom is kept.
TEST_F(ShowcaseSceneTest, ChangeOfShapeKeepsEveryTileInView) {
    Load({144, true});
    harness.Step();
    auto* director = harness.FindComponent<ShowcaseDirector>();
    auto* layout = harness.FindComponent<ShowcaseLayout>();
    ASSERT_NE(director, nullptr);
    ASSERT_NE(layout, nullptr);
    engine::Camera& camera = *director->camera;
    std::vector<const ShowcaseTile*> tiles;
    for (const ShowcaseTile& t : director->board)
        tiles.push_back(&t);
    // The panel's single tiles join the board's in one list, with the first turning tile standing
    // for its group.
    for (const ShowcaseTile* t : {&director->turning[0], &director->faceDown, &director->hint,
                                  &director->immobile, &director->shaking, &director->unlocking})
        tiles.push_back(t);

    struct Shape {
        int width, height;
        bool stacked;
    };
    // 1280 x 720 comes last because the size check after the loop reads the camera as this shape
    // left it.
    for (const Shape& shape :
         {Shape{960, 720, false}, Shape{720, 1280, true}, Shape{1680, 720, false},
          Shape{1152, 720, false}, Shape{1280, 720, false}}) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        harness.world().screen().SetResolution(shape.width, shape.height, false);
        // The new resolution takes effect on the layout during a step, so nothing is measured
        // before it.
        harness.Step();
        EXPECT_EQ(layout->stacked(), shape.stacked);
        int outside = 0;
        for (const ShowcaseTile* t : tiles) {
            const engine::Vector3 v =
                camera.WorldToViewportPoint(t->object->transform()->position());
            // Counts a tile whose centre lies outside the middle 94 percent of the view on either
            // axis: x = 0.98 adds 1, x = 0.5 with y = 0.5 adds 0. The margin leaves some room for
            // the tile's own extent around its centre.
            outside += v.x < 0.03f || v.x > 0.97f || v.y < 0.03f || v.y > 0.97f ? 1 : 0;
        }
        EXPECT_EQ(outside, 0) << "of " << tiles.size() << " tiles";
    }
    EXPECT_FLOAT_EQ(camera.orthographicSize, 5) << "16:9 is laid out as it always was";

    harness.world().screen().SetResolution(720, 1280, false);
    harness.Step();
    // Taken before the zoom, as the plain fit of the tall window to which the factor is applied at
    // the end.
    const float fitted = camera.orthographicSize;
    camera.orthographicSize *= 1.5f;  // as the wheel zooms out
    harness.world().screen().SetResolution(1280, 720, false);
    harness.Step();
    // The zoom is kept as a factor on each shape's fitted size, not as an absolute size: the wide
    // window fits at 5, so 5 * 1.5 = 7.5. Going back to the tall shape must give its own fit times
    // 1.5, which also shows that the factor does not pile up over repeated changes.
    EXPECT_FLOAT_EQ(camera.orthographicSize, 7.5f);
    harness.world().screen().SetResolution(720, 1280, false);
    harness.Step();
    EXPECT_FLOAT_EQ(camera.orthographicSize, fitted * 1.5f);
}

}  // namespace
