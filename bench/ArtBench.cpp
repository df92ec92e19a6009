#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/art/ArtBook.h"

// Start-up cost of the game's pictures at 1280x720 (art scale 0.75) and at 4K: drawing them
// (the first run on a machine) and reading them back from the atlas cache (every later run).

namespace {

namespace fs = std::filesystem;

fs::path BenchCacheFolder() {
    return fs::temp_directory_path() / ("mj-art-bench-" + std::to_string(getpid()));
}

std::vector<std::string> ScenesGroups(std::initializer_list<int> scenes) {
    std::vector<std::string> all;
    for (int scene : scenes) {
        for (const std::string& g : art::ArtBook::GroupsForScene(scene, art::TileTheme::Classic)) {
            if (std::find(all.begin(), all.end(), g) == all.end()) all.push_back(g);
        }
    }
    return all;
}

void Load(double scale, const fs::path& cache, const std::vector<std::string>& groups,
          benchmark::State& state) {
    art::ArtBook book(scale, cache);
    book.Prepare(groups);
    std::size_t pixels = 0;
    for (const std::string& g : groups) {
        const art::Atlas* atlas = book.GroupAtlas(g);
        pixels += atlas->image.rgba.size() / 4;
    }
    benchmark::DoNotOptimize(pixels);
    state.counters["drawn"] = book.DrawnGroups();
    state.counters["cached"] = book.CachedGroups();
    state.counters["Mpixels"] = static_cast<double>(pixels) / 1e6;
}

double ScaleOf(const benchmark::State& state) {
    return static_cast<double>(state.range(0)) / 100.0;
}

// Drawing the groups, as on the first run on a machine.
void RunDrawn(benchmark::State& state, const std::vector<std::string>& groups) {
    for (auto _ : state)
        Load(ScaleOf(state), {}, groups, state);
}

// Reading the groups back from a cache that one load filled first, as on every later run.
void RunCached(benchmark::State& state, const std::vector<std::string>& groups) {
    const fs::path cache = BenchCacheFolder();
    art::ArtBook(ScaleOf(state), cache).Prepare(groups);
    for (auto _ : state)
        Load(ScaleOf(state), cache, groups, state);
    fs::remove_all(cache);
}

// Loading scene and menu: what stands between launch and the first menu frame.
void BM_ArtStartupDraw(benchmark::State& state) {
    RunDrawn(state, ScenesGroups({0, 1}));
}
void BM_ArtStartupCached(benchmark::State& state) {
    RunCached(state, ScenesGroups({0, 1}));
}

// The game scene's own pictures (one tile theme), loaded behind the scene-change veil.
void BM_ArtGameSceneDraw(benchmark::State& state) {
    RunDrawn(state, ScenesGroups({2}));
}
void BM_ArtGameSceneCached(benchmark::State& state) {
    RunCached(state, ScenesGroups({2}));
}

// Every group of the game at once (both tile themes), as registering all the art at start does.
void BM_ArtEverythingDraw(benchmark::State& state) {
    RunDrawn(state, art::ArtBook(ScaleOf(state)).GroupNames());
}
void BM_ArtEverythingCached(benchmark::State& state) {
    RunCached(state, art::ArtBook(ScaleOf(state)).GroupNames());
}

// 75 = 1280x720, 225 = 3840x2160.
BENCHMARK(BM_ArtStartupDraw)->Arg(75)->Arg(225)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArtStartupCached)->Arg(75)->Arg(225)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArtGameSceneDraw)->Arg(75)->Arg(225)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArtGameSceneCached)->Arg(75)->Arg(225)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArtEverythingDraw)->Arg(75)->Arg(225)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArtEverythingCached)->Arg(75)->Arg(225)->Unit(benchmark::kMillisecond);

}  // namespace
