/*
 * Recentres and grows the board in short tweens, measured against a stored reference centre and
 * half sizes. SetDefaultOffset has to take that reference first. ZoomIn then starts MoveIn and its
 * own scale tweens, whose completions store the reached centre and the deciding half size as the
 * reference for the next step.
 */
#include "play/AutoZoomCamera.h"

#include <cmath>
#include <string>

#include "base/Log.h"
#include "engine/Transform.h"
#include "engine/TransformTweens.h"
#include "play/ObjectAABB.h"

void AutoZoomCamera::SetDefaultOffset(int widthOrHeight) {
    useAutozoom = true;
    boundingBox->RecalculateBounds();
    const engine::Bounds b = boundingBox->WorldBounds();
    defaultOffsetX = b.center.x;
    defaultOffsetY = b.center.y;
    // One half size is the fixed limit to grow towards, the other the board's measured extent.
    if (widthOrHeight == 1) {
        defaultWidth = fixedHalfWidth;
        defaultHeight = b.extents().y;
    } else {
        defaultWidth = b.extents().x;
        defaultHeight = fixedHalfHeight;
    }
    Log::Var("Default offsets set: " + std::to_string(defaultOffsetX) + ", " +
             std::to_string(defaultOffsetY));
    Log::Var("Default sizes set: " + std::to_string(defaultWidth) + ", " +
             std::to_string(defaultHeight));
}

void AutoZoomCamera::ZoomIn() {
    // The bounds are recalculated even while the zoom is off, because that call comes first in the
    // test.
    if (!boundingBox->RecalculateBounds() || !useAutozoom) return;
    MoveIn();
    const engine::Bounds b = boundingBox->WorldBounds();
    const float a = b.extents().x, c = b.extents().y;
    Log::Var(std::to_string(a) + " " + std::to_string(c));
    const float roomX = defaultWidth - a, roomY = defaultHeight - c;
    if (roomX == 0 || roomY == 0) return;
    Log::State("yup " + std::to_string(roomX) + " " + std::to_string(roomY));
    // The side with less room left decides, and both axes get the same addition to their scale.
    const bool widthDecides = roomX < roomY;
    // With reference half sizes 6 and 4 and extents 5 and 2.5, the width decides: (6 / 5 - 1) *
    // 0.5 * 0.93 = 0.093, so a scale of 1 becomes 1.093.
    const float e = widthDecides ? (defaultWidth / a - 1) * 0.5f * 0.93f
                                 : (defaultHeight / c - 1) * 0.5f * 0.93f;
    // An extent of zero makes the division infinite, which must not reach the scale.
    if (!std::isfinite(e)) return;
    const engine::Vector3 s = tr->localScale();
    engine::DOScaleX(*tr, s.x + e, kTweenSeconds);
    engine::DOScaleY(*tr, s.y + e, kTweenSeconds).OnComplete([this, widthDecides] {
        const engine::Bounds now = boundingBox->WorldBounds();
        if (widthDecides)
            defaultWidth = now.extents().x;
        else
            defaultHeight = now.extents().y;
    });
}

void AutoZoomCamera::MoveIn() {
    const engine::Vector3 c = boundingBox->WorldBounds().center;
    const engine::Vector3 p = tr->localPosition();
    // Moves against the drift: a centre at 1.5 with the reference at 1 shifts the board by -0.5.
    engine::DOLocalMoveX(*tr, p.x - (c.x - defaultOffsetX), kTweenSeconds).OnComplete([this] {
        defaultOffsetX = boundingBox->WorldBounds().center.x;
    });
    engine::DOLocalMoveY(*tr, p.y - (c.y - defaultOffsetY), kTweenSeconds).OnComplete([this] {
        defaultOffsetY = boundingBox->WorldBounds().center.y;
    });
}

void AutoZoomCamera::RemapLinks(const engine::CloneMap& map) {
    map.Remap(tr);
    map.Remap(boundingBox);
}
