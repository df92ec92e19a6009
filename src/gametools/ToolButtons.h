#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class Button;
class GameObject;
class Label;
class RectTransform;
class UIImage;
}  // namespace engine

// A tool button of a canvas-style interface: an active and an inactive picture, a count, a fill
// for recharging, and a press punch and a refusal shake that never overlap: one asked for while
// another runs waits in a queue that holds each kind at most once.
class ToolButtons final : public engine::Cloneable<ToolButtons> {
  public:
    static constexpr int kClick = 1;
    static constexpr int kShake = 2;

    // --- scene settings ---
    // The clickable control; the one on the own object when not set.
    engine::Button* button = nullptr;
    engine::GameObject* inactiveGo = nullptr;
    engine::GameObject* activeGo = nullptr;
    engine::RectTransform* activeSprTr = nullptr;
    engine::UIImage* activeSpr = nullptr;
    engine::Label* txtCount = nullptr;

    // Queued actions (kClick, kShake), oldest first.
    std::vector<int> actionPool;
    bool IS_DOING = false;

    // `dirty` forces the change even when the button already shows that state.
    void Activate(bool dirty);
    void Activate(const std::string& count, bool dirty);
    void Deactivate(bool dirty);
    void SetText(const std::string& count);
    void SetFill(float amount, bool interactable);
    void Clicked();
    void Shake();
    void CheckActionPool();

  protected:
    void Awake() override;
    void RemapLinks(const engine::CloneMap& map) override;

  private:
    bool Queue(int action);
};
