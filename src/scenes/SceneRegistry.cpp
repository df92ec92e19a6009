#include "scenes/SceneRegistry.h"

#include <utility>

#include "app/LoadingScene.h"
#include "engine/Camera.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "play/GameScene.h"

void RegisterScenes(engine::SceneManager& scenes, AppSetup setup) {
    scenes.RegisterScene(
        kLoadingSceneIndex, [setup](engine::World& world) { BuildLoadingScene(world, setup); },
        "Loading");
    scenes.RegisterScene(
        kMenuSceneIndex,
        [](engine::World& world) { BuildPlaceholderScene(world, kMenuSceneIndex); }, "Menu");
    scenes.RegisterScene(
        kGameSceneIndex,
        [options = setup.game](engine::World& world) {
            GameSceneSettings settings;
            settings.options = options;
            BuildGameScene(world, settings);
        },
        "Game");
}

void BuildPlaceholderScene(engine::World& world, int index) {
    engine::GameObject* cameras = world.CreateGameObject("Cameras");
    const char* name = index == kGameSceneIndex ? "GameCamera" : "MenuCamera";
    auto* camera = world.CreateGameObject(name, cameras)->AddComponent<engine::Camera>();
    camera->transform()->SetLocalPosition({0, 0, -10});
}
