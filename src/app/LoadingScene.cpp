#include "app/LoadingScene.h"

#include <string>

#include "app/AudioManagerCreation.h"
#include "app/FirstSceneLoading.h"
#include "app/Log.h"
#include "app/SceneChange.h"
#include "data/X.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/ClickDispatcher.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "localization/LocalizationManager.h"

namespace {

// The overlay is a unit square scaled far past any camera's view, so one sprite and one
// collider cover every screen and every camera position.
constexpr float kOverlayCover = 10000;

void CreateApp(engine::World& world, const AppSetup& setup) {
    X* x = world.CreateGameObject("X")->AddComponent<X>();
    x->store = setup.store;
    x->countLevelFiles = setup.countLevelFiles;
    x->setUpLanguage = [] { SetUpLanguage(); };
    x->logState = [](std::string_view line) { Log::State(line); };
    x->logError = [](std::string_view line) { Log::Error(line); };
}

void CreateLoadingBars(engine::World& world) {
    engine::GameObject* cameras = world.CreateGameObject("Cameras");
    auto* camera = world.CreateGameObject("LoadingCamera", cameras)->AddComponent<engine::Camera>();
    camera->transform()->SetLocalPosition({0, 0, -10});
    camera->backgroundColor = engine::Color::black();

    engine::GameObject* loading = world.CreateGameObject("Loading");
    auto* driver = loading->AddComponent<FirstSceneLoading>();
    const char* names[] = {"ProgressBar", "ProgressBar2"};
    engine::SlicedSprite* bars[2] = {};
    for (int k = 0; k < 2; ++k) {
        engine::GameObject* object = world.CreateGameObject(names[k], loading);
        object->transform()->SetLocalPosition({0, -3.0f - 0.1f * static_cast<float>(k), 0});
        bars[k] = object->AddComponent<engine::SlicedSprite>();
        bars[k]->collection = "loading";
        bars[k]->spriteId = k;
    }
    driver->progressBar = bars[0];
    driver->progressBar2 = bars[1];
}

}  // namespace

void CreateSceneChange(engine::World& world) {
    engine::GameObject* root = world.CreateGameObject("SceneChange");
    auto* change = root->AddComponent<SceneChange>();
    root->AddComponent<engine::ClickDispatcher>();

    engine::GameObject* overlay = world.CreateGameObject("Overlay", root);
    overlay->transform()->SetLocalScale({kOverlayCover, kOverlayCover, 1});
    auto* sprite = overlay->AddComponent<engine::Sprite>();
    sprite->collection = "overlay";
    sprite->color = engine::Color::clear();
    overlay->AddComponent<engine::BoxCollider>()->size = {1, 1, 0};

    change->sprOverlay = sprite;
    change->ps = world.CreateGameObject("Particles", root)->AddComponent<engine::ParticleSystem>();
}

void BuildLoadingScene(engine::World& world, const AppSetup& setup) {
    // Creation steps run in this order once the scene is built: X first, so that the audio
    // manager finds the stored settings.
    CreateApp(world, setup);
    CreateAudioManager(world, setup);
    CreateSceneChange(world);
    CreateLoadingBars(world);
}

void SetUpLanguage() {
    const std::string language = LocalizationManager::GetApplicationSystemLanguage();
    Log::State("Language loaded: " + language);
    LocalizationManager::i().init(language);
}
