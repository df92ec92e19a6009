/*
 * Remembers a landscape size in Awake and hands it to Refresh, the routine that creation in
 * portrait, regained focus and resume all start. Refresh requests the resolution, waits a frame
 * and then resets the camera's projection.
 */
#include "play/CameraFixer.h"

#include <string>

#include "base/Log.h"
#include "engine/Camera.h"
#include "engine/Screen.h"
#include "engine/World.h"

void ApplyLandscapeResolution(engine::Screen& screen, std::int32_t width, std::int32_t height) {
    if (width <= 0 || height <= 0) return;
    // Only a screen turned to portrait is turned back: a desktop window the player resized
    // keeps its size when it regains focus.
    if (screen.width() >= screen.height()) return;
    screen.SetResolution(width, height, screen.fullScreen());
}

void CameraFixer::Awake() {
    const engine::Screen& screen = world()->screen();
    if (screen.width() < screen.height()) {
        // The sides are swapped, so a 1080 x 1920 screen is remembered as 1920 x 1080.
        width = screen.height();
        height = screen.width();
        StartRoutine(Refresh());
    } else {
        width = screen.width();
        height = screen.height();
    }
}

void CameraFixer::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) return;
    StartRoutine(Refresh());
    Log::State("Gained focus");
}

void CameraFixer::OnApplicationPause(bool paused) {
    if (paused) return;
    StartRoutine(Refresh());
    Log::State("Game unpaused");
}

engine::Routine CameraFixer::Refresh() {
    // Focus and resume may come close together; the flag stays set across the frame's wait, so a
    // second routine started meanwhile ends here.
    if (UPDATING_CAMERA) co_return;
    UPDATING_CAMERA = true;
    engine::Screen& screen = world()->screen();
    Log::Var(std::to_string(screen.width()) + " " + std::to_string(screen.height()));
    Log::State("Camera update");
    ApplyLandscapeResolution(screen, width, height);
    co_await engine::wait::next_frame();
    if (cam != nullptr) cam->ResetProjectionMatrix();
    Log::State("Camera updated");
    UPDATING_CAMERA = false;
}

void CameraFixer::RemapLinks(const engine::CloneMap& map) {
    map.Remap(cam);
}
