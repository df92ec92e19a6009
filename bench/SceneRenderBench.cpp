// Cost of building a frame's RenderList from a scene, without a window: the showcase board of
// 144 tiles with its panel and HUD, still and in motion. (What the graphics driver then spends
// drawing the list is measured by the program itself: mahjong --bench-frames.)
#include <benchmark/benchmark.h>

#include "app/ShowcaseArt.h"
#include "app/ShowcaseScene.h"
#include "engine/PlaceholderArt.h"
#include "engine/SceneHarness.h"
#include "engine/SceneRenderer.h"
#include "engine/SpriteAtlasBuilder.h"
#include "engine/headless/HeadlessRenderDevice.h"
#include "engine/headless/HeadlessTextRasterizer.h"

namespace {

struct Showcase {
    explicit Showcase(const ShowcaseOptions& options)
        : harness(Options()), device({1280, 720}), renderer(device, text) {
        engine::SpriteAtlasBuilder atlas("art");
        engine::PlaceholderArt::AddTo(atlas);
        AddShowcaseArt(atlas, text);
        atlas.Commit(renderer.collections());
        harness.RegisterScene(kShowcaseSceneIndex,
                              [options](engine::World& w) { BuildShowcaseScene(w, options); });
        harness.LoadScene(kShowcaseSceneIndex);
        harness.StepFrames(30);
    }
    static engine::SceneHarness::Options Options() {
        engine::SceneHarness::Options o;
        o.screenWidth = 1280;
        o.screenHeight = 720;
        return o;
    }

    engine::SceneHarness harness;
    engine::HeadlessRenderDevice device;
    engine::HeadlessTextRasterizer text;
    engine::SceneRenderer renderer;
    engine::RenderList list;
};

// The render list of a still board: visiting renderers, projecting and sorting quads.
void BM_RenderListOfStillBoard(benchmark::State& state) {
    Showcase s({static_cast<int>(state.range(0)), true});
    for (auto _ : state) {
        s.renderer.Render(s.harness.world(), s.list);
        benchmark::DoNotOptimize(s.list.Vertices().data());
    }
    state.counters["quads"] = s.renderer.stats().quads;
}
BENCHMARK(BM_RenderListOfStillBoard)->Arg(144)->Unit(benchmark::kMicrosecond);

// A whole headless frame of the moving showcase: the world's step (tweens, routines, particles)
// and its render list.
void BM_FrameOfMovingShowcase(benchmark::State& state) {
    Showcase s({static_cast<int>(state.range(0)), false});
    for (auto _ : state) {
        s.harness.Step();
        s.renderer.Render(s.harness.world(), s.list);
        benchmark::DoNotOptimize(s.list.Vertices().data());
    }
}
BENCHMARK(BM_FrameOfMovingShowcase)->Arg(144)->Unit(benchmark::kMicrosecond);

}  // namespace
