#pragma once

#include "app/AppSetup.h"

namespace engine {
class World;
}

// The loading scene (index 0): the persistent objects X, AM and SceneChange, then the progress
// bars of FirstSceneLoading, which load the menu. Objects: "X", "SceneChange" (children
// "Overlay", "Particles"), "Cameras/LoadingCamera" (with the ViewFit that keeps the bars in
// view in any window shape), "Loading" (children "ProgressBar",
// "ProgressBar2"), and whatever CreateAudioManager makes.
void BuildLoadingScene(engine::World& world, const AppSetup& setup);

// The scene-change overlay with its collider and effect, and the click dispatcher that every
// scene's buttons use: one persistent object, so scenes need no dispatcher of their own.
void CreateSceneChange(engine::World& world);

// Picks the language from the device and loads the texts; the app object runs it once, from
// its creation step, before it loads the stored data.
void SetUpLanguage();
