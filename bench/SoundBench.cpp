#include <benchmark/benchmark.h>

#include <string>

#include "assets/sound/SoundBank.h"

namespace {

using sound::SoundBank;

// Everything the game renders at start-up: the 29 effects and the button sound.
void BM_RenderAllEffects(benchmark::State& state) {
    for (auto _ : state) {
        auto clips = SoundBank::RenderAllEffects();
        auto button = SoundBank::RenderButton();
        benchmark::DoNotOptimize(clips.data());
        benchmark::DoNotOptimize(button.samples.data());
    }
}
BENCHMARK(BM_RenderAllEffects)->Unit(benchmark::kMillisecond);

// The same on every hardware thread, as a loading screen can afford: wall-clock time.
void BM_RenderAllEffectsOnAllThreads(benchmark::State& state) {
    for (auto _ : state) {
        auto clips = SoundBank::RenderAllEffects(0);
        benchmark::DoNotOptimize(clips.data());
    }
}
BENCHMARK(BM_RenderAllEffectsOnAllThreads)->Unit(benchmark::kMillisecond)->UseRealTime();

// One effect by its number; 29 is the button sound.
void BM_RenderEffect(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    const auto id = sound::SoundIdFromNumber(n);
    state.SetLabel(id ? std::string(sound::SoundIdName(*id)) : std::string("buttonSound"));
    for (auto _ : state) {
        auto clip = id ? SoundBank::Render(*id) : SoundBank::RenderButton();
        benchmark::DoNotOptimize(clip.samples.data());
    }
}
BENCHMARK(BM_RenderEffect)->DenseRange(0, sound::kSoundIdCount)->Unit(benchmark::kMicrosecond);

// One music track, as a background thread of the game would render it.
void BM_RenderMusic(benchmark::State& state) {
    const auto track = static_cast<sound::MusicTrack>(state.range(0));
    state.SetLabel(std::string(sound::MusicTrackName(track)));
    for (auto _ : state) {
        auto clip = SoundBank::RenderMusic(track);
        benchmark::DoNotOptimize(clip.samples.data());
    }
}
BENCHMARK(BM_RenderMusic)
    ->DenseRange(0, sound::kMusicTrackCount - 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
