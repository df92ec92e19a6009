#pragma once

#include "engine/Button.h"
#include "engine/ClickTarget.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/UIImage.h"  // Button.h links to it

namespace engine {
class Sprite;
}

// A button of the menu's sprite scene: a press and release on its object's box collider (which
// the scene gives it) runs onClick. While held down on it, its picture darkens.
class MenuButton final : public engine::Cloneable<MenuButton>, public engine::ClickTarget {
  public:
    engine::ClickEvent onClick;
    // The picture tinted while pressed; none leaves every picture as it is.
    engine::Sprite* graphic = nullptr;
    engine::Color normalColor = engine::Color::white();
    engine::Color pressedColor{0.78f, 0.78f, 0.78f, 1};

    bool interactable() const override { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    void OnClick() override { onClick.Invoke(); }

  protected:
    void Update() override;
    void OnDisable() override;
    void RemapLinks(const engine::CloneMap& map) override { map.Remap(graphic); }

  private:
    void Tint(bool pressed);

    bool interactable_ = true;
    bool pressed_ = false;
};
