// The lucky charm as the player sees it: the covered tiles' blocks are drawn grey, and only
// while they are covered and the charm lasts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

#include "engine/Material.h"
#include "engine/RenderList.h"
#include "engine/SceneRenderer.h"
#include "engine/Sprite.h"
#include "engine/TileRenderer.h"
#include "play/PlayTestSupport.h"

namespace {

using playtest::GameSceneFixture;
using playtest::Level;
using playtest::T;

class LuckyCharmLookTest : public GameSceneFixture {
  protected:
    // Two bamboo tiles on top of two coins: the coins are covered until the bamboo pair goes.
    GameManager& Play() {
        return OpenFixed(
            Level({T(0, 0, 0, "C1"), T(0, 0, 2, "C1"), T(1, 0, 0, "B1"), T(1, 0, 2, "B1")}));
    }

    // Quads of the drawn frame in the charm's grey: the face of a greyed block at full mix
    // (the test scene has no art, so each block face is one plain quad of its tint).
    std::size_t GreyQuads() {
        engine::RenderList list;
        harness.renderer().Render(harness.world(), list);
        const auto& v = list.Vertices();
        std::size_t count = 0;
        for (std::size_t i = 0; i + 4 <= v.size(); i += 4) {
            const bool grey = std::all_of(v.begin() + static_cast<std::ptrdiff_t>(i),
                                          v.begin() + static_cast<std::ptrdiff_t>(i + 4),
                                          [](const engine::Vertex& x) {
                                              return x.color == engine::Color32{128, 128, 128, 255};
                                          });
            count += grey ? 1 : 0;
        }
        return count;
    }

    static float Mix(PuzzleTileView* tile) { return tile->material().GetFloat("_ColorMix"); }
};

TEST_F(LuckyCharmLookTest, CoveredBlocksAreDrawnGreyUntilFreedOrTheCharmEnds) {
    GameManager& gm = Play();
    app().luckCount = 2;
    app().luckDuration = 3;
    PuzzleTileView* coins[] = {TileAt(gm, 0, 0, 0), TileAt(gm, 0, 0, 2)};
    PuzzleTileView* bamboo[] = {TileAt(gm, 1, 0, 0), TileAt(gm, 1, 0, 2)};
    const std::size_t before = GreyQuads();

    ASSERT_TRUE(gm.PressTool(GameManager::kLuck));
    harness.StepSeconds(0.3f);
    for (PuzzleTileView* covered : coins) {
        EXPECT_TRUE(covered->GREY);
        EXPECT_FLOAT_EQ(Mix(covered), 1);
        EXPECT_EQ(covered->symbolSprite->color, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    }
    for (PuzzleTileView* free : bamboo)
        EXPECT_FLOAT_EQ(Mix(free), 0);
    EXPECT_EQ(GreyQuads(), before + 2) << "both covered blocks drawn grey";

    // Taking the bamboo pair frees the coins: the next refresh brings them back.
    Tap(bamboo[0]);
    Tap(bamboo[1]);
    harness.StepSeconds(1.5f);
    ASSERT_TRUE(gm.LUCK_ACTIVE);
    for (PuzzleTileView* freed : coins) {
        EXPECT_FALSE(freed->GREY);
        EXPECT_FLOAT_EQ(Mix(freed), 0);
    }
    EXPECT_EQ(GreyQuads(), before);
}

TEST_F(LuckyCharmLookTest, TheEndOfTheCharmDrawsEveryBlockPlainAgain) {
    GameManager& gm = Play();
    app().luckCount = 2;
    app().luckDuration = 1;
    const std::size_t before = GreyQuads();
    ASSERT_TRUE(gm.PressTool(GameManager::kLuck));
    harness.StepSeconds(0.3f);
    EXPECT_EQ(GreyQuads(), before + 2);
    ASSERT_TRUE(harness.StepUntil([&gm] { return !gm.LUCK_ACTIVE; }, 3));
    harness.StepSeconds(0.2f);
    EXPECT_EQ(GreyQuads(), before);
    EXPECT_EQ(app().luckCount, 1);
}

}  // namespace
