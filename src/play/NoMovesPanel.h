#pragma once

#include "engine/Component.h"

namespace engine {
class GameObject;
class Label;
class Sprite;
class Transform;
}  // namespace engine

// The panel of a stuck board: says that no move is left and offers a restart and the way to the
// menu, while the tool buttons that can still help are pointed at beside it. It drops in from
// above and leaves downwards; while it moves, a blocker takes every press.
class NoMovesPanel final : public engine::Cloneable<NoMovesPanel> {
  public:
    static constexpr float kHiddenY = 14;
    static constexpr float kHiddenZ = -3;
    static constexpr float kLeaveY = -14;

    // --- scene settings ---
    engine::Transform* panel = nullptr;
    engine::Transform* btnRestart = nullptr;
    engine::Transform* btnMenu = nullptr;
    engine::Sprite* sprFullOverlay = nullptr;
    engine::GameObject* fullscreenBlocker = nullptr;
    engine::Label* txtNoMoves = nullptr;
    engine::Label* txtUseTools = nullptr;
    bool startHidden = true;
    // Where the panel parks above the screen and where it leaves to below it: kHiddenY and
    // kLeaveY, or farther where the HUD's view reaches farther (tall windows).
    float hiddenY = kHiddenY;
    float leaveY = kLeaveY;

    void ResetStuff();
    void Show();
    void Hide();

    bool onScreen() const;

  protected:
    void Awake() override;
    void RemapLinks(const engine::CloneMap& map) override;

  private:
    void StopMotions();
};
