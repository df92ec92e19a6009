#include "ui/TableUnwrapperSprite.h"

#include "engine/TransformTweens.h"
#include "engine/Tweens.h"

namespace {

// Tweens of the table sprite target its component (when it is one), so they stop when it goes.
const void* SpriteTarget(engine::Sized2D* sprite, const void* fallback) {
    if (const auto* owner = dynamic_cast<const engine::Component*>(sprite)) return owner;
    return fallback;
}

}  // namespace

void TableUnwrapperSprite::Start() {
    if (sprTable) {
        sprTable->SetSize({startWrapped ? wrappedSize : unwrappedSize, height});
    }
    if (tableContent) {
        tableContent->SetLocalScale(startWrapped ? engine::Vector3{0, 0, 0}
                                                 : engine::Vector3{1, 1, 1});
    }
    const float w = sprTable ? sprTable->size().x : 0;
    if (leftPart) leftPart->SetLocalPosition({-w / kPixelsPerUnit, 0, 0});
    if (rightPart) rightPart->SetLocalPosition({w / kPixelsPerUnit, 0, 0});
    Show(kStartDelay);
}

void TableUnwrapperSprite::OnDestroy() {
    motions_.KillAll();
}

void TableUnwrapperSprite::RemapLinks(const engine::CloneMap& map) {
    map.Remap(tableContent);
    map.Remap(leftPart);
    map.Remap(rightPart);
    if (auto* owner = dynamic_cast<engine::Component*>(sprTable)) {
        map.Remap(owner);
        if (auto* mapped = dynamic_cast<engine::Sized2D*>(owner)) sprTable = mapped;
    }
}

void TableUnwrapperSprite::Show(float delay) {
    const int motion = motions_.Begin(PanelMotions::Kind::Show);
    const auto shape = [delay](engine::Tween t) {
        return t.SetDelay(delay).SetEase(engine::Ease::OutElastic);
    };
    engine::TweenManager* manager = engine::TweenManagerOf(*this);
    if (sprTable && manager) {
        engine::Sized2D* sprite = sprTable;
        motions_.Add(motion, shape(engine::Tweens::To(
                                       *manager, [sprite] { return sprite->size(); },
                                       [sprite](engine::Vector2 s) { sprite->SetSize(s); },
                                       engine::Vector2{unwrappedSize, kUnwrappedHeight}, duration)
                                       .SetTarget(SpriteTarget(sprite, this))));
    }
    const float x = unwrappedSize / kPixelsPerUnit;
    if (leftPart) motions_.Add(motion, shape(engine::DOLocalMoveX(*leftPart, -x, duration)));
    if (rightPart) motions_.Add(motion, shape(engine::DOLocalMoveX(*rightPart, x, duration)));
    if (tableContent) {
        tableContent->SetLocalScale({0, 1, 1});
        motions_.Add(motion, shape(engine::DOScaleX(*tableContent, 1, duration)));
    }
}

void TableUnwrapperSprite::Hide(float delay) {
    (void)delay;
    if (logError) logError("Not implemented!");
}
