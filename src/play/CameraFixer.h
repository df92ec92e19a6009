#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace engine {
class Camera;
class Screen;
}  // namespace engine

// Keeps the game in landscape: at creation a portrait screen is turned to landscape at once,
// and every regained focus or resume re-applies the landscape resolution and refreshes the
// camera's projection.
class CameraFixer final : public engine::Cloneable<CameraFixer> {
  public:
    engine::Camera* cam = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool UPDATING_CAMERA = false;

  protected:
    void Awake() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void RemapLinks(const engine::CloneMap& map) override;

  private:
    engine::Routine Refresh();
};

// Asks a portrait screen for the landscape resolution, unless none is known yet (0 x 0 before
// the menu has measured the screen). A landscape screen is left as it is, and the full-screen
// state is kept: a desktop window is neither resized back nor forced to full screen every time
// it regains focus; on a phone the game is full screen anyway.
void ApplyLandscapeResolution(engine::Screen& screen, std::int32_t width, std::int32_t height);
