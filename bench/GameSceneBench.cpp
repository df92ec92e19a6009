// Cost of a frame of the game scene on a 144-tile level during play, without a window: the
// world's step (the controller, tile tweens, routines) and its render list, while the tiles fly
// in and while a pair flies to the last-move box.
#include <benchmark/benchmark.h>

#include "app/AppSetup.h"
#include "board/PuzzleOperations.h"
#include "engine/MemoryKeyValueStore.h"
#include "engine/PlaceholderArt.h"
#include "engine/SceneHarness.h"
#include "engine/SceneRenderer.h"
#include "engine/SpriteAtlasBuilder.h"
#include "engine/headless/HeadlessRenderDevice.h"
#include "engine/headless/HeadlessTextRasterizer.h"
#include "play/GameManager.h"
#include "play/GameOptions.h"
#include "play/PuzzleTileView.h"
#include "scenes/SceneRegistry.h"

namespace {

constexpr int kFullBoardLevel = 36;  // 144 tiles

struct GamePlay {
    GamePlay() : device({1280, 720}), renderer(device, text) {
        engine::SpriteAtlasBuilder atlas("art");
        engine::PlaceholderArt::AddTo(atlas);
        atlas.Commit(renderer.collections());
        AppSetup setup;
        setup.store = &store;
        setup.game = &options;
        options.nextSeed = 1;
        RegisterScenes(harness.world().scenes(), setup);
        harness.LoadScene(kLoadingSceneIndex);
        harness.StepUntil([this] { return harness.world().scenes().activeSceneIndex() == 1; }, 5);
        GameManager::selectedLevel = kFullBoardLevel;
        harness.world().scenes().LoadScene(kGameSceneIndex);
        harness.Step();
        manager = harness.Get<GameManager>("Managers");
    }
    void Frame() {
        harness.Step();
        renderer.Render(harness.world(), list);
        benchmark::DoNotOptimize(list.Vertices().data());
    }

    engine::MemoryKeyValueStore store;
    GameOptions options;
    engine::SceneHarness harness;
    engine::HeadlessRenderDevice device;
    engine::HeadlessTextRasterizer text;
    engine::SceneRenderer renderer;
    engine::RenderList list;
    GameManager* manager = nullptr;
};

// Frames from the board build on: 144 tiles flying in.
void BM_GameFrameTilesFlyingIn(benchmark::State& state) {
    GamePlay g;
    g.harness.StepUntil([&g] { return g.manager->GAME_RUNNING; }, 5);
    int frames = 0;
    for (auto _ : state) {
        g.Frame();
        // A fresh fly-in every 1.5 s of game time, so every measured frame has tiles moving.
        if (++frames % 90 == 0) {
            state.PauseTiming();
            for (PuzzleTileView* tile : g.manager->BoardTiles()) {
                tile->transform()->SetLocalPosition({0, 8, tile->placementPosition.z});
                tile->PlaceOnBoard(nullptr);
            }
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_GameFrameTilesFlyingIn)->Unit(benchmark::kMicrosecond);

// Frames while a matched pair flies to the last-move box.
void BM_GameFramePairFlying(benchmark::State& state) {
    GamePlay g;
    g.harness.StepUntil([&g] { return g.manager->AcceptsTaps(); }, 10);
    g.harness.StepSeconds(2);
    const Solution order = *g.manager->dealtSolution;
    std::size_t next = 0;
    int frames = 0;
    for (auto _ : state) {
        if (frames++ % 60 == 0 && next + 1 < order.size()) {
            state.PauseTiming();
            const PuzzleTile& a = order[next];
            const PuzzleTile& b = order[next + 1];
            if (a.type != TileType::FIND && b.type != TileType::FIND) {
                g.harness.Tap(g.manager->TileAt(a.row, a.column, a.layer)->gameObject());
                g.harness.Tap(g.manager->TileAt(b.row, b.column, b.layer)->gameObject());
            }
            next += 2;
            state.ResumeTiming();
        }
        g.Frame();
    }
}
BENCHMARK(BM_GameFramePairFlying)->Unit(benchmark::kMicrosecond);

}  // namespace
