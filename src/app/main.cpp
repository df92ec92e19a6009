// mahjong: the game's program. It opens the loading scene and then the menu; --showcase opens
// the showcase scene instead, which exercises every renderer. The options are in
// ProgramOptions (mahjong --help lists them).
//
// The showcase shows the game's art and plays its sound.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/AppSetup.h"
#include "app/GameAssets.h"
#include "app/LaterArt.h"
#include "app/ProgramOptions.h"
#include "app/ShowcaseArt.h"
#include "app/ShowcaseScene.h"
#include "assets/art/ArtBook.h"
#include "assets/art/ArtCache.h"
#include "assets/art/ContactSheet.h"
#include "assets/art/GameArt.h"
#include "assets/art/PngFile.h"
#include "audio/AM.h"
#include "base/Paths.h"
#include "base/Random.h"
#include "board/PuzzleOperations.h"
#include "engine/DeviceLanguage.h"
#include "engine/MemoryKeyValueStore.h"
#include "engine/PlaceholderArt.h"
#include "engine/ProcessMemory.h"
#include "engine/SceneRenderer.h"
#include "engine/SpriteAtlasBuilder.h"
#include "engine/TileRenderer.h"
#include "engine/World.h"
#include "engine/WorldRunner.h"
#include "engine/headless/HeadlessLoop.h"
#include "engine/headless/HeadlessPlatform.h"
#include "engine/sdl/SdlImageFiles.h"
#include "engine/sdl/SdlPlatform.h"
#include "localization/LocalizationManager.h"
#include "play/GameOptions.h"
#include "scenes/HeadlessScript.h"
#include "scenes/SceneRegistry.h"

namespace {

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
    return values[std::min(index == 0 ? 0 : index - 1, values.size() - 1)];
}

using Clock = std::chrono::steady_clock;

// How often a still screen looks for art and music finished on other threads.
constexpr double kBackgroundPoll = 0.1;
// The longest sleep of a still screen with nothing due: the world's clock still catches up.
constexpr double kLongestIdleSleep = 60.0;

double MillisecondsSince(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// A window (SDL), or with --headless none: `window` or `headless` tells which.
std::unique_ptr<engine::Platform> MakePlatform(const ProgramOptions& options,
                                               engine::SdlPlatform*& window,
                                               engine::HeadlessPlatform*& headless,
                                               std::string& error) {
    if (options.headless) {
        auto platform = std::make_unique<engine::HeadlessPlatform>(engine::PixelSize{
            options.width > 0 ? options.width : 1280, options.height > 0 ? options.height : 720});
        headless = platform.get();
        return platform;
    }
    engine::SdlPlatformOptions platformOptions;
    platformOptions.title = "Mahjong";
    platformOptions.fullscreen = options.fullscreen;
    platformOptions.width = options.width;
    platformOptions.height = options.height;
    platformOptions.vsync = options.vsync;
    platformOptions.audio = options.audio;
    auto platform = engine::SdlPlatform::Create(platformOptions, error);
    window = platform.get();
    return platform;
}

// A script's art: the frames of every picture at the screen's raster scale, without drawing
// them, so sprites measure and hit-test as they do in a window.
void RegisterScriptArt(engine::SpriteCollections& registry, int screenHeight) {
    art::RegisterFrameTables(registry, art::ArtBook::ScaleForDrawableHeight(screenHeight));
}

// A script's screenshots without --headless: the script's world, drawn in a window of the
// script's screen size with the game's art and real text, then read back.
int RunScriptWithWindow(const ProgramOptions& options) {
    std::string error;
    engine::SdlPlatform* window = nullptr;
    engine::HeadlessPlatform* headless = nullptr;
    const std::unique_ptr<engine::Platform> platform =
        MakePlatform(options, window, headless, error);
    if (!platform) {
        std::fprintf(stderr, "mahjong: %s\n", error.c_str());
        return 1;
    }
    engine::SceneRenderer renderer(platform->Renderer(), platform->Text());
    {
        engine::SpriteAtlasBuilder atlas("art");
        engine::PlaceholderArt::AddBasicsTo(atlas);
        atlas.Commit(renderer.collections());
    }
    art::ArtBook book(art::GameArtScale(platform->Renderer(), platform->Renderer().PixelDensity()),
                      art::ArtCache::DefaultFolder());
    art::RegisterGameArt(renderer.collections(), book, book.GroupNames());
    auto draw = [&](engine::World& world, const std::string& file, std::string& why) {
        engine::RenderList list;
        renderer.Render(world, list);
        platform->Renderer().Submit(list);
        return engine::SavePng(platform->Renderer().ReadPixels(), file, why);
    };
    const engine::PixelSize size = platform->Renderer().DrawableSize();
    return RunHeadlessScript(*options.script, size.width, size.height, std::cout, std::cerr, draw,
                             RegisterScriptArt);
}

void PrintMemory() {
    if (const auto memory = engine::ProcessMemory::OfThisProcess()) {
        std::printf("%s\n", memory->Line().c_str());
    } else {
        std::printf("memory: /proc/self cannot be read here\n");
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    // Start-up is timed from here: what runs before main is the loader and a few statics.
    const Clock::time_point processStart = Clock::now();
#if defined(__GLIBC__)
    // Big buffers (atlas pixels, rendered sound) come and go at start-up. A fixed threshold
    // keeps them in their own mappings, which go back to the system when freed; by default the
    // threshold grows after the first such free, and later ones stay behind in the heap.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    const CommandLine command = CommandLine::Parse(argc, argv);
    if (command.action != CommandLine::Action::Run) return command.Report();
    const ProgramOptions* const options = &command.options;
    std::string error;

    if (options->contactSheet) {
        art::ArtBook book(1.0, art::ArtCache::DefaultFolder());
        if (!art::WritePng(art::RenderContactSheet(book), *options->contactSheet, &error)) {
            std::fprintf(stderr, "mahjong: %s\n", error.c_str());
            return 1;
        }
        std::printf("contact sheet %s\n", options->contactSheet->c_str());
        return 0;
    }

    if (options->dataDir) engine::Paths::SetApplicationDataFolder(*options->dataDir);
    if (options->language) {
        engine::DeviceLanguage::SetOverride(*options->language);
        LocalizationManager::SetLanguageOverride(*options->language);
    }

    if (options->script && !options->headless) return RunScriptWithWindow(*options);
    if (options->script) {
        return RunHeadlessScript(*options->script, options->width, options->height, std::cout,
                                 std::cerr, {}, RegisterScriptArt);
    }

    engine::SdlPlatform* window = nullptr;
    engine::HeadlessPlatform* headless = nullptr;
    const std::unique_ptr<engine::Platform> platform =
        MakePlatform(*options, window, headless, error);
    if (!platform) {
        std::fprintf(stderr, "mahjong: %s\n", error.c_str());
        return 1;
    }

    const double windowMs = MillisecondsSince(processStart);

    // The effects open from the sound cache (rendered into it the first time) while the art is
    // made ready. A silent device (no sound device here) gets no sound at all: nobody would
    // hear it.
    const bool sound = options->audio && platform->Audio().HasOutput();
    std::future<GameSounds::CachedClips> effects;
    if (sound) {
        effects = std::async(std::launch::async, &GameSounds::OpenEffects,
                             art::ArtCache::DefaultFolder());
    }

    engine::World world;
    engine::SceneRenderer renderer(platform->Renderer(), platform->Text());
    {
        // Placeholder art and the showcase's pictures share texture pages.
        engine::SpriteAtlasBuilder atlas("art");
        engine::PlaceholderArt::AddBasicsTo(atlas);
        // The faces come from the game's art below; the game has no use for the rest.
        if (!options->game) AddShowcasePictures(atlas);
        atlas.Commit(renderer.collections());
    }
    const double placeholderMs = MillisecondsSince(processStart) - windowMs;

    // The real art over the placeholders, drawn for this drawable (or read from the cache):
    // what the first scene shows before the first frame, the rest on another thread.
    const Clock::time_point artStart = Clock::now();
    const art::TileTheme theme = options->theme;
    const double artScale =
        art::GameArtScale(platform->Renderer(), platform->Renderer().PixelDensity());
    const std::filesystem::path artCache = art::ArtCache::DefaultFolder();
    art::ArtBook firstBook(artScale, artCache);
    const std::vector<std::string> firstGroups =
        options->game ? art::ArtBook::GroupsForScene(kLoadingSceneIndex, theme)
                      : ShowcaseArtGroups(theme);
    const art::GameArtReport artReport =
        art::RegisterGameArt(renderer.collections(), firstBook, firstGroups);
    if (renderer.collections().FindFrame(engine::TileArt::kCollection, engine::TileArt::kFront) ==
        nullptr) {
        // No tile art (logged by RegisterGameArt): the engine's stand-in blocks.
        engine::SpriteAtlasBuilder tiles("placeholder-tiles");
        engine::PlaceholderArt::AddTilesTo(tiles);
        tiles.Commit(renderer.collections());
    }
    std::vector<std::string> laterGroups;
    for (const std::string& name : firstBook.GroupNames()) {
        if (std::find(firstGroups.begin(), firstGroups.end(), name) == firstGroups.end())
            laterGroups.push_back(name);
    }
    LaterArt laterArt(artScale, artCache, laterGroups);
    if (!options->game && !UseShowcaseTileTheme(renderer.collections(), theme)) {
        // Without the tile art (logged by RegisterGameArt) the showcase draws its own faces.
        engine::SpriteAtlasBuilder faces("faces");
        AddShowcaseFaces(faces, platform->Text());
        faces.Commit(renderer.collections());
    }
    const double artMs = MillisecondsSince(artStart);

    // The effects before the first frame; the music in the background, so no frame waits for it.
    const Clock::time_point soundStart = Clock::now();
    GameSounds sounds(platform->Audio());
    if (sound) {
        sounds.AddClips(effects.get());
        sounds.StartMusic(artCache);
    }
    const double soundMs = MillisecondsSince(soundStart);
    // The showcase's app object keeps its settings here, away from the player's data.
    engine::MemoryKeyValueStore showcaseStore;

    // The platform's device is silent with --no-audio or without a sound device; the audio
    // manager plays on it all the same, so that no scene special-cases sound.
    // The deal and every random draw follow --seed; each deal logs the seed it was made with.
    GameOptions game;
    if (options->seed) {
        game.nextSeed = options->seed;
        PuzzleOperations::SeedRandom(*options->seed);
        engine::Random::Seed(*options->seed);
    }
    AppSetup setup;
    setup.game = &game;
    setup.startLevel = options->level;
    setup.audio = &platform->Audio();
    setup.clips = &sounds.clips();
    RegisterScenes(world.scenes(), setup);
    ShowcaseOptions showcase{options->tiles, options->still, options->blur};
    showcase.audio = setup.audio;
    showcase.clips = setup.clips;
    showcase.store = &showcaseStore;
    world.scenes().RegisterScene(
        kShowcaseSceneIndex, [showcase](engine::World& w) { BuildShowcaseScene(w, showcase); },
        "Showcase");

    engine::WorldRunner::Options runnerOptions;
    runnerOptions.targetFrameRate = options->fps;
    // A benchmark measures every frame; idling would leave out the still ones.
    runnerOptions.idle = options->benchFrames <= 0;
    // A still screen sleeps until input, or until what shows a time asks to wake
    // (World::WakeWithin); this is only the longest sleep.
    runnerOptions.idleWakeSeconds = kLongestIdleSleep;
    // Without a window the same runner goes in the headless loop, which hands out the frames.
    std::optional<engine::WorldRunner> windowRunner;
    std::optional<engine::HeadlessLoop> headlessLoop;
    if (headless != nullptr) {
        headlessLoop.emplace(*headless, world, renderer);
    } else {
        windowRunner.emplace(*platform, world, renderer, runnerOptions);
    }
    engine::WorldRunner& runner = headlessLoop ? headlessLoop->runner() : *windowRunner;

    const int firstScene = options->game ? kLoadingSceneIndex : kShowcaseSceneIndex;
    if (options->game) {
        world.scenes().LoadScene(kLoadingSceneIndex);
    } else {
        // The loading scene picks the language for the game; the showcase does it itself.
        LocalizationManager::i().init(LocalizationManager::GetApplicationSystemLanguage());
        world.scenes().LoadScene(kShowcaseSceneIndex);
        PaintTileSides(world, theme);
    }

    const double start = platform->Now();
    std::vector<double> intervals, work;
    // Headless time is simulated; the benchmark's figures are the machine's.
    const Clock::time_point wallStart = Clock::now();
    auto benchNow = [&] {
        return headless ? MillisecondsSince(wallStart) / 1000.0 : platform->Now();
    };
    double previous = benchNow();
    int frame = 0;
    // From the first frame's start to the last one's, by the world's clock and the platform's.
    double firstWorld = 0, firstBegin = 0, lastBegin = 0;
    int exitCode = 0;
    constexpr int kWarmUp = 10;
    // The scene after the loading scene (the menu, or the level of --level) is shown by the
    // first frame that starts with it active.
    int sceneBefore = firstScene;
    bool sceneShown = !options->game;
    // After each frame; false ends the run.
    auto frameDone = [&]() -> bool {
        ++frame;
        if (!sceneShown && sceneBefore != firstScene) {
            sceneShown = true;
            if (options->startupTime || options->benchFrames > 0) {
                std::printf(
                    "start-up ms: scene shown %.1f (%s)\n", MillisecondsSince(processStart),
                    world.activeScene() != nullptr ? world.activeScene()->name().c_str() : "none");
                std::fflush(stdout);
            }
        }
        sceneBefore = world.scenes().activeSceneIndex();
        const double now = platform->Now();
        const double benchTime = benchNow();
        lastBegin = runner.loop().LastFrameBegin();
        if (frame == 1) {
            firstBegin = lastBegin;
            firstWorld = world.time().timeAsDouble();
        }
        if (sounds.Poll() && AM::i != nullptr) AM::i->PlayMenuMusic(1.0f);
        // The rest of the art when it is ready, and at the latest before another scene shows.
        if (!laterArt.Done()) {
            const bool all = world.scenes().activeSceneIndex() != firstScene;
            // The showcase's faces and blocks stay with its theme, not the tiles just added.
            if (!laterArt.Register(renderer.collections(), all).empty() && !options->game)
                UseShowcaseTileTheme(renderer.collections(), theme);
#if defined(__GLIBC__)
            // Start-up is over: what its threads freed goes back to the system.
            if (laterArt.Done()) malloc_trim(0);
#endif
        }
        if (frame == 1) {
            const engine::PixelSize d = platform->Renderer().DrawableSize();
            std::printf("renderer %s (%s video), drawable %dx%d\n",
                        window ? window->RendererName().c_str() : "none",
                        window ? window->VideoDriver().c_str() : "headless", d.width, d.height);
            if (options->startupTime || options->benchFrames > 0) {
                std::printf(
                    "start-up ms: first frame %.1f (window %.1f, placeholder and showcase "
                    "pictures %.1f, art %.1f at scale %.2f: %d groups drawn, %d cached; sound "
                    "effects %.1f more)\n",
                    MillisecondsSince(processStart), windowMs, placeholderMs, artMs,
                    artReport.scale, artReport.drawnGroups, artReport.cachedGroups, soundMs);
            }
            std::fflush(stdout);
        }
        if (frame > kWarmUp && runner.loop().LastFrameDrawn()) {
            intervals.push_back((benchTime - previous) * 1000.0);
            work.push_back(headless ? (benchTime - previous) * 1000.0
                                    : runner.loop().LastWorkSeconds() * 1000.0);
        }
        previous = benchTime;

        const bool due = now - start >= options->after;
        if (options->memoryReport && due && !options->screenshot) {
            PrintMemory();
            return false;
        }
        if (options->screenshot && due) {
            const engine::Image shot = platform->Renderer().ReadPixels();
            if (!engine::SavePng(shot, *options->screenshot, error)) {
                std::fprintf(stderr, "mahjong: %s\n", error.c_str());
                exitCode = 1;
                return false;
            }
            std::printf("screenshot %s (%dx%d)\n", options->screenshot->c_str(), shot.width,
                        shot.height);
            if (options->memoryReport) PrintMemory();
            return false;
        }
        // What this loop itself waits for wakes a still screen.
        if (!laterArt.Done() || sounds.Pending()) world.WakeWithin(kBackgroundPoll);
        if (options->memoryReport || options->screenshot)
            world.WakeWithin(start + options->after - now);
        if (options->benchFrames > 0 && static_cast<int>(work.size()) >= options->benchFrames) {
            const engine::SceneRenderer::Stats& s = renderer.stats();
            std::printf("frames %zu, %d cameras, %d renderers, %d quads, %zu draw commands\n",
                        work.size(), s.cameras, s.renderers, s.quads,
                        runner.lastList().Commands().size());
            std::printf("frame time ms (update, draw, present): p50 %.2f  p90 %.2f  p99 %.2f\n",
                        Percentile(work, 0.5), Percentile(work, 0.9), Percentile(work, 0.99));
            std::printf("frame interval ms: p50 %.2f  p90 %.2f  p99 %.2f\n",
                        Percentile(intervals, 0.5), Percentile(intervals, 0.9),
                        Percentile(intervals, 0.99));
            PrintMemory();
            return false;
        }
        return true;
    };
    if (headlessLoop) {
        headlessLoop->Run(0, engine::HeadlessLoop::kFrame, [&](int) { return frameDone(); });
    } else {
        while (runner.RunFrame() && frameDone()) {
        }
    }
    // The world's clock sums its frame times; idle or not, it keeps to the time that passed.
    std::printf("clock: world %.3f s, real %.3f s, %d frames\n",
                world.time().timeAsDouble() - firstWorld, lastBegin - firstBegin, frame);
    return exitCode;
}
