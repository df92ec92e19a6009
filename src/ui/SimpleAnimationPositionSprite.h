#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Easing.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "ui/HookList.h"
#include "ui/PanelMotions.h"

class TableUnwrapperSprite;

// Slides a panel of a sprite scene between a hidden and a visible local position. Hidden after
// creation; moves only on request. `visible` is set from the moment Show is asked for until
// the panel has arrived at its hidden place again.
class SimpleAnimationPositionSprite final
    : public engine::Cloneable<SimpleAnimationPositionSprite> {
  public:
    engine::Vector3 hiddenPosition;
    engine::Vector3 visiblePosition;
    // The moved object; the own transform when not set.
    engine::Transform* tr = nullptr;
    float showTime = 1;  // seconds
    float hideTime = 1;  // seconds
    engine::Ease ease = engine::Ease::Linear;
    // Unfolded together by ShowAllChild.
    std::vector<TableUnwrapperSprite*> childAnimations;
    bool visible = false;
    HookList onHideAnimation;
    HookList onHideAnimationEnd;
    HookList onShowAnimation;
    HookList onShowAnimationEnd;

    // Switches the object on when it is off, runs onShowAnimation, and slides in after
    // `delay` seconds; onShowAnimationEnd runs on arrival.
    void Show(float delay);
    // Runs onHideAnimation and slides out after `delay` seconds; on arrival runs
    // onHideAnimationEnd and clears `visible`. The object stays on.
    void Hide(float delay);
    void ShowAllChild();
    void HideAllChild();

  protected:
    void Awake() override;
    void OnDestroy() override;
    void RemapLinks(const engine::CloneMap& map) override;

  private:
    engine::Transform& Moved();

    PanelMotions motions_;
};
