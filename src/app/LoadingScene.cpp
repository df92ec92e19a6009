#include "app/LoadingScene.h"
#include "base/SceneIndex.h"

#include <string>

#include "app/AudioManagerCreation.h"
#include "app/FirstSceneLoading.h"
#include "app/SceneChange.h"
#include "app/ViewFit.h"
#include "base/Log.h"
#include "data/X.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/ClickDispatcher.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "localization/LocalizationManager.h"
#include "play/GameManager.h"

namespace {

// The overlay's collider is a unit square scaled far past any camera's view, so one sprite and
// one collider cover every screen and every camera position.
constexpr float kOverlayCover = 10000;

// The art's collections and picture numbers the loading scene and the overlay show.
constexpr const char* kLoadingArt = "ui.loading";
constexpr int kBarTrack = 1, kBarFill = 2, kBarGlow = 3, kEmblem = 4, kBackground = 5;
// The loading pictures' size in world units at scale 1, and the track's width in pixels.
constexpr float kPixelsPerUnit = 100;
constexpr engine::Vector2 kBackgroundSize{1800 / kPixelsPerUnit, 1000 / kPixelsPerUnit};
constexpr float kTrackWidth = FirstSceneLoading::kDefaultMaxWidth + 20;
constexpr const char* kOverlayArt = "ui.overlay";
constexpr int kOverlayTint = 1;
constexpr const char* kParticleArt = "ui.particles";
constexpr int kSoftDot = 1;

void CreateApp(engine::World& world, const AppSetup& setup) {
    X* x = world.CreateGameObject("X")->AddComponent<X>();
    x->store = setup.store;
    x->countLevelFiles = setup.countLevelFiles;
    x->setUpLanguage = [] { SetUpLanguage(); };
    x->logState = [](std::string_view line) { Log::State(line); };
    x->logError = [](std::string_view line) { Log::Error(line); };
}

void CreateLoadingBars(engine::World& world, std::int32_t startLevel) {
    engine::GameObject* cameras = world.CreateGameObject("Cameras");
    auto* camera = world.CreateGameObject("LoadingCamera", cameras)->AddComponent<engine::Camera>();
    camera->transform()->SetLocalPosition({0, 0, -10});
    camera->backgroundColor = engine::Color::black();

    engine::GameObject* loading = world.CreateGameObject("Loading");
    auto* driver = loading->AddComponent<FirstSceneLoading>();
    if (startLevel > 0) {
        GameManager::selectedLevel = startLevel;
        driver->sceneIndex = kGameSceneIndex;
    }
    // Behind the bars, back to front: the background, the emblem and the bars' track.
    auto addPicture = [&](const char* name, int id, engine::Vector3 at) {
        engine::GameObject* object = world.CreateGameObject(name, loading);
        object->transform()->SetLocalPosition(at);
        auto* sprite = object->AddComponent<engine::Sprite>();
        sprite->collection = kLoadingArt;
        sprite->spriteId = id;
        return object;
    };
    engine::GameObject* background = addPicture("Background", kBackground, {0, 0, 2});
    background->transform()->SetLocalScale({1.35f, 1.05f, 1});
    addPicture("Emblem", kEmblem, {0, 0.6f, 1});
    engine::GameObject* track = world.CreateGameObject("Track", loading);
    track->transform()->SetLocalPosition({0, -3.0f, 0.5f});
    auto* trackSprite = track->AddComponent<engine::SlicedSprite>();
    trackSprite->collection = kLoadingArt;
    trackSprite->spriteId = kBarTrack;
    trackSprite->dimensions = {kTrackWidth, 50};

    // The fill and, over it, its glow: both grow with the progress.
    const char* names[] = {"ProgressBar", "ProgressBar2"};
    const int pictures[] = {kBarFill, kBarGlow};
    engine::SlicedSprite* bars[2] = {};
    for (int k = 0; k < 2; ++k) {
        engine::GameObject* object = world.CreateGameObject(names[k], loading);
        object->transform()->SetLocalPosition({0, -3.0f, -0.1f * static_cast<float>(k)});
        bars[k] = object->AddComponent<engine::SlicedSprite>();
        bars[k]->collection = kLoadingArt;
        bars[k]->spriteId = pictures[k];
    }
    driver->progressBar = bars[0];
    driver->progressBar2 = bars[1];

    // The emblem and the whole track stay in view in a narrow or tall window; the background
    // covers every shape.
    auto* fit = camera->gameObject()->AddComponent<ViewFit>();
    fit->camera = camera;
    fit->content = {kTrackWidth / kPixelsPerUnit + 0.8f, 7.0f};
    fit->background = background->transform();
    fit->backgroundSize = kBackgroundSize;
}

}  // namespace

void CreateSceneChange(engine::World& world) {
    engine::GameObject* root = world.CreateGameObject("SceneChange");
    auto* change = root->AddComponent<SceneChange>();
    root->AddComponent<engine::ClickDispatcher>();

    engine::GameObject* overlay = world.CreateGameObject("Overlay", root);
    overlay->transform()->SetLocalScale({kOverlayCover, kOverlayCover, 1});
    auto* sprite = overlay->AddComponent<engine::Sprite>();
    sprite->collection = kOverlayArt;
    sprite->spriteId = kOverlayTint;
    // The deep green of the table; the change fades only its opacity.
    sprite->color = {0.03f, 0.1f, 0.07f, 0};
    overlay->AddComponent<engine::BoxCollider>()->size = {1, 1, 0};

    change->sprOverlay = sprite;
    change->ps = world.CreateGameObject("Particles", root)->AddComponent<engine::ParticleSystem>();
    change->ps->material.SetTexture("_MainTex", {kParticleArt, kSoftDot});
}

void BuildLoadingScene(engine::World& world, const AppSetup& setup) {
    // Creation steps run in this order once the scene is built: X first, so that the audio
    // manager finds the stored settings.
    CreateApp(world, setup);
    CreateAudioManager(world, setup);
    CreateSceneChange(world);
    CreateLoadingBars(world, setup.startLevel);
}

void SetUpLanguage() {
    const std::string language = LocalizationManager::GetApplicationSystemLanguage();
    Log::State("Language loaded: " + language);
    LocalizationManager::i().init(language);
}
