// Cost of one engine frame without a window: component steps, fixed steps and timed routines.
#include <benchmark/benchmark.h>

#include "engine/World.h"

namespace {

// A small per-frame step: turn a little and bob along the own axes.
class Spinner : public engine::Cloneable<Spinner> {
  public:
    float angle = 0;
    int waits = 0;

    engine::Routine Waiter(float seconds) {
        for (;;) {
            co_await engine::wait::seconds(seconds);
            ++waits;
            co_await engine::wait::next_frame();
        }
    }

  protected:
    void Update() override {
        const float dt = world()->time().deltaTime();
        angle += 90.0f * dt;
        transform()->SetLocalEulerAngles({0, 0, angle});
        transform()->Translate({0.01f * dt, 0, 0});
    }
};

// objects: scene objects, each a child of one of ten groups, with one Spinner;
// routines: routines waiting for seconds (spread so that a few wake each frame).
void BM_EngineFrame(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const int routines = static_cast<int>(state.range(1));
    engine::World world;
    std::vector<engine::GameObject*> groups;
    for (int g = 0; g < 10; ++g)
        groups.push_back(world.CreateGameObject("Group"));
    std::vector<Spinner*> spinners;
    for (int i = 0; i < objects; ++i) {
        engine::GameObject* o = world.CreateGameObject("Tile", groups[static_cast<size_t>(i % 10)]);
        spinners.push_back(o->AddComponent<Spinner>());
    }
    for (int i = 0; i < routines && !spinners.empty(); ++i) {
        Spinner* s = spinners[static_cast<size_t>(i) % spinners.size()];
        (void)s->StartRoutine(s->Waiter(0.1f + 0.01f * static_cast<float>(i % 50)));
    }
    world.Step(1.0f / 60.0f);  // Start steps
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    state.counters["components"] = world.componentCount();
    state.counters["routines"] = world.routines().count();
}
BENCHMARK(BM_EngineFrame)
    ->ArgNames({"objects", "routines"})
    ->Args({300, 0})
    ->Args({300, 300})
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// Cloning a tile-like template (an object with two children and a component) and destroying
// the clones again, as a level start and restart do.
void BM_InstantiateAndDestroy(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    engine::GameObject* templ = world.CreateGameObject("Block");
    templ->SetActive(false);
    templ->AddComponent<Spinner>();
    world.CreateGameObject("Face", templ);
    world.CreateGameObject("Shadow", templ);
    engine::GameObject* area = world.CreateGameObject("TileArea");
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            world.Instantiate(*templ, area->transform());
        while (area->childCount() > 0)
            world.DestroyImmediate(area->GetChild(0));
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_InstantiateAndDestroy)->Arg(144)->Unit(benchmark::kMicrosecond);

}  // namespace
