#pragma once

#include <cstdint>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"

namespace engine {
class BoxCollider;
class GameObject;
class Label;
class Sprite;
}  // namespace engine

// One tool button of the game scene's tool panel: usable (coloured picture and count, presses
// reach the tool) or unusable (greyed, count hidden, presses ignored), with the punch of a new
// count, the refusal shake, the refill of a timed tool and the arrow that points at it for a
// lesson or from the no-moves panel.
class ToolButtonSprite final : public engine::Cloneable<ToolButtonSprite> {
  public:
    // Where the mask rests, beside the picture, while no refill runs.
    static constexpr float kMaskRestX = 1.4f;
    static constexpr float kMaskZ = -0.4f;
    // How far the arrow swings out from where it rests.
    static constexpr float kArrowSwingX = -1.4f;

    // --- scene settings ---
    // The input area; disabled, the button ignores presses.
    engine::BoxCollider* button = nullptr;
    engine::Sprite* sprActive = nullptr;
    engine::GameObject* sprInactive = nullptr;
    engine::GameObject* sprCountActive = nullptr;
    engine::GameObject* sprCountInactive = nullptr;
    engine::Label* txtCount = nullptr;
    engine::GameObject* mask = nullptr;
    // Local z of the button while it is pointed at over the no-moves panel.
    float noMovesZpos = 0;
    engine::GameObject* noMovesArrow = nullptr;
    // Shapes the arrow's swing: 0 at rest, 1 at the far end.
    engine::AnimationCurve arrowCurve;

    bool active = false;

    void Activate(std::int32_t count);
    void Deactivate();
    void RefreshCount(std::int32_t count, bool updateCount);
    void Shake();
    void FillOverTime(float time);
    // `delay` staggers arrows: the arrow pops up delay * 0.25 + 0.3 s later.
    void ShowOnTutorial(int delay);
    void HideOnTutorial();
    void ShowOnNoMoves(int delay);
    void HideOnNoMoves();

    // The arrow is up (shown and not shrunk to nothing).
    bool arrowShown() const;

  protected:
    void Awake() override;
    void RemapLinks(const engine::CloneMap& map) override;

  private:
    void ShowArrow(int delay);
    void HideArrow();
    void SetPart(engine::GameObject* part, bool on);
    void PutMaskAtRest();

    // Where the arrow rests: every swing starts from here, wherever a hide stopped the last one.
    float arrowRestX_ = 0;
};
