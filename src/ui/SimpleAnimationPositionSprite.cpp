#include "ui/SimpleAnimationPositionSprite.h"

#include "engine/GameObject.h"
#include "engine/TransformTweens.h"
#include "ui/TableUnwrapperSprite.h"

void SimpleAnimationPositionSprite::Awake() {
    if (!tr) tr = transform();
    tr->SetLocalPosition(hiddenPosition);
    visible = false;
}

void SimpleAnimationPositionSprite::OnDestroy() {
    motions_.KillAll();
}

void SimpleAnimationPositionSprite::RemapLinks(const engine::CloneMap& map) {
    map.Remap(tr);
    map.Remap(childAnimations);
}

engine::Transform& SimpleAnimationPositionSprite::Moved() {
    // Before the creation step (an object that was never on) the own transform.
    return tr ? *tr : *transform();
}

void SimpleAnimationPositionSprite::Show(float delay) {
    // Switching the object on runs the creation step the first time, which puts the panel at
    // its hidden place and clears `visible`; so the flag is set after.
    if (!gameObject()->activeInHierarchy()) gameObject()->SetActive(true);
    visible = true;
    onShowAnimation.Run();
    const int motion = motions_.Begin(PanelMotions::Kind::Show);
    motions_.Add(motion, engine::DOLocalMove(Moved(), visiblePosition, showTime)
                             .SetDelay(delay)
                             .SetEase(ease)
                             .OnComplete([this] { onShowAnimationEnd.Run(); }));
}

void SimpleAnimationPositionSprite::Hide(float delay) {
    onHideAnimation.Run();
    const int motion = motions_.Begin(PanelMotions::Kind::Hide);
    motions_.Add(motion, engine::DOLocalMove(Moved(), hiddenPosition, hideTime)
                             .SetDelay(delay)
                             .SetEase(ease)
                             .OnComplete([this] {
                                 onHideAnimationEnd.Run();
                                 // A Show asked for after this Hide and still waiting keeps
                                 // the panel visible: it is about to come back.
                                 if (!motions_.Pending(PanelMotions::Kind::Show)) visible = false;
                             }));
}

void SimpleAnimationPositionSprite::ShowAllChild() {
    const std::vector<TableUnwrapperSprite*> tables = childAnimations;
    for (TableUnwrapperSprite* table : tables) {
        if (table) table->Show(0);
    }
}

void SimpleAnimationPositionSprite::HideAllChild() {
    const std::vector<TableUnwrapperSprite*> tables = childAnimations;
    for (TableUnwrapperSprite* table : tables) {
        if (table) table->Hide(0);
    }
}
