// mahjong: the game's program. Until the game's own scenes are in place it opens the showcase
// scene, which exercises every renderer; --game starts the game's scenes instead.
//
//   --fullscreen                         start full screen (F11 and Alt+Enter toggle)
//   --size WxH                           window size instead of 80% of the desktop
//   --screenshot FILE --after SECONDS    write a PNG of the frame shown after SECONDS, then exit
//   --bench-frames N                     print frame-time percentiles over N frames, then exit
//   --data-dir DIR                       keep the player's data in DIR
//   --lang CODE                          use this language instead of the system's (en, de, ...)
//   --showcase                           open the showcase scene (the default for now)
//   --game                               open the game's scenes (loading scene first)
//   --tiles N                            tiles on the showcase board (default 48; 144: a full
//   board)
//   --still                              showcase without motion (the program idles)
//   --blur                               showcase with the board blurred
//   --no-vsync, --fps N                  pacing (default: vsync, at most 60 frames a second)
//   --no-audio                           do not open a sound device
//   --theme classic|lacquer              the showcase's tile theme
//   --startup-time                       print how long start-up took to the first frame
//   --contact-sheet FILE                 write every picture of the game's art to a PNG, then
//                                        exit (no window)
//
// The showcase shows the game's art and plays its sound.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppSetup.h"
#include "app/GameAssets.h"
#include "app/ShowcaseArt.h"
#include "app/ShowcaseScene.h"
#include "assets/art/ArtBook.h"
#include "assets/art/ArtCache.h"
#include "assets/art/ContactSheet.h"
#include "assets/art/GameArt.h"
#include "assets/art/PngFile.h"
#include "audio/AM.h"
#include "base/Paths.h"
#include "engine/DeviceLanguage.h"
#include "engine/MemoryKeyValueStore.h"
#include "engine/PlaceholderArt.h"
#include "engine/SceneRenderer.h"
#include "engine/SpriteAtlasBuilder.h"
#include "engine/TileRenderer.h"
#include "engine/World.h"
#include "engine/WorldRunner.h"
#include "engine/sdl/SdlImageFiles.h"
#include "engine/sdl/SdlPlatform.h"
#include "localization/LocalizationManager.h"
#include "scenes/SceneRegistry.h"

namespace {

struct Options {
    std::optional<std::string> screenshot;
    double after = 1.0;
    int benchFrames = 0;
    bool fullscreen = false;
    std::optional<std::string> dataDir;
    std::optional<std::string> language;
    int width = 0, height = 0;
    bool game = false;
    int tiles = 48;
    bool still = false;
    bool blur = false;
    bool vsync = true;
    int fps = 60;
    bool audio = true;
    bool startupTime = false;
    art::TileTheme theme = art::TileTheme::Classic;
    std::optional<std::string> contactSheet;
};

int Usage(const std::string& error) {
    std::fprintf(stderr,
                 "mahjong: %s\n"
                 "usage: mahjong [--fullscreen] [--size WxH] [--screenshot FILE --after SECONDS] "
                 "[--bench-frames N] [--data-dir DIR] [--lang CODE] [--showcase | --game] "
                 "[--tiles N] [--still] [--blur] [--no-vsync] [--fps N] [--no-audio] "
                 "[--theme classic|lacquer] [--startup-time] [--contact-sheet FILE]\n",
                 error.c_str());
    return 2;
}

std::optional<Options> Parse(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        auto number = [&](double& out) {
            const char* v = value();
            if (v == nullptr) return false;
            char* end = nullptr;
            out = std::strtod(v, &end);
            if (end == v || *end != '\0' || !std::isfinite(out) || out < 0) {
                error = std::string(a) + ": not a number: " + v;
                return false;
            }
            return true;
        };
        double n = 0;
        if (a == "--screenshot") {
            const char* v = value();
            if (v == nullptr) return std::nullopt;
            o.screenshot = v;
        } else if (a == "--after") {
            if (!number(o.after)) return std::nullopt;
        } else if (a == "--bench-frames") {
            if (!number(n)) return std::nullopt;
            o.benchFrames = static_cast<int>(n);
        } else if (a == "--data-dir") {
            const char* v = value();
            if (v == nullptr) return std::nullopt;
            o.dataDir = v;
        } else if (a == "--lang") {
            const char* v = value();
            if (v == nullptr) return std::nullopt;
            o.language = v;
        } else if (a == "--size") {
            const char* v = value();
            if (v == nullptr) return std::nullopt;
            if (std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width <= 0 ||
                o.height <= 0) {
                error = std::string("--size: expected WxH, got ") + v;
                return std::nullopt;
            }
        } else if (a == "--tiles") {
            if (!number(n)) return std::nullopt;
            o.tiles = static_cast<int>(n);
        } else if (a == "--fps") {
            if (!number(n)) return std::nullopt;
            o.fps = static_cast<int>(n);
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--showcase") {
            o.game = false;
        } else if (a == "--game") {
            o.game = true;
        } else if (a == "--still") {
            o.still = true;
        } else if (a == "--blur") {
            o.blur = true;
        } else if (a == "--no-vsync") {
            o.vsync = false;
        } else if (a == "--no-audio") {
            o.audio = false;
        } else if (a == "--theme") {
            const char* v = value();
            if (v == nullptr) return std::nullopt;
            bool known = false;
            for (art::TileTheme t : art::kTileThemes) {
                if (art::ThemeName(t) == v) {
                    o.theme = t;
                    known = true;
                }
            }
            if (!known) {
                error = std::string("--theme: expected classic or lacquer, got ") + v;
                return std::nullopt;
            }
        } else if (a == "--startup-time") {
            o.startupTime = true;
        } else if (a == "--contact-sheet") {
            const char* v = value();
            if (v == nullptr) return std::nullopt;
            o.contactSheet = v;
        } else {
            error = "unknown option " + std::string(a);
            return std::nullopt;
        }
    }
    return o;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
    return values[std::min(index == 0 ? 0 : index - 1, values.size() - 1)];
}

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

}  // namespace

int main(int argc, char** argv) {
    // Start-up is timed from here: what runs before main is the loader and a few statics.
    const Clock::time_point processStart = Clock::now();
    std::string error;
    const std::optional<Options> options = Parse(argc, argv, error);
    if (!options) return Usage(error);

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

    engine::SdlPlatformOptions platformOptions;
    platformOptions.title = "Mahjong";
    platformOptions.fullscreen = options->fullscreen;
    platformOptions.width = options->width;
    platformOptions.height = options->height;
    platformOptions.vsync = options->vsync;
    platformOptions.audio = options->audio;
    auto platform = engine::SdlPlatform::Create(platformOptions, error);
    if (!platform) {
        std::fprintf(stderr, "mahjong: %s\n", error.c_str());
        return 1;
    }

    const double windowMs = MillisecondsSince(processStart);

    // The effects render on other threads while the art is made ready.
    std::future<GameSounds::RenderedClips> effects;
    if (options->audio) effects = std::async(std::launch::async, &GameSounds::RenderEffects);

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
    std::future<std::unique_ptr<art::ArtBook>> laterArt =
        std::async(std::launch::async, [artScale, artCache, laterGroups] {
            auto book = std::make_unique<art::ArtBook>(artScale, artCache);
            book->Prepare(laterGroups);
            return book;
        });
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
    if (options->audio) {
        sounds.AddClips(effects.get());
        sounds.StartMusic();
    }
    const double soundMs = MillisecondsSince(soundStart);
    // The showcase's app object keeps its settings here, away from the player's data.
    engine::MemoryKeyValueStore showcaseStore;

    AppSetup setup;
    if (options->audio) {
        setup.audio = &platform->Audio();
        setup.clips = &sounds.clips();
    }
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
    engine::WorldRunner runner(*platform, world, renderer, runnerOptions);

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
    double previous = start;
    int frame = 0;
    constexpr int kWarmUp = 10;
    while (runner.RunFrame()) {
        ++frame;
        const double now = platform->Now();
        if (sounds.Poll() && AM::i != nullptr) AM::i->PlayMenuMusic(1.0f);
        // The rest of the art when it is ready, and at the latest before another scene shows.
        if (laterArt.valid() &&
            (laterArt.wait_for(std::chrono::seconds(0)) == std::future_status::ready ||
             world.scenes().activeSceneIndex() != firstScene)) {
            const std::unique_ptr<art::ArtBook> book = laterArt.get();
            art::RegisterGameArt(renderer.collections(), *book, laterGroups);
            // The showcase's faces and blocks stay with its theme, not the tiles just added.
            if (!options->game) UseShowcaseTileTheme(renderer.collections(), theme);
        }
        if (frame == 1) {
            const engine::PixelSize d = platform->Renderer().DrawableSize();
            std::printf("renderer %s (%s video), drawable %dx%d\n",
                        platform->RendererName().c_str(), platform->VideoDriver().c_str(), d.width,
                        d.height);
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
            intervals.push_back((now - previous) * 1000.0);
            work.push_back(runner.loop().LastWorkSeconds() * 1000.0);
        }
        previous = now;

        if (options->screenshot && now - start >= options->after) {
            const engine::Image shot = platform->Renderer().ReadPixels();
            if (!engine::SavePng(shot, *options->screenshot, error)) {
                std::fprintf(stderr, "mahjong: %s\n", error.c_str());
                return 1;
            }
            std::printf("screenshot %s (%dx%d)\n", options->screenshot->c_str(), shot.width,
                        shot.height);
            break;
        }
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
            break;
        }
    }
    return 0;
}
