/*
 * Switches a tool button's parts between usable and unusable and runs its count, refusal, refill
 * and arrow animations as tweens. Activate and Deactivate change the parts together with the
 * active flag; RefreshCount reads that flag to see whether a switch is needed, and a refill reads
 * it at its end. Shake and FillOverTime turn the input area off and hand it back in their
 * completion callbacks. Awake has to record the arrow's resting x before a swing moves it, since
 * ShowArrow starts from that value.
 */
#include "gametools/ToolButtonSprite.h"

#include <string>

#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/TransformTweens.h"
#include "engine/World.h"

using engine::Vector3;

void ToolButtonSprite::Awake() {
    if (noMovesArrow != nullptr) arrowRestX_ = noMovesArrow->transform()->localPosition().x;
}

void ToolButtonSprite::SetPart(engine::GameObject* part, bool on) {
    if (part != nullptr) part->SetActive(on);
}

void ToolButtonSprite::PutMaskAtRest() {
    if (mask == nullptr) return;
    mask->transform()->SetLocalPosition({kMaskRestX, 0, kMaskZ});
    mask->SetActive(false);
}

void ToolButtonSprite::Activate(std::int32_t count) {
    // Zero alone means unusable; other counts are printed as they are.
    if (count == 0) {
        Deactivate();
        return;
    }
    if (button != nullptr) button->SetEnabled(true);
    if (txtCount != nullptr) txtCount->SetText(std::to_string(count));
    if (sprActive != nullptr) sprActive->gameObject()->SetActive(true);
    SetPart(sprInactive, false);
    SetPart(sprCountActive, true);
    SetPart(sprCountInactive, false);
    if (txtCount != nullptr) txtCount->gameObject()->SetActive(true);
    PutMaskAtRest();
    active = true;
}

void ToolButtonSprite::Deactivate() {
    if (button != nullptr) button->SetEnabled(false);
    if (sprActive != nullptr) sprActive->gameObject()->SetActive(false);
    SetPart(sprInactive, true);
    SetPart(sprCountActive, false);
    SetPart(sprCountInactive, true);
    if (txtCount != nullptr) txtCount->gameObject()->SetActive(false);
    SetPart(mask, false);
    active = false;
}

void ToolButtonSprite::RefreshCount(std::int32_t count, bool updateCount) {
    if (count == 0) {
        Deactivate();
        return;
    }
    // Switching on first makes the label visible before its text changes and the punch plays. An
    // already active button skips this, so a mask in the middle of a refill is not sent back to
    // rest.
    if (!active) Activate(count);
    if (txtCount == nullptr) return;
    txtCount->SetText(std::to_string(count));
    if (!updateCount) return;
    engine::Transform* label = txtCount->transform();
    // A punch still running would make the next one start from a swollen label.
    world()->tweens().Kill(label, true);
    engine::DOPunchScale(*label, {0.3f, 0.3f, 0.3f}, 0.3f, 10, 1).OnComplete([label] {
        label->SetLocalScale({1, 1, 1});
    });
}

void ToolButtonSprite::Shake() {
    if (button != nullptr) button->SetEnabled(false);
    if (sprActive == nullptr) {
        // Without a picture there is no tween to complete, so the input has to come back here.
        if (button != nullptr) button->SetEnabled(true);
        return;
    }
    engine::BoxCollider* input = button;
    engine::DOPunchPosition(*sprActive->transform(), {-0.1f, 0, 0}, 0.5f, 10, 1, false)
        .OnComplete([input] {
            if (input != nullptr) input->SetEnabled(true);
        });
}

void ToolButtonSprite::FillOverTime(float time) {
    if (button != nullptr) button->SetEnabled(false);
    SetPart(sprInactive, true);
    if (sprActive == nullptr || mask == nullptr) return;
    engine::Transform& m = *mask->transform();
    // The mask starts over the picture at x 0 and slides out to kMaskRestX during `time`; the
    // picture then fades from half to full opacity in another 0.5 s. A refill of 5 s gives the
    // button back after 5.5 s.
    m.SetLocalPosition({0, 0, kMaskZ});
    sprActive->color = {1, 1, 1, 0.5f};
    mask->SetActive(true);
    engine::Sequence fill = engine::Tweens::NewSequence(*this);
    fill.Append(engine::DOLocalMoveX(m, kMaskRestX, time).SetEase(engine::Ease::Linear));
    fill.Append(engine::DOFade(*sprActive, 1, 0.5f).SetEase(engine::Ease::OutBounce));
    fill.OnComplete([this] {
        if (button != nullptr) button->SetEnabled(true);
        SetPart(sprInactive, false);
        sprActive->color = engine::Color::white();
        PutMaskAtRest();
        // The button may have been deactivated while the refill ran. The lines above have just
        // enabled the input and hidden the grey picture, so the unusable state is applied again.
        if (!active) Deactivate();
    });
}

void ToolButtonSprite::ShowArrow(int delay) {
    if (noMovesArrow == nullptr) return;
    engine::Transform& arrow = *noMovesArrow->transform();
    // Stops an endless swing from an earlier show, or a hide still shrinking whose completion
    // would switch the arrow off again.
    world()->tweens().Kill(&arrow);
    const Vector3 p = arrow.localPosition();
    arrow.SetLocalPosition({arrowRestX_, p.y, p.z});
    // The object is active from here on but has no size until the delay has passed, which
    // arrowShown reports as not shown. A delay of 2 means 0.8 s of waiting.
    arrow.SetLocalScale({0, 0, 0});
    noMovesArrow->SetActive(true);
    engine::Transform* a = &arrow;
    // The callback holds its own copy of the curve and the arrow's transform, so it does not reach
    // through the button.
    const engine::AnimationCurve curve = arrowCurve;
    engine::DOScale(arrow, 1, 0.2f)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(static_cast<float>(delay) * 0.25f + 0.3f)
        .OnComplete([a, curve] {
            // Loops without end; it stops when ShowArrow or HideArrow kills the tweens of this
            // transform.
            engine::DOLocalMoveX(*a, kArrowSwingX, 3)
                .SetEase(curve)
                .SetLoops(-1, engine::LoopType::Restart);
        });
}

void ToolButtonSprite::HideArrow() {
    // The arrow must exist here; both callers check it first.
    engine::Transform& arrow = *noMovesArrow->transform();
    world()->tweens().Kill(&arrow);
    engine::GameObject* o = noMovesArrow;
    engine::DOScale(arrow, 0, 0.2f).OnComplete([o] { o->SetActive(false); });
}

void ToolButtonSprite::ShowOnTutorial(int delay) {
    ShowArrow(delay);
}

void ToolButtonSprite::HideOnTutorial() {
    // Tests the active state rather than arrowShown, so that an arrow still waiting out its delay
    // at scale 0 is cancelled too.
    if (noMovesArrow == nullptr || !noMovesArrow->activeSelf()) return;
    HideArrow();
}

void ToolButtonSprite::ShowOnNoMoves(int delay) {
    engine::Transform& t = *transform();
    const Vector3 p = t.localPosition();
    t.SetLocalPosition({p.x, p.y, noMovesZpos});
    ShowArrow(delay);
}

void ToolButtonSprite::HideOnNoMoves() {
    // A move of zero length after a delay: the button keeps its raised z for 0.4 s, longer than
    // the 0.2 s the arrow takes to shrink, then drops to 0.
    engine::DOLocalMoveZ(*transform(), 0, 0).SetDelay(0.4f);
    if (noMovesArrow != nullptr) HideArrow();
}

bool ToolButtonSprite::arrowShown() const {
    return noMovesArrow != nullptr && noMovesArrow->activeSelf() &&
           noMovesArrow->transform()->localScale().x > 0;
}

void ToolButtonSprite::RemapLinks(const engine::CloneMap& map) {
    map.Remap(button);
    map.Remap(sprActive);
    map.Remap(sprInactive);
    map.Remap(sprCountActive);
    map.Remap(sprCountInactive);
    map.Remap(txtCount);
    map.Remap(mask);
    map.Remap(noMovesArrow);
}
