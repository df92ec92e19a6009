// mahjong in a browser page: the game's scenes (or, with ?showcase in the page's address, the
// renderer showcase) on the web backend. The page's loader has put the content under /content
// and the art atlases drawn by the native program under /art before main runs; main sets
// everything up, hands the frames to the browser and returns.
//
// Start-up shows the first frame with the art the first scene needs; the rest of the art comes
// in one group per frame after it, then the music, one track per frame (the browser has no
// threads to render it on).

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/AppSetup.h"
#include "app/GameAssets.h"
#include "app/ShowcaseArt.h"
#include "app/ShowcaseDirector.h"
#include "app/ShowcaseScene.h"
#include "assets/art/ArtBook.h"
#include "assets/art/ArtCache.h"
#include "assets/art/GameArt.h"
#include "assets/sound/SoundBank.h"
#include "assets/sound/WavFile.h"
#include "audio/AM.h"
#include "base/PlatformLog.h"
#include "base/Random.h"
#include "base/Resources.h"
#include "board/PuzzleOperations.h"
#include "data/X.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/MemoryKeyValueStore.h"
#include "engine/Physics.h"
#include "engine/PlaceholderArt.h"
#include "engine/SceneRenderer.h"
#include "engine/Sprite.h"
#include "engine/SpriteAtlasBuilder.h"
#include "engine/TileRenderer.h"
#include "engine/World.h"
#include "engine/web/WebAudioDevice.h"
#include "engine/web/WebKeyValueStore.h"
#include "engine/web/WebLoop.h"
#include "engine/web/WebPlatform.h"
#include "engine/web/WebRenderDevice.h"
#include "localization/LocalizationManager.h"
#include "play/GameManager.h"
#include "play/GameOptions.h"
#include "play/PuzzleTileView.h"
#include "scenes/SceneRegistry.h"

namespace {

// What the page says: Module.mjOptions[name] as text, or nothing.
// clang-format off
EM_JS(char*, mj_page_option, (const char* name), {
    const options = Module.mjOptions || {};
    const value = options[UTF8ToString(name)];
    if (value === undefined || value === null) return 0;
    const text = String(value);
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// The page shows a line over the canvas (a failure, the end of the game).
EM_JS(void, mj_page_message, (const char* text), {
    if (Module.mjShowMessage) Module.mjShowMessage(UTF8ToString(text));
});

// The test hook finds the program through the page.
EM_JS(void, mj_page_program, (void* program), { Module.mjProgram = program; });
// clang-format on

std::optional<std::string> PageOption(const char* name) {
    char* value = mj_page_option(name);
    if (value == nullptr) return std::nullopt;
    std::string out(value);
    std::free(value);
    return out;
}

int PageInt(const char* name, int fallback) {
    const std::optional<std::string> text = PageOption(name);
    if (!text) return fallback;
    char* end = nullptr;
    const long v = std::strtol(text->c_str(), &end, 10);
    return end != text->c_str() && *end == '\0' ? static_cast<int>(v) : fallback;
}

bool PageFlag(const char* name) {
    const std::optional<std::string> text = PageOption(name);
    return text && *text != "0" && *text != "false";
}

// One atlas file the native program drew: "<group>@<scale>-<key>.atlas".
struct AtlasFile {
    std::string group;
    double scale = 0;
    std::uint64_t key = 0;
};

// The atlases in the art folder. Names that do not parse are skipped with a log line.
std::vector<AtlasFile> ListAtlases(const std::filesystem::path& folder) {
    std::vector<AtlasFile> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".atlas") continue;
        const std::size_t at = name.find('@'), dash = name.rfind('-');
        AtlasFile f;
        if (at != std::string::npos && dash != std::string::npos && dash > at) {
            f.group = name.substr(0, at);
            char* end = nullptr;
            f.scale = std::strtod(name.c_str() + at + 1, &end);
            f.key = std::strtoull(name.c_str() + dash + 1, &end, 16);
        }
        if (f.group.empty() || f.scale <= 0) {
            engine::PlatformLog::Write("Art file " + entry.path().string() +
                                       " is not named as the art cache names its files; skipped");
            continue;
        }
        files.push_back(f);
    }
    if (ec) {
        engine::PlatformLog::Write("Art folder " + folder.string() + " cannot be read: " +
                                   ec.message() + "; the game shows stand-in pictures");
    }
    return files;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Everything the page runs, alive as long as the page.
class Program {
  public:
    bool Start();
    // The state for the page's test hook, as JSON; the text lives until the next call.
    const char* StateText() {
        state_ = State();
        return state_.c_str();
    }
    // A test's way to change what the player keeps: coins, saved as the game saves them.
    void AddCoins(int coins);

  private:
    std::string State();
    void RegisterArt(const std::vector<std::string>& groups);
    // After each frame: timings, the art and music still to come.
    bool AfterFrame();
    // The tiles a test may tap: the board's tiles whose centre the pointer would hit.
    std::string ShowcaseTilesJson();
    // The level as the script driver reports it, and where the first pair of the dealt
    // solution lies on the page.
    std::string GameJson(const GameManager& gm);
    // The page position (CSS pixels) of an object's centre as a camera shows it.
    std::string PagePoint(const engine::Camera& camera, engine::Vector3 world);

    std::unique_ptr<engine::WebPlatform> platform_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::SceneRenderer> renderer_;
    std::unique_ptr<GameSounds> sounds_;
    std::unique_ptr<engine::WebKeyValueStore> store_;
    engine::MemoryKeyValueStore showcaseStore_;
    GameOptions game_;
    std::unique_ptr<engine::WebLoop> loop_;
    std::vector<AtlasFile> atlases_;
    std::vector<std::string> laterArt_;
    std::vector<sound::MusicTrack> laterMusic_;
    art::TileTheme theme_ = art::TileTheme::Classic;
    bool showcase_ = false;
    double artScale_ = 0;
    double firstFrameMs_ = 0;
    double setupMs_ = 0;
    double musicMs_ = 0;           // the longest frame a music track took to render
    std::vector<double> frameMs_;  // work of the last frames drawn
    std::string state_;
};

void Program::RegisterArt(const std::vector<std::string>& groups) {
    const auto find = [this](const std::string& group) -> const AtlasFile* {
        for (const AtlasFile& f : atlases_) {
            if (f.group == group) return &f;
        }
        return nullptr;
    };
    const auto read = [](const AtlasFile& f) {
        return art::ArtCache("/art").Read(f.group, f.scale, f.key);
    };
    art::RegisterAtlases(
        renderer_->collections(), groups,
        [&](const std::string& group) {
            const AtlasFile* f = find(group);
            return f != nullptr ? read(*f) : std::nullopt;
        },
        {},
        // Once a texture holds them the registry lets the pixels go; the file is still there.
        [&](const std::string& group) -> std::function<engine::Image()> {
            const AtlasFile* f = find(group);
            if (f == nullptr) return nullptr;
            return [file = *f, read] {
                std::optional<art::Atlas> atlas = read(file);
                return atlas ? std::move(atlas->image) : engine::Image{};
            };
        });
}

bool Program::Start() {
    const double start = emscripten_get_now();
    showcase_ = PageFlag("showcase");
    const bool audio = !PageFlag("nosound");
    if (PageOption("theme") == std::optional<std::string>("lacquer")) {
        theme_ = art::TileTheme::Lacquer;
    }
    engine::Resources::SetRoot("/content");

    engine::WebPlatformOptions options;
    options.audio = audio;
    options.maxPixelDensity = static_cast<float>(std::max(1, PageInt("density", 2)));
    std::string error;
    platform_ = engine::WebPlatform::Create(options, error);
    if (!platform_) {
        engine::PlatformLog::Write(error);
        mj_page_message(error.c_str());
        return false;
    }
    world_ = std::make_unique<engine::World>();
    renderer_ = std::make_unique<engine::SceneRenderer>(platform_->Renderer(), platform_->Text());
    {
        engine::SpriteAtlasBuilder atlas("art");
        engine::PlaceholderArt::AddBasicsTo(atlas);
        if (showcase_) AddShowcasePictures(atlas);
        atlas.Commit(renderer_->collections());
    }

    // The first scene's art before the first frame, the rest after it.
    atlases_ = ListAtlases("/art");
    if (!atlases_.empty()) artScale_ = atlases_.front().scale;
    const std::vector<std::string> first =
        showcase_ ? ShowcaseArtGroups(theme_)
                  : art::ArtBook::GroupsForScene(kLoadingSceneIndex, theme_);
    RegisterArt(first);
    for (const AtlasFile& f : atlases_) {
        if (std::find(first.begin(), first.end(), f.group) == first.end()) {
            laterArt_.push_back(f.group);
        }
    }
    engine::SpriteCollections& registry = renderer_->collections();
    if (registry.FindFrame(engine::TileArt::kCollection, engine::TileArt::kFront) == nullptr) {
        engine::SpriteAtlasBuilder tiles("placeholder-tiles");
        engine::PlaceholderArt::AddTilesTo(tiles);
        tiles.Commit(registry);
    }
    if (showcase_ && !UseShowcaseTileTheme(registry, theme_)) {
        engine::SpriteAtlasBuilder faces("faces");
        AddShowcaseFaces(faces, platform_->Text());
        faces.Commit(registry);
    }

    sounds_ = std::make_unique<GameSounds>(platform_->Audio());
    if (audio) {
        sounds_->LoadEffects();
        for (const sound::SoundRecipe& r : sound::SoundBank::Recipes()) {
            if (r.kind == sound::ClipKind::Music) {
                laterMusic_.push_back(static_cast<sound::MusicTrack>(r.number));
            }
        }
    }

    // ?seed=S makes the deals and every random draw repeatable, as the native --seed does.
    if (const std::optional<std::string> seed = PageOption("seed")) {
        const auto value = static_cast<std::uint32_t>(std::strtoul(seed->c_str(), nullptr, 10));
        game_.nextSeed = value;
        PuzzleOperations::SeedRandom(value);
        engine::Random::Seed(value);
    }
    store_ = std::make_unique<engine::WebKeyValueStore>();
    AppSetup setup;
    setup.store = store_.get();
    setup.game = &game_;
    // ?level=N opens that level straight from the loading scene.
    setup.startLevel = PageInt("level", 0);
    setup.audio = &platform_->Audio();
    setup.clips = &sounds_->clips();
    RegisterScenes(world_->scenes(), setup);
    ShowcaseOptions showcase{PageInt("tiles", 48), PageFlag("still"), PageFlag("blur")};
    showcase.audio = setup.audio;
    showcase.clips = setup.clips;
    showcase.store = &showcaseStore_;
    world_->scenes().RegisterScene(
        kShowcaseSceneIndex, [showcase](engine::World& w) { BuildShowcaseScene(w, showcase); },
        "Showcase");

    engine::WorldRunner::Options runnerOptions;
    loop_ = std::make_unique<engine::WebLoop>(*platform_, *world_, *renderer_, runnerOptions);
    if (showcase_) {
        LocalizationManager::i().init(LocalizationManager::GetApplicationSystemLanguage());
        world_->scenes().LoadScene(kShowcaseSceneIndex);
        PaintTileSides(*world_, theme_);
    } else {
        world_->scenes().LoadScene(kLoadingSceneIndex);
    }
    setupMs_ = emscripten_get_now() - start;
    std::printf("web: %s, drawable %dx%d at density %.2f, art scale %.2f (%zu atlases)\n",
                platform_->WebRenderer().Description().c_str(),
                platform_->Renderer().DrawableSize().width,
                platform_->Renderer().DrawableSize().height, platform_->PixelDensity(), artScale_,
                atlases_.size());
    mj_page_program(this);
    loop_->Start([this] { return AfterFrame(); },
                 [] { mj_page_message("The game has ended. Reload the page to play again."); });
    return true;
}

bool Program::AfterFrame() {
    const engine::FrameLoop& frames = loop_->runner().loop();
    if (firstFrameMs_ == 0 && frames.LastFrameDrawn()) {
        // The page's clock starts when the page is opened: this is the whole start-up.
        firstFrameMs_ = emscripten_get_now();
        std::printf("web: first frame %.0f ms after the page was opened (set-up %.0f ms)\n",
                    firstFrameMs_, setupMs_);
        return true;
    }
    if (frames.LastFrameDrawn()) {
        frameMs_.push_back(frames.LastWorkSeconds() * 1000.0);
        if (frameMs_.size() > 600) frameMs_.erase(frameMs_.begin());
    }
    // The rest of the art, and at the latest before another scene shows.
    const bool sceneChanged = world_->scenes().activeSceneIndex() !=
                              (showcase_ ? kShowcaseSceneIndex : kLoadingSceneIndex);
    while (!laterArt_.empty()) {
        RegisterArt({laterArt_.front()});
        laterArt_.erase(laterArt_.begin());
        if (!sceneChanged) return true;
    }
    if (showcase_ && !laterMusic_.empty()) UseShowcaseTileTheme(renderer_->collections(), theme_);
    if (!laterMusic_.empty()) {
        const sound::MusicTrack track = laterMusic_.front();
        laterMusic_.erase(laterMusic_.begin());
        const double began = emscripten_get_now();
        for (const sound::SoundRecipe& r : sound::SoundBank::Recipes()) {
            if (r.kind != sound::ClipKind::Music || r.number != static_cast<int>(track)) continue;
            const sound::PcmClip clip = sound::SoundBank::RenderMusic(track);
            GameSounds::RenderedClips rendered;
            rendered.emplace_back(
                std::string(r.clipId),
                GameSounds::Pcm16{sound::ToPcm16(clip), clip.sampleRate, clip.channels});
            sounds_->AddClips(rendered);
            if (std::string_view(r.clipId) == "music/menu" && AM::i != nullptr) {
                AM::i->PlayMenuMusic(1.0f);
            }
        }
        musicMs_ = std::max(musicMs_, emscripten_get_now() - began);
    }
    return true;
}

void Program::AddCoins(int coins) {
    if (X::i == nullptr) return;
    X::i->coins += coins;
    X::i->SaveTools();
}

std::string Program::PagePoint(const engine::Camera& camera, engine::Vector3 world) {
    const engine::Vector3 screen = camera.WorldToScreenPoint(world);
    const float height = static_cast<float>(platform_->Renderer().DrawableSize().height);
    const float density = platform_->PixelDensity();
    char text[64];
    std::snprintf(text, sizeof text, "\"x\":%.1f,\"y\":%.1f", screen.x / density,
                  (height - screen.y) / density);
    return text;
}

std::string Program::GameJson(const GameManager& gm) {
    std::string out = "{\"level\":" + std::to_string(GameManager::selectedLevel) +
                      ",\"score\":" + std::to_string(gm.Score()) +
                      ",\"remaining\":" + std::to_string(gm.RemainingTiles()) +
                      ",\"board\":" + std::to_string(gm.BoardTiles().size()) +
                      ",\"acceptsTaps\":" + (gm.AcceptsTaps() ? "true" : "false") +
                      ",\"selected\":";
    if (const PuzzleTileView* t = gm.previousHitTile) {
        out += "\"" + std::to_string(t->tileData.row) + "," + std::to_string(t->tileData.column) +
               "," + std::to_string(t->tileData.layer) + "\"";
    } else {
        out += "null";
    }
    if (gm.autoZoomArea != nullptr) {
        const engine::Vector3 at = gm.autoZoomArea->localPosition();
        char view[128];
        std::snprintf(view, sizeof view, ",\"zoom\":%.4f,\"panX\":%.4f,\"panY\":%.4f",
                      gm.autoZoomArea->localScale().x, at.x, at.y);
        out += view;
    }
    out += std::string(",\"canZoom\":") + (gm.CAN_ZOOM ? "true" : "false");
    out += ",\"pair\":[";
    if (gm.dealtSolution && gm.gameCamera != nullptr) {
        // The first pair of the removal order the deal recorded: free on the dealt board.
        for (std::size_t i = 0; i < 2 && i < gm.dealtSolution->size(); ++i) {
            const PuzzleTile& p = (*gm.dealtSolution)[i];
            const PuzzleTileView* view = gm.TileAt(p.row, p.column, p.layer);
            if (view == nullptr) continue;
            const auto* collider = view->gameObject()->GetComponent<engine::BoxCollider>();
            const engine::Vector3 centre =
                collider != nullptr ? collider->bounds().center : view->transform()->position();
            const bool resting = view->transform()->localPosition() == view->placementPosition;
            out += std::string(i > 0 ? "," : "") + "{\"tile\":\"" + std::to_string(p.row) + "," +
                   std::to_string(p.column) + "," + std::to_string(p.layer) + "\",\"value\":\"" +
                   view->tileData.tileValue + "\",\"resting\":" + (resting ? "true" : "false") +
                   "," + PagePoint(*gm.gameCamera, centre) + "}";
        }
    }
    return out + "]}";
}

std::string Program::ShowcaseTilesJson() {
    auto* director = world_->FindObjectOfType<ShowcaseDirector>();
    if (director == nullptr || director->camera == nullptr) return "[]";
    const engine::Camera& camera = *director->camera;
    std::string out = "[";
    for (std::size_t i = 0; i < director->board.size(); ++i) {
        const ShowcaseTile& tile = director->board[i];
        if (tile.object == nullptr || tile.face == nullptr) continue;
        const engine::Vector3 centre = tile.object->transform()->position();
        const engine::Vector3 screen = camera.WorldToScreenPoint(centre);
        const auto hit = world_->physics().Raycast(camera.ScreenPointToRay({screen.x, screen.y}),
                                                   camera.farClipPlane, camera.cullingMask);
        if (!hit || hit->gameObject() != tile.object) continue;
        out += std::string(out.size() > 1 ? "," : "") + "{\"index\":" + std::to_string(i) +
               ",\"face\":" + std::to_string(tile.face->spriteId) + "," +
               PagePoint(camera, centre) + "}";
    }
    return out + "]";
}

std::string Program::State() {
    const engine::PixelSize d = platform_->Renderer().DrawableSize();
    std::vector<double> sorted = frameMs_;
    char head[768];
    std::snprintf(
        head, sizeof head,
        "{\"scene\":%d,\"frames\":%d,\"width\":%d,\"height\":%d,\"density\":%.3f,"
        "\"artScale\":%.3f,\"artPending\":%zu,\"musicPending\":%zu,\"firstFrameMs\":%.1f,"
        "\"setupMs\":%.1f,\"musicMs\":%.1f,\"frameMsMedian\":%.3f,\"framesTimed\":%zu,\"idle\":%s,"
        "\"audio\":\"%s\",\"coins\":%d,\"saveDamagedCopy\":\"%s\"",
        world_->scenes().activeSceneIndex(), loop_->frames(), d.width, d.height,
        platform_->PixelDensity(), artScale_, laterArt_.size(), laterMusic_.size(), firstFrameMs_,
        setupMs_, musicMs_, Median(sorted), frameMs_.size(),
        loop_->runner().idle() ? "true" : "false",
        platform_->WebAudio() != nullptr ? engine::WebAudioDevice::ContextState().c_str() : "none",
        X::i != nullptr ? X::i->coins : -1, store_->DamagedCopy().value_or("").c_str());
    std::string out = head;
    out += std::string(",\"minimised\":") + (loop_->runner().loop().Minimised() ? "true" : "false");
    if (auto* director = world_->FindObjectOfType<ShowcaseDirector>()) {
        int selected = -1;
        for (std::size_t i = 0; i < director->board.size(); ++i) {
            if (&director->board[i] == director->selected()) selected = static_cast<int>(i);
        }
        out += ",\"showcase\":{\"score\":" + std::to_string(director->score()) +
               ",\"selected\":" + std::to_string(selected) + ",\"tiles\":" + ShowcaseTilesJson() +
               "}";
    }
    if (const auto* gm = world_->FindObjectOfType<GameManager>()) {
        out += ",\"game\":" + GameJson(*gm);
    }
    return out + "}";
}

}  // namespace

// The page's test hook, on the program the page was told of.
extern "C" EMSCRIPTEN_KEEPALIVE const char* mj_test_state(void* program) {
    return program != nullptr ? static_cast<Program*>(program)->StateText() : "{}";
}

extern "C" EMSCRIPTEN_KEEPALIVE void mj_test_add_coins(void* program, int coins) {
    if (program != nullptr) static_cast<Program*>(program)->AddCoins(coins);
}

int main() {
    // Lives as long as the page: the browser calls its frames after main has returned.
    auto* program = new Program;
    if (!program->Start()) return 1;
    return 0;
}
