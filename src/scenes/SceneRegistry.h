#pragma once

#include "app/AppSetup.h"
#include "base/SceneIndex.h"

namespace engine {
class SceneManager;
class World;
}  // namespace engine

// Registers the builders of all three scenes.
void RegisterScenes(engine::SceneManager& scenes, AppSetup setup = {});

// An empty stand-in for scene 1 or 2: only its camera, "Cameras/MenuCamera" or
// "Cameras/GameCamera", so that the app object finds the game camera it sizes the board by.
void BuildPlaceholderScene(engine::World& world, int index);
