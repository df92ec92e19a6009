#pragma once

#include <functional>
#include <vector>

#include "engine/ClickTarget.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class UIImage;

// The actions a click runs, in the order they were added. A listener may add or remove
// listeners; the change applies from the next click.
class ClickEvent {
  public:
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    void Invoke() const;

  private:
    std::vector<std::function<void()>> listeners_;
};

// A clickable control: ClickDispatcher delivers a press and release on its box collider as a
// click, which runs onClick. When it wakes it takes the UIImage of its object as the graphic it
// tints (normal, pressed while held down on it, disabled while not interactable) and a box
// collider, which it keeps the size of its RectTransform rectangle.
class Button final : public Cloneable<Button>, public ClickTarget {
  public:
    ClickEvent onClick;
    UIImage* targetGraphic = nullptr;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool interactable() const override { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    void OnClick() override { onClick.Invoke(); }
    // Held down on it now.
    bool pressed() const { return pressed_; }

  protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void RemapLinks(const CloneMap& map) override { map.Remap(targetGraphic); }

  private:
    void FitCollider();

    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace engine
