// The game scene played through the real camera, ray cast and frame loop.

#include <gtest/gtest.h>

#include "base/PlatformLog.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/TileRenderer.h"
#include "play/NoMovesPanel.h"
#include "play/PausePanel.h"
#include "play/PlayTestSupport.h"
#include "results/WonPanel.h"

namespace {

using playtest::GameSceneFixture;
using playtest::Level;
using playtest::T;

// These tests play boards through taps on the projected tiles and check what the manager, the
// tiles and the save hold afterwards. A seed set before opening fixes the deal, while fixed boards
// keep the faces written in the test, so the tiles to tap are known. A tap takes effect at once,
// but flight, score and win follow later, so each test steps time before it reads them. The
// no-moves, pause and won panels appear as the end of those chains.
class GameSceneTest : public GameSceneFixture {};

TEST_F(GameSceneTest, PackagedLevelClearedInTheDealsOrderIsWonAndRecordsAMedal) {
    // The seed has to be set before the level opens, because the deal is made during opening.
    options.nextSeed = 7;
    GameManager& gm = Open(1);
    ASSERT_EQ(gm.dealSeed, 7u);
    ASSERT_TRUE(gm.currentSolution.has_value());
    // A copy, so the moves to play stay the same whatever the manager does with its own solution
    // during play.
    const Solution order = *gm.currentSolution;
    const std::int32_t tiles = PuzzleOperations::CountTiles(gm.currentLevel);
    EXPECT_EQ(gm.RemainingTiles(), tiles);
    // The solution lists single tiles, not pairs, so its length equals the tile count.
    EXPECT_EQ(static_cast<std::int32_t>(order.size()), tiles);

    PlayMoves(gm, order);
    ASSERT_TRUE(harness.StepUntil([&gm] { return gm.lastResult.has_value(); }, 5));
    EXPECT_EQ(gm.RemainingTiles(), 0);
    EXPECT_EQ(gm.BoardTiles().size(), 0u);
    // Tiles that were cleared aren't dropped: they move to the undo list, which ends up holding
    // the whole board.
    EXPECT_EQ(gm.UndoTiles().size(), static_cast<std::size_t>(tiles));
    EXPECT_FALSE(gm.GAME_RUNNING);
    EXPECT_FALSE(gm.CAN_ZOOM);
    // Each pair is worth at least 100, and quick pairs add a bonus, so this is a lower bound. A
    // board of 20 tiles has 10 pairs and gives at least 1000.
    EXPECT_GE(gm.Score(), 100 * tiles / 2);
    EXPECT_EQ(gm.txtScore->text, std::to_string(gm.Score()));
    EXPECT_GE(gm.lastResult->medal, 1);
    // The saved levels are indexed by the level number itself, and winning level 1 unlocks level
    // 2.
    const OneSave& saved = app().GetSave().levels[1];
    EXPECT_EQ(saved.medal, gm.lastResult->medal);
    EXPECT_EQ(saved.score, gm.Score());
    EXPECT_GT(saved.levelTime, 0);
    EXPECT_EQ(app().GetSave().lastUnlockedLevel, 2);
    // The won panel slides in after the result is known, and it must come to rest at exactly 0.
    EXPECT_TRUE(harness.StepUntil(
        [&gm] { return gm.gameWon->wholePanel->transform()->localPosition().y == 0; }, 2));
}

TEST_F(GameSceneTest, TheSameSeedDealsTheSameBoard) {
    options.nextSeed = 1234;
    const std::vector<std::string> first = boardtest::Values(Open(5).currentLevel);
    // Set again before the second opening, so both deals start from the same seed whatever the
    // first did with it.
    options.nextSeed = 1234;
    const std::vector<std::string> second = boardtest::Values(Open(5).currentLevel);
    EXPECT_EQ(first, second);
    options.nextSeed = 1235;
    // The neighbouring seed must change the faces, which shows that the deal really follows the
    // seed.
    EXPECT_NE(first, boardtest::Values(Open(5).currentLevel));
}

// Free tiles in a row with gaps between them, and one covered tile, faces as written:
//   layer 0, row 0, every 4 columns: B1 B1 F1 F3 S2 C4 c4 W1 D1 W1; a layer-1 D1 over the
//   top-left quarter of the D1, so the D1's middle can still be tapped.
PuzzleLevel Row() {
    // Tiles are two columns wide, so steps of 4 leave a gap and both sides open. The upper D1 at
    // row -1, column 31 covers rows -1 and 0 and columns 31 and 32, and so meets the lower D1 in
    // one quarter only. That is enough to block it. In all there are 11 tiles.
    return Level({T(0, 0, 0, "B1"), T(0, 0, 4, "B1"), T(0, 0, 8, "F1"), T(0, 0, 12, "F3"),
                  T(0, 0, 16, "S2"), T(0, 0, 20, "C4"), T(0, 0, 24, "c4"), T(0, 0, 28, "W1"),
                  T(0, 0, 32, "D1"), T(0, 0, 36, "W1"), T(1, -1, 31, "D1")});
}

TEST_F(GameSceneTest, TapsSelectMatchAndRefuseAsTheSelectionRulesSay) {
    struct Case {
        const char* name;
        std::vector<int> columns;  // layer-0 tiles tapped in order
        bool removed;              // the last two tapped left the board
        int selectedColumn;        // -1: nothing selected at the end
    };
    // The last column tells a mismatch from a refusal. After F3 and S2 the second tile stays
    // selected, so 16 is expected. After a tap on the covered D1 nothing stays selected, so -1 is.
    const Case cases[] = {
        {"equal faces pair", {0, 4}, true, -1},
        {"any two flowers pair", {8, 12}, true, -1},
        {"a flower and a season do not", {12, 16}, false, 16},
        {"letter case is ignored", {20, 24}, true, -1},
        {"a second tap deselects", {28, 28}, false, -1},
        {"a covered tile drops the selection", {28, 32}, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh board, so neither removed tiles nor a selection carry over.
        GameManager& gm = OpenFixed(Row());
        const std::size_t before = gm.BoardTiles().size();
        for (int column : c.columns)
            Tap(gm, 0, 0, column);
        harness.StepSeconds(0.4f);
        // The board starts with 11 tiles, so a removed pair leaves 9.
        EXPECT_EQ(gm.BoardTiles().size(), before - (c.removed ? 2 : 0));
        // -1 stands for no selection. It can't be mistaken for a tile, since the tapped columns
        // start at 0.
        const int selected = gm.previousHitTile ? gm.previousHitTile->tileData.column : -1;
        EXPECT_EQ(selected, c.selectedColumn);
    }
}

TEST_F(GameSceneTest, APairFliesToTheBoxScoresAfterItLandsAndTheNextMoveHidesIt) {
    GameManager& gm = OpenFixed(Row());
    PuzzleTileView* a = TileAt(gm, 0, 0, 0);
    PuzzleTileView* b = TileAt(gm, 0, 0, 4);
    Tap(a);
    Tap(b);
    // Two flags with different lengths: the input lock ends within 0.35 s so the player can go on,
    // while PAIR_MOVING lasts until the pair has landed and scored.
    EXPECT_TRUE(gm.INPUT_LOCK);
    EXPECT_TRUE(gm.PAIR_MOVING);
    // A tile in flight has no collider, so it can't catch taps meant for the board beneath it.
    EXPECT_FALSE(b->boxCollider->enabled());
    // The tiles enter the undo list at the tap, before anything has landed.
    ASSERT_EQ(gm.undoList.size(), 2u);
    EXPECT_EQ(gm.undoList[0], b);  // the tile tapped second first
    EXPECT_EQ(gm.undoList[1], a);
    harness.StepSeconds(0.35f);
    EXPECT_FALSE(gm.INPUT_LOCK);
    // The lock is already off but the pair hasn't landed, so there is no score yet.
    EXPECT_EQ(gm.Score(), 0);
    harness.StepSeconds(1.1f);
    EXPECT_FALSE(gm.PAIR_MOVING);
    EXPECT_EQ(gm.Score(), 100);
    // Two of the 11 tiles are gone.
    EXPECT_EQ(gm.RemainingTiles(), 9);
    // In the box: the tile selected first stays, the other has shrunk away.
    const engine::Vector3 box = gm.lastMoveAreaPosition;
    EXPECT_NEAR(a->transform()->position().x, box.x, 1e-3);
    EXPECT_NEAR(a->transform()->position().y, box.y, 1e-3);
    EXPECT_NEAR(a->transform()->localScale().x, 0.6f, 1e-3);
    EXPECT_EQ(b->transform()->localScale().x, 0);

    // The two flowers differ in face but still match. Their move shrinks away the tile that was
    // left in the box.
    Tap(gm, 0, 0, 8);
    Tap(gm, 0, 0, 12);
    harness.StepSeconds(1.0f);
    EXPECT_EQ(a->transform()->localScale().x, 0);
    // Scored about 1.5 s after the first: 3.5 s of the window left, k = 4.
    harness.StepSeconds(0.4f);
    // The first pair gives 100 and the second 100 plus a bonus of 200 * 4 / 5 = 160, in all 360.
    // The multiplication comes first; 4 / 5 on its own would be 0 in integers.
    EXPECT_EQ(gm.Score(), 100 + 100 + 200 * 4 / 5);
    ASSERT_EQ(gm.scoreOverSession.size(), 2u);
}

TEST_F(GameSceneTest, FindTilesScoreAloneAndTheLastOneWinsAFindLevel) {
    const PuzzleLevel level =
        Level({T(0, 0, 0, "B1"), T(0, 0, 4, "B1"), T(0, 0, 8, "Z1", TileType::FIND),
               T(0, 0, 12, "Z2", TileType::FIND), T(0, 0, 16, "C1"), T(0, 0, 20, "C1")},
              GameMode::FIND);
    GameManager& gm = OpenFixed(level);
    // On a find level only the FIND tiles count as remaining, so this is 2 although the board has
    // 6 tiles.
    EXPECT_EQ(gm.RemainingTiles(), 2);
    Tap(gm, 0, 0, 0);
    Tap(gm, 0, 0, 4);  // a pair on a find level leaves the counter alone
    harness.StepSeconds(1.4f);
    EXPECT_EQ(gm.RemainingTiles(), 2);
    Tap(gm, 0, 0, 16);  // selected, then dropped by the find tile
    // A FIND tile is taken with a single tap. It doesn't pair with the selected C1, and it clears
    // that selection.
    Tap(gm, 0, 0, 8);
    EXPECT_EQ(gm.previousHitTile, nullptr);
    harness.StepSeconds(1.4f);
    EXPECT_EQ(gm.RemainingTiles(), 1);
    // 100 for the pair, 1000 for the find tile and a quick-move bonus of 160 make 1260. The bonus
    // window runs on across the two kinds of move.
    EXPECT_EQ(gm.Score(), 100 + 1000 + 200 * 4 / 5);
    Tap(gm, 0, 0, 12);
    harness.StepSeconds(1.4f);
    EXPECT_FALSE(gm.GAME_RUNNING) << "won with ordinary tiles left";
    EXPECT_TRUE(harness.StepUntil([&gm] { return gm.lastResult.has_value(); }, 2));
    // The C1 pair is still on the board, which shows that the win came from the find count and not
    // from an empty board.
    EXPECT_EQ(gm.BoardTiles().size(), 2u);
}

TEST_F(GameSceneTest, AnUnlockingPairOpensItsGroupAndOtherGroupsStayShut) {
    // The last argument is the group. Unlocking tiles pair by group and not by face: H1 and H2 of
    // group 0 match and open the LOCKED tiles of group 0.
    const PuzzleLevel level =
        Level({T(0, 0, 0, "H1", TileType::UNLOCKING, 0), T(0, 0, 4, "H2", TileType::UNLOCKING, 0),
               T(0, 0, 8, "H3", TileType::UNLOCKING, 1), T(0, 0, 12, "H3", TileType::UNLOCKING, 1),
               T(0, 0, 16, "D1", TileType::LOCKED, 0), T(0, 0, 20, "D1", TileType::LOCKED, 0),
               T(0, 0, 24, "D2", TileType::LOCKED, 1), T(0, 0, 28, "D2", TileType::LOCKED, 1)});
    GameManager& gm = OpenFixed(level);
    EXPECT_FALSE(TileAt(gm, 0, 0, 16)->selectable);
    // Different groups: the first is let go, the second stays selected.
    Tap(gm, 0, 0, 4);
    Tap(gm, 0, 0, 8);
    ASSERT_NE(gm.previousHitTile, nullptr);
    EXPECT_EQ(gm.previousHitTile->tileData.column, 8);
    // The tile at column 8 is still selected. It belongs to group 1, so this tap lets it go and
    // selects column 0, which then pairs with column 4.
    Tap(gm, 0, 0, 0);
    Tap(gm, 0, 0, 4);
    EXPECT_TRUE(gm.INPUT_LOCK);
    // The group opens between 1.2 and 1.5 s after the pair. Before that its tiles are still
    // LOCKED.
    harness.StepSeconds(1.2f);
    EXPECT_EQ(TileAt(gm, 0, 0, 16)->tileData.type, TileType::LOCKED);
    harness.StepSeconds(0.3f);
    EXPECT_EQ(TileAt(gm, 0, 0, 16)->tileData.type, TileType::STANDARD);
    EXPECT_EQ(TileAt(gm, 0, 0, 24)->tileData.type, TileType::LOCKED);
    EXPECT_TRUE(gm.INPUT_LOCK) << "input stays locked for the whole smash";
    ASSERT_TRUE(harness.StepUntil([&gm] { return !gm.INPUT_LOCK; }, 2));
    // An unlocking pair scores 1000, and 6 of the 8 tiles are left. Group 1 keeps its lock, so its
    // tiles can't be selected even with both sides open.
    EXPECT_EQ(gm.Score(), 1000);
    EXPECT_EQ(gm.RemainingTiles(), 6);
    EXPECT_TRUE(TileAt(gm, 0, 0, 16)->selectable);
    EXPECT_FALSE(TileAt(gm, 0, 0, 24)->selectable);
}

TEST_F(GameSceneTest, TapsAreIgnoredUntilTheLastTileHasLandedWhileTheClockAlreadyRuns) {
    levels[2] = Row();
    app().secondTutorial = false;
    GameManager::selectedLevel = 2;
    harness.LoadScene(kGameScene);
    auto* gm = harness.Get<GameManager>("Managers");
    // Stops at the first frame in which the clock runs, while tiles are still landing. From here
    // on only INPUT_LOCK holds taps back.
    ASSERT_TRUE(harness.StepUntil([gm] { return gm->GAME_RUNNING; }, 3));
    EXPECT_TRUE(gm->INPUT_LOCK);
    EXPECT_TRUE(gm->FULL_INIT);
    PuzzleTileView* first = gm->BoardTiles().front();
    // Aims at the place where the tile will rest, not where it is now, since it may still be in
    // flight. placementPosition is relative to tileArea and has to be turned into a world point
    // first.
    harness.TapScreen(
        gm->gameCamera->WorldToScreenPoint(gm->tileArea->TransformPoint(first->placementPosition))
            .xy());
    EXPECT_EQ(gm->previousHitTile, nullptr);
    harness.StepSeconds(0.5f);
    EXPECT_GT(gm->timeFromStart, 0.5f);
}

TEST_F(GameSceneTest, ALevelThatCannotBeLoadedLeavesTheBoardEmptyAndTheClockStill) {
    // Set up before the load, so the message is caught when it is written.
    engine::ScopedLogCapture log;
    GameManager::selectedLevel = 999;
    harness.LoadScene(kGameScene);
    auto* gm = harness.Get<GameManager>("Managers");
    // Much longer than a level needs to begin, so a clock that started late would show as well.
    harness.StepSeconds(2);
    EXPECT_FALSE(gm->GAME_RUNNING);
    EXPECT_TRUE(gm->BoardTiles().empty());
    EXPECT_EQ(gm->timeFromStart, 0);
    EXPECT_TRUE(log.Contains("level 999 could not be loaded"));
}

TEST_F(GameSceneTest, TheFileFacesOfTheSecondLevelStayUntilItsLessonIsDone) {
    const PuzzleLevel level = Row();
    GameManager& gm = OpenFixed(level);
    EXPECT_EQ(boardtest::Values(gm.currentLevel), boardtest::Values(level));
    EXPECT_EQ(gm.pouziteNoznice, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
    // The faces come from the level as written and nothing was dealt, so there is no solution to
    // store.
    EXPECT_FALSE(gm.currentSolution.has_value());
    // The covered D1 counts too: ten tiles in the row and one above.
    EXPECT_EQ(gm.RemainingTiles(), 11);
    EXPECT_EQ(gm.currentLevel.goldTime, 75);
    EXPECT_EQ(gm.currentLevel.silverTime, 100);
    EXPECT_EQ(gm.currentLevel.bronzeTime, 165);
}

TEST_F(GameSceneTest, TilesRestLayerByLayerUpLeftAndNearer) {
    GameManager& gm = OpenFixed(Level({T(0, 0, 0, "B1"), T(3, 0, 0, "B1")}));
    // The offsets are given in units of the tile template's scale, so the test holds if the
    // template is resized.
    const float k = gm.classicBlock->localScale().z;
    const engine::Vector3 low = TileAt(gm, 0, 0, 0)->placementPosition;
    const engine::Vector3 high = TileAt(gm, 3, 0, 0)->placementPosition;
    EXPECT_NEAR(low.z, 0, 1e-5);
    // Three layers apart, so each layer shifts by 0.15 k to the left and upwards and by 0.53 k in
    // depth: 3 * 0.15 = 0.45 and 3 * 0.53 = 1.59. A smaller z is nearer.
    EXPECT_NEAR(high.x - low.x, -0.45f * k, 1e-4);
    EXPECT_NEAR(high.y - low.y, 0.45f * k, 1e-4);
    EXPECT_NEAR(high.z - low.z, -1.59f * k, 1e-4);
}

TEST_F(GameSceneTest, FaceValuesPickTheirSuitsPictureAndBadOnesTheFirstBamboo) {
    GameManager& gm = OpenFixed(Row());
    struct Case {
        const char* value;
        engine::TextureRef expected;
    };
    // The letter picks the suit and the digit, less one, the picture: B3 gives index 2. An empty
    // value, an unknown letter or a non-digit falls back to the first bamboo, but a known suit
    // with too high a number, such as D9, falls back to the first picture of that suit.
    const Case cases[] = {
        {"B3", gm.symbolsBamboo[2]},  {"H9", gm.symbolsCharacters[8]}, {"C1", gm.symbolsCoins[0]},
        {"W4", gm.symbolsWinds[3]},   {"D2", gm.symbolsDragons[1]},    {"F4", gm.symbolsFlowers[3]},
        {"S1", gm.symbolsSeasons[0]}, {"", gm.symbolsBamboo[0]},       {"X5", gm.symbolsBamboo[0]},
        {"Bx", gm.symbolsBamboo[0]},  {"D9", gm.symbolsDragons[0]},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gm.GetSpriteForTileValue(c.value), c.expected) << "\"" << c.value << "\"";
    // Changed without opening the scene again, so the lookup has to read the setting on each call.
    app().classicTileset = false;
    EXPECT_EQ(gm.GetSpriteForTileValue("B3"), gm.symbolsSkBamboo[2]);
}

TEST_F(GameSceneTest, ThemeChoosesTheTemplateAndTheBoardPictures) {
    // Set before opening, because the tiles are built from the chosen template while the level
    // loads.
    app().classicTileset = false;
    GameManager& gm = OpenFixed(Row());
    EXPECT_EQ(gm.sprGameArea->spriteId, 44);
    EXPECT_EQ(gm.sprLastMove->spriteId, 49 + 1);
    const PuzzleTileView* tile = gm.BoardTiles().front();
    // Comparing the collection is enough here: it shows which picture set the tile uses, whatever
    // its face is.
    EXPECT_EQ(tile->symbolSprite->collection, gm.symbolsSkBamboo[0].collection);
    EXPECT_EQ(
        tile->meshRenderer->material.GetTexture("_MainTex"),
        gm.slovakBlock->GetComponentInChildren<engine::TileRenderer>(true)->material.GetTexture(
            "_MainTex"));
}

TEST_F(GameSceneTest, PausingStopsTheClockAndContinuingChecksTheBoard) {
    GameManager& gm = OpenFixed(Row());
    harness.StepSeconds(1.5f);
    harness.PressBack();
    EXPECT_FALSE(gm.GAME_RUNNING);
    EXPECT_TRUE(gm.pause->onScreen());
    const float stopped = gm.timeFromStart;
    harness.StepSeconds(3);
    EXPECT_EQ(gm.timeFromStart, stopped);
    // The second press closes the panel, but the game isn't running yet. Play starts only when the
    // panel has gone, within 0.5 s.
    harness.PressBack();
    EXPECT_FALSE(gm.GAME_RUNNING);
    harness.StepSeconds(0.5f);
    EXPECT_FALSE(gm.pause->onScreen());
    EXPECT_TRUE(gm.GAME_RUNNING);
    EXPECT_GT(gm.timeFromStart, stopped);
}

TEST_F(GameSceneTest, EscapeOnAWonBoardDoesNotHandTheResultOverAgain) {
    GameManager& gm = OpenFixed(Level({T(0, 0, 0, "B1"), T(0, 0, 2, "B1")}));
    Tap(gm, 0, 0, 0);
    Tap(gm, 0, 0, 2);
    ASSERT_TRUE(harness.StepUntil([&gm] { return gm.lastResult.has_value(); }, 4));
    const std::int32_t unlocked = app().GetSave().lastUnlockedLevel;
    // Clears the result by hand, so that a second hand-over would show up as a new value.
    gm.lastResult.reset();
    harness.PressBack();
    // Longer than the delay between a win and its result, so a late second hand-over would be seen
    // too.
    harness.StepSeconds(2);
    EXPECT_FALSE(gm.lastResult.has_value());
    EXPECT_EQ(app().GetSave().lastUnlockedLevel, unlocked);
}

TEST_F(GameSceneTest, AStuckBoardOpensTheNoMovesPanel) {
    // Once the dragons go, the C1 on top covers the C1 and the B1 below it: no pair is free.
    GameManager& gm = OpenFixed(Level({T(0, 0, 0, "B1"), T(0, 0, 2, "C1"), T(0, 0, 20, "D1"),
                                       T(0, 0, 24, "D1"), T(1, 0, 1, "C1"), T(1, 0, 10, "B1")}));
    Tap(gm, 0, 0, 20);
    Tap(gm, 0, 0, 24);
    // The check for free pairs comes once the removed pair has landed, so the panel isn't there
    // right after the tap.
    harness.StepSeconds(1.4f);
    EXPECT_FALSE(gm.GAME_RUNNING);
    EXPECT_TRUE(gm.noMoves->onScreen());
}

}  // namespace
