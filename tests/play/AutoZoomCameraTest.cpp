// The automatic zoom holding the board centred on screen as tiles leave it.

#include <gtest/gtest.h>

#include <cstdint>

#include "base/Random.h"
#include "play/AutoZoomCamera.h"
#include "play/ObjectAABB.h"
#include "play/PlayTestSupport.h"

namespace {

using playtest::Level;
using playtest::T;

class AutoZoomCameraTest : public playtest::GameSceneFixture {};

// The board takes its zoom reference when the last-listed tile lands; with these fly-in draws
// other tiles are still on their way in from off screen at that moment.
TEST_F(AutoZoomCameraTest, TheReferenceIsTheRestingBoardWhateverOrderTheTilesLandIn) {
    const PuzzleLevel level = Level({T(0, 0, 0, "B1"), T(0, 0, 4, "B1"), T(0, 0, 8, "C2"),
                                     T(0, 0, 12, "C2"), T(0, 0, 16, "C1"), T(0, 0, 20, "C1")});
    for (const std::uint32_t seed : {3u, 6u, 12u, 14u, 17u, 18u}) {
        SCOPED_TRACE(seed);
        engine::Random::Seed(seed);
        levels[2] = level;
        app().secondTutorial = false;
        GameManager::selectedLevel = 2;
        harness.LoadScene(kGameScene);
        GameManager& gm = *harness.Get<GameManager>("Managers");
        ASSERT_TRUE(harness.StepUntil([&gm] { return gm.AcceptsTaps(); }, 5));
        EXPECT_FALSE(playtest::Landed(gm)) << "every tile had landed before the reference";
        ASSERT_TRUE(harness.StepUntil([&gm] { return playtest::Landed(gm); }, 3));

        AutoZoomCamera& zoom = *gm.autoCamera;
        zoom.boundingBox->RecalculateBounds();
        const engine::Vector3 rest = zoom.boundingBox->WorldBounds().center;
        EXPECT_NEAR(zoom.defaultOffsetX, rest.x, 1e-4);
        EXPECT_NEAR(zoom.defaultOffsetY, rest.y, 1e-4);

        // The first removal re-centres and zooms; the tiles left must all stay in view.
        Tap(gm, 0, 0, 0);
        Tap(gm, 0, 0, 4);
        harness.StepSeconds(1.3f + AutoZoomCamera::kTweenSeconds + 0.1f);
        for (const PuzzleTileView* tile : gm.BoardTiles()) {
            EXPECT_TRUE(harness.ScreenPointOf(*tile->gameObject()).has_value())
                << "column " << tile->tileData.column << " is off screen";
        }
    }
}

}  // namespace
