#pragma once

namespace engine {

// A control that a press and release of the pointer can click, such as a button. The class
// that implements it must also be a Component; its object needs a BoxCollider (on it or on a
// child) for the pointer to find it. ClickDispatcher delivers the clicks.
class ClickTarget {
  public:
    virtual ~ClickTarget() = default;
    // Off: the control still covers what lies behind it but takes no clicks.
    virtual bool interactable() const = 0;
    virtual void OnClick() = 0;
};

}  // namespace engine
