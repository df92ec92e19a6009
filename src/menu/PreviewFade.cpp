/*
 * Sets each preview's alpha from its local x; at 1.75, half the default fadeDistance, it is 0.5.
 */
#include "menu/PreviewFade.h"

#include <algorithm>
#include <cmath>

#include "engine/Sprite.h"
#include "engine/Transform.h"

void PreviewFade::Apply() {
    for (engine::Sprite* preview : previews) {
        if (!preview) continue;
        const float x = preview->transform()->localPosition().x;
        preview->color.a = std::clamp(1 - std::abs(x) / fadeDistance, 0.0f, 1.0f);
    }
}
