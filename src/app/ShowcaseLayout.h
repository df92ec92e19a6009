#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Camera;
class Canvas;
class Label;
class RectTransform;
class Transform;
}  // namespace engine

// Lays the showcase out for the window's shape: the board beside the panel in a wide or square
// window, above it in a tall one, the camera's view just large enough to hold them between the
// HUD's bars; the HUD in one row anchored to the window's edges, or in two rows in a tall
// window. Runs again when the screen changes size, keeping the player's zoom and drag.
class ShowcaseLayout final : public engine::Cloneable<ShowcaseLayout> {
  public:
    engine::Camera* camera = nullptr;
    engine::Transform* board = nullptr;
    // The panel's parts, moved together.
    std::vector<engine::Transform*> panel;
    engine::Canvas* hud = nullptr;
    engine::RectTransform* bar = nullptr;
    engine::RectTransform* score = nullptr;
    engine::RectTransform* time = nullptr;
    engine::RectTransform* timeBar = nullptr;
    engine::RectTransform* blurButton = nullptr;
    engine::RectTransform* burstButton = nullptr;
    engine::RectTransform* help = nullptr;
    engine::Label* helpLabel = nullptr;

    // Where the board and the panel's middle lie beside each other (wide windows).
    static constexpr engine::Vector2 kBoardBeside{-2.9f, -0.45f};
    static constexpr engine::Vector2 kPanelBeside{6.15f, 0};

    bool stacked() const { return stacked_; }

  protected:
    void Start() override;
    void Update() override;

  private:
    void Apply();
    void PlaceHud(bool tall);

    int width_ = 0, height_ = 0;
    bool started_ = false;
    bool stacked_ = false;
    std::vector<engine::Vector3> panelOffsets_;
    // The fitted view, to keep the player's zoom and drag across a change of size.
    float fitSize_ = 0;
    engine::Vector3 fitCentre_;
};
