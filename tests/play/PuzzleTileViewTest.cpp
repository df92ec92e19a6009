// A tile's looks on a board tile of the game scene.

#include <gtest/gtest.h>

#include "engine/Sprite.h"
#include "engine/TileRenderer.h"
#include "play/PlayTestSupport.h"

namespace {

using A = PuzzleTileAnimation;
using playtest::Level;
using playtest::T;

class PuzzleTileViewTest : public playtest::GameSceneFixture {
  protected:
    void SetUp() override {
        GameManager& gm = OpenFixed(
            Level({T(0, 0, 0, "B1"), T(0, 0, 4, "C2", TileType::REVERSED), T(0, 0, 8, "D1")}));
        tile = gm.TileAt(0, 0, 0);
        // The manager takes row, column, layer, while T takes layer, row, column: this is the tile
        // in column 4, not in row 4.
        reversed = gm.TileAt(0, 4, 0);
        ASSERT_NE(tile, nullptr);
        ASSERT_NE(reversed, nullptr);
    }
    float Highlight(PuzzleTileView* t) { return t->material().GetFloat("_HighlightTexVal"); }
    // The turn is made on the content inside the tile, about its y axis: 0 is face up and 180 face
    // down.
    float FaceUpAngle(PuzzleTileView* t) { return t->content->localEulerAngles().y; }
    // Borrows the scene's own curves, so the shake has the length and swing set for the game.
    void Shake(PuzzleTileView* t) {
        GameManager& gm = *harness.Get<GameManager>("Managers");
        t->DoAnimation(A::UNSELECTABLE, &gm.unselectableRotationAnimation,
                       &gm.unselectableScaleAnimation);
    }

    PuzzleTileView* tile = nullptr;
    PuzzleTileView* reversed = nullptr;
};

TEST_F(PuzzleTileViewTest, AShakeDuringTheSelectionRiseDoesNothingAndADefaultWaitsForTheRise) {
    tile->DoAnimation(A::SELECT_HIGHLIGHT);
    harness.StepSeconds(0.1f);
    const engine::Quaternion rest = tile->transform()->localRotation();
    // Both calls arrive while the rise is still running. The shake is dropped, but the default is
    // kept in _animPool to be run when the rise ends.
    Shake(tile);
    tile->DoAnimation(A::DEFAULT);
    EXPECT_EQ(tile->_animPool, A::DEFAULT);
    harness.StepSeconds(0.08f);
    EXPECT_EQ(tile->transform()->localRotation(), rest) << "the shake never started";
    // About half a second after the selection both the rise and the queued default are over, which
    // empties the pool.
    harness.StepSeconds(0.3f);
    EXPECT_FALSE(tile->ANIMATING);
    EXPECT_EQ(tile->_animPool, A::NONE);
    EXPECT_EQ(Highlight(tile), 0) << "the queued default has taken the highlight down";
}

TEST_F(PuzzleTileViewTest, ADefaultDuringAShakeWaitsForTheNextSelection) {
    Shake(tile);
    harness.StepSeconds(0.1f);
    tile->DoAnimation(A::DEFAULT);
    harness.StepSeconds(1);
    EXPECT_FALSE(tile->ANIMATING);
    // Unlike a rise, a shake does not run the waiting default when it ends, so the default is
    // still in the pool a second later.
    EXPECT_EQ(tile->_animPool, A::DEFAULT);
    EXPECT_NEAR(tile->transform()->localScale().x, tile->transform()->localScale().y, 1e-4)
        << "the shake brought the tile back to its rest";
    // The next selection picks up the leftover default at the end of its rise, so the tile
    // finishes without a highlight although it was just selected.
    tile->DoAnimation(A::SELECT_HIGHLIGHT);
    harness.StepSeconds(0.4f);
    EXPECT_EQ(tile->_animPool, A::NONE);
    EXPECT_EQ(Highlight(tile), 0);
}

TEST_F(PuzzleTileViewTest, AFaceDownTileTurnsUpWhenSelectedAndBackWhenLetGo) {
    EXPECT_NEAR(FaceUpAngle(reversed), 180, 0.5f);
    // The material carries the side as a sign next to the angle, -1 for face down and 1 for face
    // up, and both have to change together.
    EXPECT_EQ(reversed->material().GetFloat("_ReversedHorizontalAngle"), -1);
    reversed->DoAnimation(A::SELECT_HIGHLIGHT);
    harness.StepSeconds(0.3f);
    EXPECT_NEAR(FaceUpAngle(reversed), 0, 0.5f);
    EXPECT_EQ(reversed->material().GetFloat("_ReversedHorizontalAngle"), 1);
    // The slow default does not turn the tile. Only the plain default puts it face down again, so
    // code that lets go of a reversed tile must choose between them.
    reversed->DoAnimation(A::DEFAULT_SLOW);
    harness.StepSeconds(0.4f);
    EXPECT_NEAR(FaceUpAngle(reversed), 0, 0.5f) << "the slow default leaves it face up";
    reversed->DoAnimation(A::DEFAULT);
    harness.StepSeconds(0.3f);
    EXPECT_NEAR(FaceUpAngle(reversed), 180, 0.5f);
}

TEST_F(PuzzleTileViewTest, TurningATileThatIsAlreadyFaceUpDoesNotHop) {
    const float z = tile->transform()->localPosition().z;
    tile->DoAnimation(A::ROTATE_SHOW);
    // Stops in the middle of the turn, when a hop would show; after the end the tile could be back
    // at its old height and prove nothing.
    harness.StepSeconds(0.1f);
    EXPECT_EQ(tile->transform()->localPosition().z, z);
}

TEST_F(PuzzleTileViewTest, BurningEndsAtScaleZeroAndUnburningBringsTheFaceBackLate) {
    tile->DoAnimation(A::FIRE_DESTROY);
    // The flag changes as soon as the animation is asked for, not when it ends, and the same holds
    // for the way back.
    EXPECT_TRUE(tile->burned);
    harness.StepSeconds(2.5f);
    EXPECT_EQ(tile->transform()->localScale(), (engine::Vector3{0, 0, 0}));
    EXPECT_EQ(tile->symbolSprite->color.a, 0);
    // The face is hidden by its alpha alone and its sprite stays enabled, so unburning has only to
    // fade it in.
    EXPECT_TRUE(tile->symbolSprite->enabled());
    tile->DoAnimation(A::FIRE_UNDESTROY);
    EXPECT_FALSE(tile->burned);
    // The face comes back late: 1.7 s into unburning it is still almost clear, and a second later
    // it is full.
    harness.StepSeconds(1.7f);
    EXPECT_LT(tile->symbolSprite->color.a, 0.05f);
    harness.StepSeconds(1);
    EXPECT_NEAR(tile->symbolSprite->color.a, 1, 0.05f);
    EXPECT_NEAR(tile->material().GetFloat("_Level"), 0, 1e-4);
}

TEST_F(PuzzleTileViewTest, StoppingAHintKeepsItsOffsetAndOnlyWhitensTheFace) {
    const engine::Vector3 rest = tile->transform()->localPosition();
    // Stopping a hint that was never started must be harmless and leave the flag down.
    tile->DoAnimation(A::STOP_SOL_HIGHLIGHT);
    EXPECT_FALSE(tile->HIGHLIGHT);
    GameManager& gm = *harness.Get<GameManager>("Managers");
    tile->DoAnimation(A::SOLUTION_HIGHLIGHT, &gm.hintHighlightAnimation);
    harness.StepSeconds(1);
    const engine::Vector3 lifted = tile->transform()->localPosition();
    const float mix = tile->material().GetFloat("_ColorMix");
    // A hint lifts the tile towards lower z, so a smaller value means a raised tile.
    EXPECT_LT(lifted.z, rest.z - 0.5f);
    tile->DoAnimation(A::STOP_SOL_HIGHLIGHT);
    harness.StepSeconds(0.5f);
    EXPECT_FALSE(tile->HIGHLIGHT);
    // Position and colour mix are compared exactly, as the stop must freeze them where the hint
    // left them. It does not bring the tile back to its rest.
    EXPECT_EQ(tile->transform()->localPosition(), lifted);
    EXPECT_EQ(tile->material().GetFloat("_ColorMix"), mix);
    EXPECT_EQ(tile->symbolSprite->color, engine::Color::white());
}

}  // namespace
