/*
 * Tells the scene manager how to build each scene by its index: loading, menu and game. The
 * builders are stored as callbacks, so whatever they need later is captured by value here.
 */
#include "app/SceneRegistry.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "app/LoadingScene.h"
#include "engine/Camera.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "menu/MenuScene.h"

void RegisterScenes(engine::SceneManager& scenes, AppSetup setup) {
    scenes.RegisterScene(
        kLoadingSceneIndex,
        [setup = std::move(setup)](engine::World& world) { BuildLoadingScene(world, setup); },
        "Loading");
    // The level chosen in the menu, kept for the game scene by the scenes' builders.
    auto selectedLevel = std::make_shared<std::int32_t>(0);
    scenes.RegisterScene(
        kMenuSceneIndex,
        [selectedLevel](engine::World& world) {
            // The menu gets a bare pointer; the shared_ptr captured by this builder keeps the
            // number alive across menu loads.
            BuildMenuScene(world, MenuSceneOptions{selectedLevel.get()});
        },
        "Menu");
    scenes.RegisterScene(
        kGameSceneIndex,
        [](engine::World& world) { BuildPlaceholderScene(world, kGameSceneIndex); }, "Game");
}

void BuildPlaceholderScene(engine::World& world, int index) {
    engine::GameObject* cameras = world.CreateGameObject("Cameras");
    // Any index other than the game's gets the menu camera's name.
    const char* name = index == kGameSceneIndex ? "GameCamera" : "MenuCamera";
    auto* camera = world.CreateGameObject(name, cameras)->AddComponent<engine::Camera>();
    camera->transform()->SetLocalPosition({0, 0, -10});
}
