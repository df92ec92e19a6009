#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Easing.h"
#include "engine/LayoutRect.h"
#include "ui/HookList.h"
#include "ui/PanelMotions.h"

// Base of the motions of layout-rectangle interface objects. On its own it only remembers the
// last request (`objectVisible`); the subclasses move the rectangle. Show and Hide take the
// seconds to wait before the motion starts.
class SimpleAnimation : public engine::Cloneable<SimpleAnimation> {
  public:
    float durationToHide = 1;  // seconds
    float durationToShow = 1;  // seconds
    engine::Ease ease = engine::Ease::Linear;
    HookList onHideAnimation;
    HookList onHideAnimationEnd;
    HookList onShowAnimation;
    HookList onShowAnimationEnd;
    // The object's own rectangle, taken at creation.
    engine::LayoutRect* r = nullptr;
    // Shown and hidden together by ShowAllChild and HideAllChild.
    std::vector<SimpleAnimation*> childAnimations;
    // The last requested state.
    bool objectVisible = false;

    virtual void Show(float delay);
    virtual void Hide(float delay);
    // Show(0) / Hide(0) on every child, each through its own override.
    void ShowAllChild();
    void HideAllChild();

  protected:
    // The creation step: takes the rectangle.
    void Awake() override;
    void OnDestroy() override;
    void RemapLinks(const engine::CloneMap& map) override;

    // Tweens of the rectangle target its component, so they stop when it goes.
    const void* RectTarget() const;

    PanelMotions motions_;
};
