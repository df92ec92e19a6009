// A soak: random legal taps, tool presses and answers on random levels, with the board model and
// the tile objects checked against each other after every step. MAHJONG_SOAK_SECONDS bounds the
// wall time (default a few seconds; the sanitizer build in CI gives it its own budget).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>

#include "engine/GameObject.h"
#include "play/NoMovesPanel.h"
#include "play/PlayTestSupport.h"
#include "ui/SimpleAnimationPositionSprite.h"

namespace {

using playtest::GameSceneFixture;

class ToolSoakTest : public GameSceneFixture {
  protected:
    void CheckInvariants(GameManager& gm, const std::string& where) {
        SCOPED_TRACE(where);
        std::int32_t onBoard = 0;
        for (const PuzzleLayer& layer : gm.currentLevel.pattern.Layers) {
            for (const PuzzleTile& t : layer.tiles) {
                ++onBoard;
                // A removal takes its tiles to the undo area 0.3 s before it takes them off.
                std::int32_t shown = 0;
                for (const auto& area : {gm.BoardTiles(), gm.UndoTiles()}) {
                    for (const PuzzleTileView* v : area)
                        shown += v->tileData.row == t.row && v->tileData.column == t.column &&
                                 v->tileData.layer == t.layer;
                }
                ASSERT_EQ(shown, 1)
                    << "tile at layer " << t.layer << " row " << t.row << " column " << t.column;
            }
        }
        for (const PuzzleTileView* v : gm.BoardTiles()) {
            const PuzzleTile& t = v->tileData;
            ASSERT_NE(
                PuzzleOperations::GetTileDataAtLocation(gm.currentLevel, t.row, t.column, t.layer),
                nullptr);
        }
        for (int id = 0; id < 6; ++id)
            ASSERT_GE(gm.ToolCount(id), 0);
    }

    // Once every routine is done: the counter tells what is left and no lock is held.
    void CheckSettled(GameManager& gm, const std::string& where) {
        SCOPED_TRACE(where);
        const std::int32_t left = gm.currentLevel.gameModes == GameMode::FIND
                                      ? PuzzleOperations::CountFindTiles(gm.currentLevel)
                                      : PuzzleOperations::CountTiles(gm.currentLevel);
        ASSERT_EQ(gm.RemainingTiles(), left);
        // Every tile on the board has come back to it: one object at its place on the board
        // itself, shown, at full size and with the record's face.
        for (const PuzzleLayer& layer : gm.currentLevel.pattern.Layers) {
            for (const PuzzleTile& t : layer.tiles) {
                std::vector<const PuzzleTileView*> at;
                for (const PuzzleTileView* v : gm.BoardTiles()) {
                    if (v->tileData.row == t.row && v->tileData.column == t.column &&
                        v->tileData.layer == t.layer)
                        at.push_back(v);
                }
                ASSERT_EQ(at.size(), 1u)
                    << "tile at layer " << t.layer << " row " << t.row << " column " << t.column;
                const PuzzleTileView& v = *at[0];
                EXPECT_TRUE(v.gameObject()->activeInHierarchy());
                EXPECT_EQ(v.transform()->localScale(), gm.classicBlock->localScale());
                EXPECT_EQ(v.tileData.tileValue, t.tileValue);
                EXPECT_EQ(v.tileData.type, t.type);
                EXPECT_FALSE(v.burned);
                if (::testing::Test::HasFailure()) return;
            }
        }
        // Every object in the undo area is off the board.
        for (const PuzzleTileView* v : gm.UndoTiles()) {
            const PuzzleTile& t = v->tileData;
            ASSERT_EQ(
                PuzzleOperations::GetTileDataAtLocation(gm.currentLevel, t.row, t.column, t.layer),
                nullptr);
        }
        if (!gm.GAME_RUNNING) return;
        ASSERT_FALSE(gm.UI_LOCK);
        ASSERT_FALSE(gm.INPUT_LOCK);
        ASSERT_FALSE(gm.PAIR_MOVING);
    }
};

TEST_F(ToolSoakTest, RandomPlayKeepsBoardObjectsCountsAndLocksTogether) {
    const char* budget = std::getenv("MAHJONG_SOAK_SECONDS");
    const double seconds = budget != nullptr ? std::atof(budget) : 4;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::mt19937 rng(20240607);
    auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    int levels = 0;
    while (std::chrono::steady_clock::now() < end || levels == 0) {
        ++levels;
        const std::int32_t id = 3 + pick(61);
        options.nextSeed = static_cast<std::uint32_t>(rng());
        app().secondTutorial = true;
        app().undoCount = app().shuffleCount = app().hintCount = 3;
        app().dragonCount = app().smokeCount = app().luckCount = 3;
        GameManager& gm = Open(id, 20);
        if (::testing::Test::HasFatalFailure()) return;
        const std::string level =
            "level " + std::to_string(id) + " seed " + std::to_string(gm.dealSeed.value_or(0));
        std::string history;
        for (int step = 0; step < 120 && gm.FULL_INIT && gm.CAN_ZOOM; ++step) {
            const int action = pick(10);
            const int tool = pick(6);
            history += action < 6   ? " tap"
                       : action < 9 ? " tool" + std::to_string(tool)
                                    : " answer";
            const std::string where = level + " step " + std::to_string(step) + ":" + history;
            if (action < 6) {
                std::vector<PuzzleTileView*> tiles = gm.BoardTiles();
                if (!tiles.empty() && !gm.INPUT_LOCK) {
                    PuzzleTileView* t =
                        tiles[static_cast<std::size_t>(pick(static_cast<int>(tiles.size())))];
                    // A free tile most of the time; the move search's pair now and then.
                    if (pick(2) == 0 && gm.currentSolution && !gm.currentSolution->empty()) {
                        const PuzzleTile& m = (*gm.currentSolution)[0];
                        if (PuzzleTileView* v = gm.TileAt(m.row, m.column, m.layer)) t = v;
                    }
                    harness.Tap(t->gameObject());
                }
            } else if (action < 9) {
                gm.PressTool(tool);
            } else if (gm.bottomPanel != nullptr && gm.bottomPanel->visible) {
                if (gm.btnPopupYes->activeSelf())
                    pick(2) == 0 ? gm.ShuffleConfirmed() : gm.ShuffleDenied();
                else if (gm.btnPopupCancel->activeSelf())
                    gm.DragonCancelled();
            }
            harness.StepSeconds(0.05f * static_cast<float>(1 + pick(20)));
            CheckInvariants(gm, where);
            if (::testing::Test::HasFatalFailure()) return;
            if (pick(8) == 0) {
                // Let every routine run out (the longest: a burn coming back, a shuffle's
                // message), answering what asks.
                if (gm._dragonBreath) gm.DragonCancelled();
                if (gm.bottomPanel != nullptr && gm.bottomPanel->visible &&
                    gm.btnPopupYes->activeSelf())
                    gm.ShuffleDenied();
                harness.StepSeconds(6);
                CheckInvariants(gm, where + " settled");
                CheckSettled(gm, where + " settled");
                if (::testing::Test::HasFatalFailure()) return;
            }
        }
    }
    RecordProperty("levels", levels);
}

}  // namespace
