/*
 * Measures a physics raycast on a static scene that is built once, outside the timed loop. Each
 * iteration turns a screen point into a ray, casts it into the world and counts the hits, which
 * end up as a share beside the timing.
 */
#include <benchmark/benchmark.h>

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Physics.h"
#include "engine/World.h"

namespace {

// A board of 300 tiles in three layers under a scaled board view, cast at through the camera
// as a tap would be.
void BM_RaycastThroughBoardOf300Tiles(benchmark::State& state) {
    engine::World world;
    engine::GameObject* cameraObject = world.CreateGameObject("Camera");
    cameraObject->transform()->SetLocalPosition({0, 0, -10});
    engine::Camera* camera = cameraObject->AddComponent<engine::Camera>();
    engine::GameObject* board = world.CreateGameObject("Board");
    board->transform()->SetLocalScale({1.2f, 1.2f, 1});
    for (int i = 0; i < 300; ++i) {
        const int layer = i / 100, row = (i % 100) / 10, column = i % 10;
        engine::GameObject* tile = world.CreateGameObject("Tile", board);
        // Tile 234 is layer 2, row 3, column 4, so it sits at (-1.8, -0.95, -0.4) before the
        // board's scale; higher layers lie nearer the camera.
        tile->transform()->SetLocalPosition(
            {-5 + column * 0.75f + layer * 0.1f, -4 + row * 0.95f + layer * 0.1f, -layer * 0.2f});
        tile->transform()->SetLocalEulerAngles({0, i % 7 == 0 ? 180.0f : 0.0f, 0});
        tile->AddComponent<engine::BoxCollider>()->size = {0.7f, 0.9f, 0.2f};
    }
    int hits = 0;
    float x = 0;
    for (auto _ : state) {
        // Sweeps along one screen row: 37.3, 74.6 and so on up to about 1305.5, then back to 0.
        x = x > 1280 ? 0 : x + 37.3f;
        const auto hit = engine::Physics::Raycast(world, camera->ScreenPointToRay({x, 360}));
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit share"] =
        benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RaycastThroughBoardOf300Tiles)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace
