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

// Loading scene and menu: what stands between launch and the first menu frame.
void BM_ArtStartupDraw(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0)) / 100.0;
    const auto groups = ScenesGroups({0, 1});
    for (auto _ : state)
        Load(scale, {}, groups, state);
}

void BM_ArtStartupCached(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0)) / 100.0;
    const auto groups = ScenesGroups({0, 1});
    const fs::path cache = BenchCacheFolder();
    {
        art::ArtBook warm(scale, cache);
        for (const auto& g : groups)
            warm.GroupAtlas(g);
    }
    for (auto _ : state)
        Load(scale, cache, groups, state);
    fs::remove_all(cache);
}

// The game scene's own pictures (one tile theme), loaded behind the scene-change veil.
void BM_ArtGameSceneDraw(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0)) / 100.0;
    const auto groups = ScenesGroups({2});
    for (auto _ : state)
        Load(scale, {}, groups, state);
}

void BM_ArtGameSceneCached(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0)) / 100.0;
    const auto groups = ScenesGroups({2});
    const fs::path cache = BenchCacheFolder();
    {
        art::ArtBook warm(scale, cache);
        for (const auto& g : groups)
            warm.GroupAtlas(g);
    }
    for (auto _ : state)
        Load(scale, cache, groups, state);
    fs::remove_all(cache);
}

// Every group of the game at once (both tile themes), as registering all the art at start does.
void BM_ArtEverythingDraw(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0)) / 100.0;
    const auto groups = art::ArtBook(scale).GroupNames();
    for (auto _ : state)
        Load(scale, {}, groups, state);
}

void BM_ArtEverythingCached(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0)) / 100.0;
    const auto groups = art::ArtBook(scale).GroupNames();
    const fs::path cache = BenchCacheFolder();
    {
        art::ArtBook warm(scale, cache);
        warm.Prepare(groups);
    }
    for (auto _ : state)
        Load(scale, cache, groups, state);
    fs::remove_all(cache);
}

// 75 = 1280x720, 225 = 3840x2160.
BENCHMARK(BM_ArtStartupDraw)->Arg(75)->Arg(225)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArtStartupCached)->Arg(75)->Arg(225)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArtGameSceneDraw)->Arg(75)->Arg(225)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArtGameSceneCached)->Arg(75)->Arg(225)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArtEverythingDraw)->Arg(75)->Arg(225)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArtEverythingCached)->Arg(75)->Arg(225)->Unit(benchmark::kMillisecond);

}  // namespace
