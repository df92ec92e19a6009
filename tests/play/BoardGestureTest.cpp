// Pinch, drag, wheel and mouse pan of the board, and a mouse click as a tap.

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "play/AutoZoomCamera.h"
#include "play/PlayTestSupport.h"

namespace {

using playtest::Level;
using playtest::T;

// The B1 tiles at (0, 0, 0) and (0, 4, 0) make a pair, which the mouse test takes; the other tests
// only need a board to move and zoom.
PuzzleLevel Board() {
    return Level({T(0, 0, 0, "B1"), T(0, 0, 4, "C2"), T(0, 4, 0, "B1"), T(0, 4, 4, "C2")});
}

class BoardGestureTest : public playtest::GameSceneFixture {
  protected:
    engine::Transform& Area(GameManager& gm) { return *gm.autoZoomArea; }
    const engine::Vector2 centre{640, 360};
};

TEST_F(BoardGestureTest, APinchZoomsWithinItsLimitsAndStopsTheAutomaticZoom) {
    GameManager& gm = OpenFixed(Board());
    // Selects a tile, so that the pinch has a selection to drop.
    Tap(gm, 0, 0, 0);
    harness.Pinch(centre, 100, 160, 4);
    EXPECT_EQ(gm.previousHitTile, nullptr) << "a pinch deselects";
    EXPECT_FALSE(gm.autoCamera->useAutozoom);
    // The fingers move 60 pixels further apart at 0.003 a pixel, so the scale goes from 1 to 1.18.
    EXPECT_NEAR(Area(gm).localScale().x, 1 + 60 * 0.003f, 1e-4);
    harness.Pinch(centre, 100, 1500, 10);
    // Another 1400 pixels would add 4.2, so the upper limit of 2.5 holds; the same way back ends
    // at the lower limit of 1.
    EXPECT_EQ(Area(gm).localScale(), (engine::Vector3{2.5f, 2.5f, 1}));
    harness.Pinch(centre, 1500, 100, 10);
    EXPECT_EQ(Area(gm).localScale(), (engine::Vector3{1, 1, 1}));
}

TEST_F(BoardGestureTest, AOneFingerDragMovesFromTwentyPixelsAFrameWithinTheClamp) {
    GameManager& gm = OpenFixed(Board());
    const engine::Vector3 start = Area(gm).localPosition();
    // One frame of 19 pixels is below the threshold and moves nothing, while 20 pixels in a frame
    // move the board 0.1 units.
    harness.Drag(centre, centre + engine::Vector2{19, 0}, 1);
    EXPECT_EQ(Area(gm).localPosition(), start);
    harness.Drag(centre, centre + engine::Vector2{20, 0}, 1);
    EXPECT_NEAR(Area(gm).localPosition().x, start.x + 0.1f, 1e-5);
    // 200 pixels a frame is well over the threshold, so only the clamp stops the board, at 3.6.
    harness.Drag(centre, centre + engine::Vector2{0, 4000}, 20);
    EXPECT_NEAR(Area(gm).localPosition().y, 3.6f, 1e-5);
}

TEST_F(BoardGestureTest, TheWheelZoomsAStepANotchAroundThePointer) {
    GameManager& gm = OpenFixed(Board());
    engine::Camera& camera = *gm.gameCamera;
    const engine::Vector2 pointer{900, 500};
    // The pointer is moved and a frame stepped first, so the wheel zooms around this spot and not
    // around an earlier one.
    harness.input().PushPointerMove(pointer);
    harness.Step();
    // The board point under the pointer, in the zoomed area's own space, before and after.
    auto under = [&] {
        return Area(gm).InverseTransformPoint(
            camera.ScreenToWorldPoint({pointer.x, pointer.y, 10}));
    };
    const engine::Vector3 before = under();
    harness.Scroll({0, 2});
    // Two notches of 0.1 each are added, giving 1.2; multiplying by 1.1 twice would give 1.21 and
    // fail.
    EXPECT_NEAR(Area(gm).localScale().x, 1.2f, 1e-5);
    EXPECT_FALSE(gm.autoCamera->useAutozoom);
    EXPECT_NEAR(under().x, before.x, 1e-4);
    EXPECT_NEAR(under().y, before.y, 1e-4);
    harness.Scroll({0, -30});
    EXPECT_EQ(Area(gm).localScale().x, 1);
}

TEST_F(BoardGestureTest, ARightOrMiddleDragPansTheBoardWithThePointer) {
    GameManager& gm = OpenFixed(Board());
    // Ten world units span the 720 pixels of height, so the drag of -90 and 36 pixels moves the
    // board by -1.25 and 0.5 units.
    const float unitsPerPixel = 10.0f / 720.0f;
    for (int button : {1, 2}) {
        SCOPED_TRACE(button);
        // Read again for each button, because the second pan starts where the first one left the
        // board.
        const engine::Vector3 start = Area(gm).localPosition();
        harness.MouseDrag(centre, centre + engine::Vector2{-90, 36}, 6, button);
        EXPECT_NEAR(Area(gm).localPosition().x, start.x - 90 * unitsPerPixel, 1e-4);
        EXPECT_NEAR(Area(gm).localPosition().y, start.y + 36 * unitsPerPixel, 1e-4);
    }
    harness.MouseDrag(centre, centre + engine::Vector2{5000, 0}, 10, 1);
    EXPECT_NEAR(Area(gm).localPosition().x, 4.8f, 1e-5);
}

class MouseTapTest : public playtest::GameSceneFixture {
  protected:
    MouseTapTest() : GameSceneFixture(Mouse()) {}
    // Static because it runs to build the base class's argument, before this object's own part
    // exists.
    static engine::SceneHarness::Options Mouse() {
        engine::SceneHarness::Options o;
        o.tapWithTouch = false;
        return o;
    }
};

TEST_F(MouseTapTest, ALeftClickIsATap) {
    GameManager& gm = OpenFixed(Board());
    Tap(gm, 0, 0, 0);
    ASSERT_NE(gm.previousHitTile, nullptr);
    Tap(gm, 0, 4, 0);
    // The second click completes the pair: the selection is cleared and both tiles go to the undo
    // list.
    EXPECT_EQ(gm.previousHitTile, nullptr);
    EXPECT_EQ(gm.undoList.size(), 2u);
}

}  // namespace
