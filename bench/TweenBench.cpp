/*
 * Measures what advancing tweens costs per frame, first on a bare tween manager and then inside a
 * world's whole step. Each benchmark builds its load before the timed loop and then advances it by
 * a fixed time step, so the work does not depend on the real clock. The bare-manager tweens read
 * and write plain vectors through lambdas that hold references, so those vectors must keep their
 * size while tweens run.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/TransformTweens.h"
#include "engine/TweenManager.h"
#include "engine/Tweens.h"
#include "engine/World.h"

namespace {

using namespace engine;

// A frame's share of tween work: 1,000 running tweens (half float, half Vector3, on 300
// objects' worth of properties) advanced by one Update.
void BM_TweenUpdate1000(benchmark::State& state) {
    TweenManager manager;
    std::vector<float> floats(500);
    std::vector<Vector3> vectors(500);
    std::vector<int> owners(300);
    for (int i = 0; i < 500; ++i) {
        float& f = floats[static_cast<std::size_t>(i)];
        Vector3& v = vectors[static_cast<std::size_t>(i)];
        // Only the address serves as the target. Indexes 0 and 300 share owner 0, so the first 200
        // owners have four tweens each and the last 100 have two.
        const void* owner = &owners[static_cast<std::size_t>(i % 300)];
        Tweens::To(
            manager, [&f] { return f; }, [&f](float x) { f = x; }, 1.0f, 2.0f)
            .SetLoops(-1, LoopType::Yoyo)
            .SetTarget(owner);
        Tweens::To(
            manager, [&v] { return v; }, [&v](Vector3 x) { v = x; }, Vector3{1, 2, 3}, 3.0f)
            .SetEase(Ease::OutBack)
            .SetLoops(-1)
            .SetTarget(owner);
    }
    // One update ahead of the loop keeps the tweens' first step out of the measured time.
    manager.Update(0.016f, 0.016f);
    for (auto _ : state) {
        manager.Update(0.016f, 0.016f);
        benchmark::DoNotOptimize(floats.data());
        benchmark::DoNotOptimize(vectors.data());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TweenUpdate1000)->Repetitions(9)->ReportAggregatesOnly(true);

// The same load as short tweens that are made, run and dropped all the time: 1,000 live ones,
// about 16 finishing and 16 new ones each frame.
void BM_TweenChurn1000(benchmark::State& state) {
    TweenManager manager;
    std::vector<float> floats(1000);
    std::size_t next = 0;
    auto make = [&] {
        // Slots are reused in turn: at 16 tweens a frame a slot comes round after 62.5 frames,
        // about as long as its 1 s tween runs at 0.016 s a frame.
        float& f = floats[next++ % floats.size()];
        Tweens::To(
            manager, [&f] { return f; }, [&f](float x) { f = x; }, 1.0f, 1.0f);
    };
    for (int i = 0; i < 1000; ++i) {
        make();
        // Staggers the ages so that the tweens later end in batches rather than all at once. The
        // 62 updates here add up to 0.992 s, so even the oldest batch is still running when timing
        // starts.
        if (i % 16 == 15) manager.Update(0.016f, 0.016f);
    }
    for (auto _ : state) {
        for (int i = 0; i < 16; ++i)
            make();
        manager.Update(0.016f, 0.016f);
        benchmark::DoNotOptimize(floats.data());
    }
    state.SetItemsProcessed(state.iterations() * manager.ActiveCount());
}
BENCHMARK(BM_TweenChurn1000)->Repetitions(9)->ReportAggregatesOnly(true);

// 100 sequences of four nested tweens each, looping.
void BM_SequenceUpdate100(benchmark::State& state) {
    TweenManager manager;
    std::vector<Vector3> positions(100);
    for (Vector3& p : positions) {
        // Both lambdas refer to the vector's element, not to a loop-local copy, so they stay valid
        // after this pass ends.
        auto get = [&p] { return p; };
        auto set = [&p](Vector3 v) { p = v; };
        // One pass lasts 1.0 s: the joined tween's 0.1 delay and 0.2 run fit beside the first 0.3,
        // then come the 0.1 gap and two moves of 0.3.
        Tweens::NewSequence(manager)
            .Append(Tweens::To(manager, get, set, Vector3{1, 0, 0}, 0.3f))
            .Join(Tweens::To(manager, get, set, Vector3{1, 1, 0}, 0.2f).SetDelay(0.1f))
            .AppendInterval(0.1f)
            .Append(Tweens::To(manager, get, set, Vector3{0, 1, 0}, 0.3f))
            .Append(Tweens::To(manager, get, set, Vector3{0, 0, 0}, 0.3f))
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) {
        manager.Update(0.016f, 0.016f);
        benchmark::DoNotOptimize(positions.data());
    }
}
BENCHMARK(BM_SequenceUpdate100)->Repetitions(9)->ReportAggregatesOnly(true);

// A whole headless frame with 300 objects whose transforms carry 1,000 running tweens
// (moves, scales and rotations through the transform shortcuts).
void BM_WorldFrame300Objects1000Tweens(benchmark::State& state) {
    World world;
    std::vector<Transform*> transforms;
    for (int i = 0; i < 300; ++i) {
        transforms.push_back(world.CreateGameObject("Tile " + std::to_string(i))->transform());
    }
    for (int i = 0; i < 1000; ++i) {
        // As 300 is a multiple of 4, an object gets the same kind of tween each time: object 5
        // takes indexes 5, 305, 605 and 905, all scales. The first 100 objects carry four tweens,
        // the others three.
        Transform& t = *transforms[static_cast<std::size_t>(i % 300)];
        switch (i % 4) {
            case 0:
                DOLocalMove(t, {1, 2, 3}, 2.0f).SetLoops(-1, LoopType::Yoyo);
                break;
            case 1:
                DOScale(t, 0.6f, 1.5f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
                break;
            case 2:
                DOLocalRotate(t, {0, 180, 0}, 2.5f).SetLoops(-1, LoopType::Yoyo);
                break;
            default:
                DOLocalMoveZ(t, -1.0f, 1.0f).SetEase(Ease::InOutSine).SetLoops(-1);
                break;
        }
    }
    world.Step(1.0f / 60.0f);
    for (auto _ : state)
        world.Step(1.0f / 60.0f);
    state.counters["tweens"] = world.tweens().ActiveCount();
}
BENCHMARK(BM_WorldFrame300Objects1000Tweens)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
