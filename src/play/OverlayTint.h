#pragma once

#include "engine/Math.h"
#include "engine/Sprite.h"

// The dark green tint behind the questions and the panels: set clear, faded in to kTintAlpha,
// faded out again when the question or panel closes.
inline constexpr engine::Color kOverlayTint{6 / 255.0f, 23 / 255.0f, 6 / 255.0f, 0};
inline constexpr float kTintAlpha = 200 / 255.0f;

// Puts the tint on `sprite` at alpha 0, shows it and fades it in over `seconds`.
inline void FadeInTint(engine::Sprite& sprite, float seconds) {
    sprite.color = kOverlayTint;
    sprite.gameObject()->SetActive(true);
    engine::DOFade(sprite, kTintAlpha, seconds);
}
