/*
 * Shows a share of a whole by moving the x of a rectangle's upper anchor, at once or through a
 * linear tween. Current-and-maximum calls are reduced to a share by Share and passed on.
 * IS_CHANGING is set when a tween starts and cleared on its completion; an immediate change
 * ignores it.
 */
#include "gametools/ProgressBar.h"

#include <algorithm>

#include "engine/RectTransform.h"

namespace {

float Share(float currentValue, float maxValue) {
    // Out-of-range values are pinned to the ends: 150 of 100 gives 1, -5 gives 0.
    return std::clamp(currentValue, 0.0f, maxValue) / maxValue;
}

}  // namespace

void ProgressBar::Awake() {
    if (tr == nullptr) tr = GetComponent<engine::RectTransform>();
}

void ProgressBar::Start() {
    SetProgress(startAt0 ? 0.0f : 1.0f);
}

void ProgressBar::SetProgress(float percent) {
    if (tr == nullptr) return;
    tr->anchorMax = {std::clamp(percent, 0.0f, 1.0f), 0.5f};
    tr->Layout();
}

void ProgressBar::SetProgress(float currentValue, float maxValue) {
    SetProgress(Share(currentValue, maxValue));
}

void ProgressBar::SetProgressTween(float percent, float time) {
    if (IS_CHANGING || tr == nullptr) return;
    IS_CHANGING = true;
    engine::DOAnchorMax(*tr, {percent, 0.5f}, time)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this] { IS_CHANGING = false; });
}

void ProgressBar::SetProgressTween(float currentValue, float maxValue, float time) {
    SetProgressTween(Share(currentValue, maxValue), time);
}

void ProgressBar::RemapLinks(const engine::CloneMap& map) {
    map.Remap(tr);
}
