/*
 * Shows a scene load as two growing bars: Start sets their first width and starts the routine that
 * fills async, which Update reads until the load is done.
 */
#include "app/FirstSceneLoading.h"

#include <string>

#include "base/Log.h"
#include "base/SceneIndex.h"
#include "engine/Sprite.h"
#include "engine/World.h"

void FirstSceneLoading::Start() {
    SetBars(kStartWidth);
    StartRoutine(LoadMenu());
}

void FirstSceneLoading::Update() {
    // At the default maxWidth of 750, progress 0.45 gives a width of 375 and 0.9 the full 750.
    if (async && !async->isDone()) SetBars(BarWidth(async->progress()));
}

void FirstSceneLoading::RemapLinks(const engine::CloneMap& map) {
    map.Remap(progressBar);
    map.Remap(progressBar2);
}

// The first frame draws the empty bars before the load begins.
engine::Routine FirstSceneLoading::LoadMenu() {
    co_await engine::wait::end_of_frame();
    async = world()->scenes().LoadSceneAsync(sceneIndex);
    if (!async) Log::Error("No scene to load: scene " + std::to_string(sceneIndex));
}

void FirstSceneLoading::SetBars(float width) {
    for (engine::SlicedSprite* bar : {progressBar, progressBar2}) {
        if (bar) bar->dimensions = {width, kBarHeight};
    }
}
