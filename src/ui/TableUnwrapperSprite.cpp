/*
 * Plays the unfolding of a table by tweening up to four linked parts together. Start puts the
 * parts in their opening pose and then calls Show itself, so no other caller is needed. Show hands
 * its tweens to motions_, which OnDestroy empties because they work on parts held by reference.
 * Each link may be null, and that part is then skipped.
 */
#include "ui/TableUnwrapperSprite.h"

#include "base/Log.h"
#include "engine/TransformTweens.h"
#include "engine/Tweens.h"

void TableUnwrapperSprite::Start() {
    if (sprTable) {
        sprTable->dimensions = {startWrapped ? wrappedSize : unwrappedSize, height};
    }
    if (tableContent) {
        tableContent->SetLocalScale(startWrapped ? engine::Vector3{0, 0, 0}
                                                 : engine::Vector3{1, 1, 1});
    }
    // With the default wrappedSize of 25 the ends start at -0.125 and 0.125; without a table
    // sprite both start at 0.
    const float w = sprTable ? sprTable->dimensions.x : 0;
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
    map.Remap(sprTable);
}

void TableUnwrapperSprite::Show(float delay) {
    const int motion = motions_.Begin(PanelMotions::Kind::Show);
    const auto shape = [delay](engine::Tween t) {
        return t.SetDelay(delay).SetEase(engine::Ease::OutElastic);
    };
    if (sprTable) {
        motions_.Add(motion,
                     shape(engine::DODimensions(
                         *sprTable, engine::Vector2{unwrappedSize, kUnwrappedHeight}, duration)));
    }
    const float x = unwrappedSize / kPixelsPerUnit;
    if (leftPart) motions_.Add(motion, shape(engine::DOLocalMoveX(*leftPart, -x, duration)));
    if (rightPart) motions_.Add(motion, shape(engine::DOLocalMoveX(*rightPart, x, duration)));
    if (tableContent) {
        // The tween drives x alone, so y and z must be 1 here; a wrapped Start left them at 0.
        tableContent->SetLocalScale({0, 1, 1});
        motions_.Add(motion, shape(engine::DOScaleX(*tableContent, 1, duration)));
    }
}

void TableUnwrapperSprite::Hide(float delay) {
    (void)delay;
    Log::Error("Not implemented!");
}
