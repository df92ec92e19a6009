/*
 * Ties the scene indices to their builders and carries a little state from one builder to another.
 * The game builder notes the last unlocked level when play begins. The menu builder compares that
 * note with the stored value and raises MenuManager's static flags before it builds the menu.
 */
#include "scenes/SceneRegistry.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "app/LoadingScene.h"
#include "data/X.h"
#include "engine/Camera.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "menu/MenuManager.h"
#include "menu/MenuScene.h"
#include "play/GameManager.h"
#include "play/GameScene.h"

void RegisterScenes(engine::SceneManager& scenes, AppSetup setup) {
    scenes.RegisterScene(
        kLoadingSceneIndex, [setup](engine::World& world) { BuildLoadingScene(world, setup); },
        "Loading");
    // The menu learns from the builders whether it is entered from a level, and whether that
    // level's win opened the next one (the stored last open level grew while it was played).
    struct Visit {
        bool fromGame = false;
        std::int32_t lastUnlocked = 0;
    };
    // Shared, because both builders need the same record and keep it after this function has
    // returned.
    auto visit = std::make_shared<Visit>();
    scenes.RegisterScene(
        kMenuSceneIndex,
        [visit](engine::World& world) {
            if (visit->fromGame) {
                MenuManager::returnedFromGame = true;
                // Entering with level 4 unlocked and leaving with 5 sets the flag; replaying an
                // old level leaves 4 and does not.
                if (X::i && X::i->GetSave().lastUnlockedLevel > visit->lastUnlocked)
                    MenuManager::unlockLevel = true;
                visit->fromGame = false;
            }
            BuildMenuScene(world, MenuSceneOptions{&GameManager::selectedLevel});
        },
        "Menu");
    scenes.RegisterScene(
        kGameSceneIndex,
        [options = setup.game, visit](engine::World& world) {
            // Going from one game scene straight into another keeps the first note, so an unlock
            // made anywhere since the last menu still counts.
            if (!visit->fromGame) {
                visit->fromGame = true;
                visit->lastUnlocked = X::i ? X::i->GetSave().lastUnlockedLevel : 0;
            }
            GameSceneSettings settings;
            settings.options = options;
            BuildGameScene(world, settings);
        },
        "Game");
}

void BuildPlaceholderScene(engine::World& world, int index) {
    engine::GameObject* cameras = world.CreateGameObject("Cameras");
    // Any index other than the game's gets the menu camera.
    const char* name = index == kGameSceneIndex ? "GameCamera" : "MenuCamera";
    auto* camera = world.CreateGameObject(name, cameras)->AddComponent<engine::Camera>();
    camera->transform()->SetLocalPosition({0, 0, -10});
}
