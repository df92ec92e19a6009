#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/Resources.h"
#include "board/BoardTestUtil.h"
#include "board/PuzzleLevelFileHandler.h"
#include "data/X.h"
#include "engine/MemoryKeyValueStore.h"
#include "engine/SceneHarness.h"
#include "localization/LocalizationManager.h"
#include "play/GameManager.h"
#include "play/GameOptions.h"
#include "play/GameScene.h"
#include "play/PuzzleTileView.h"

namespace playtest {

using boardtest::T;

// A level for the scene from tiles, with its extents and medal times as a level file has them.
inline PuzzleLevel Level(const std::vector<T>& tiles, GameMode mode = GameMode::CLASSIC) {
    PuzzleLevel level = boardtest::MakeLevel(tiles);
    for (const T& t : tiles)
        level.pattern.setMinPositions(t.row, t.column);
    level.gameModes = mode;
    level.goldTime = 60;
    level.silverTime = 80;
    level.bronzeTime = 120;
    return level;
}

inline bool Landed(const GameManager& gm) {
    for (const PuzzleTileView* tile : gm.BoardTiles()) {
        if (tile->transform()->localPosition() != tile->placementPosition) return false;
    }
    return true;
}

// The game scene on a headless screen, with the app object on a memory store (its first frame
// has run) and levels from the packaged files or from the test.
class GameSceneFixture : public ::testing::Test {
  protected:
    static constexpr int kLoadingScene = 0;
    static constexpr int kGameScene = 2;

    explicit GameSceneFixture(engine::SceneHarness::Options screen = {}) : harness(screen) {
        engine::Resources::SetRoot(MAHJONG_CONTENT_DIR);
        LocalizationManager::SetLanguageOverride("en");
        harness.RegisterScene(kLoadingScene, [this](engine::World& w) {
            X* x = w.CreateGameObject("X")->AddComponent<X>();
            x->store = &store;
            x->countLevelFiles = [] { return std::int32_t{63}; };
        });
        harness.RegisterScene(kGameScene, [this](engine::World& w) {
            GameSceneSettings settings;
            settings.options = &options;
            settings.loadLevel = [this](std::int32_t id) -> std::optional<PuzzleLevel> {
                const auto it = levels.find(id);
                if (it != levels.end()) return it->second;
                return PuzzleLevelFileHandler::LoadXML(id);
            };
            BuildGameScene(w, settings);
        });
        harness.LoadScene(kLoadingScene);
        harness.Step();
        // A player past the lessons: a lesson would lock the board and grey its tiles. The lesson
        // tests clear the flag of the lesson they play.
        SetGameLessonsDone(true);
    }
    ~GameSceneFixture() override {
        GameManager::selectedLevel = 14;
        LocalizationManager::SetLanguageOverride({});
    }

    X& app() { return *X::i; }

    void SetGameLessonsDone(bool done) {
        for (bool X::*flag :
             {&X::firstTutorial, &X::secondTutorial, &X::thirdTutorial, &X::fourthTutorial,
              &X::fifthTutorial, &X::sixthTutorial, &X::seventhTutorial})
            app().*flag = done;
    }

    // Opens the level and steps until its board takes taps; the faces stay as given when the
    // level is the one the second lesson keeps undealt (id 2 before that lesson is done).
    // `laidOut` runs once the board is laid out, before its tiles have landed.
    GameManager& Open(std::int32_t id, float maxSeconds = 10,
                      const std::function<void()>& laidOut = nullptr) {
        GameManager::selectedLevel = id;
        harness.LoadScene(kGameScene);
        GameManager* gm = harness.Get<GameManager>("Managers");
        EXPECT_NE(gm, nullptr);
        if (laidOut) {
            EXPECT_TRUE(harness.StepUntil([gm] { return gm->FULL_INIT; }, maxSeconds));
            laidOut();
        }
        EXPECT_TRUE(harness.StepUntil([gm] { return gm->AcceptsTaps(); }, maxSeconds))
            << "level " << id << " never took taps";
        // Taps are taken once the last tile has landed; others may still be on their way.
        EXPECT_TRUE(harness.StepUntil([gm] { return Landed(*gm); }, 3));
        return *gm;
    }
    // A test layout whose faces are dealt as written. Its lesson (the second) is marked done
    // once the board is laid out, so it does not start on the test's layout.
    GameManager& OpenFixed(const PuzzleLevel& level) {
        levels[2] = level;
        app().secondTutorial = false;
        return Open(2, 10, [this] { app().secondTutorial = true; });
    }

    PuzzleTileView* TileAt(GameManager& gm, std::int32_t layer, std::int32_t row,
                           std::int32_t column) {
        PuzzleTileView* tile = gm.TileAt(row, column, layer);
        EXPECT_NE(tile, nullptr) << "no tile at layer " << layer << " row " << row << " column "
                                 << column;
        return tile;
    }
    // Taps a tile through the game camera and the ray cast, as a finger does.
    void Tap(PuzzleTileView* tile) {
        ASSERT_NE(tile, nullptr);
        ASSERT_TRUE(harness.Tap(tile->gameObject()))
            << "tile at layer " << tile->tileData.layer << " row " << tile->tileData.row
            << " column " << tile->tileData.column << " is not on screen at "
            << tile->transform()->position().x << ", " << tile->transform()->position().y << ", "
            << tile->transform()->position().z;
    }
    void Tap(GameManager& gm, std::int32_t layer, std::int32_t row, std::int32_t column) {
        Tap(TileAt(gm, layer, row, column));
    }
    // Waits until the board takes taps again (the last removal's input lock has lifted).
    void WaitForInput(GameManager& gm, float maxSeconds = 5) {
        ASSERT_TRUE(harness.StepUntil([&gm] { return !gm.INPUT_LOCK; }, maxSeconds));
    }
    // Taps the moves of a removal order (a find tile alone, any other move as a pair).
    void PlayMoves(GameManager& gm, const Solution& moves) {
        for (std::size_t k = 0; k < moves.size();) {
            WaitForInput(gm);
            const PuzzleTile& a = moves[k];
            Tap(gm, a.layer, a.row, a.column);
            if (a.type == TileType::FIND) {
                ++k;
                continue;
            }
            ASSERT_LT(k + 1, moves.size());
            const PuzzleTile& b = moves[k + 1];
            Tap(gm, b.layer, b.row, b.column);
            k += 2;
        }
    }

    engine::MemoryKeyValueStore store;
    GameOptions options;
    std::map<std::int32_t, PuzzleLevel> levels;
    engine::SceneHarness harness;
};

}  // namespace playtest
