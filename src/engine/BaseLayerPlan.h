#pragma once

#include <cstdint>

#include "engine/RenderDevice.h"
#include "engine/RenderList.h"

namespace engine {

// What a device that keeps the base layer's pixels in a target of its own does with a frame's
// list: show the kept picture as it is, draw the whole base into the target, draw only the
// changed parts into it, or keep nothing and draw the base straight to the frame.
enum class BaseLayerAction : std::uint8_t { None, Keep, Whole, Parts };

struct BaseLayerState {
    // The list shown last; whether one was shown yet.
    const RenderList* last = nullptr;
    bool lastShown = false;
    // The target holds `last`'s base layer at the drawable's size, with the textures as they are.
    bool ready = false;
};

// A changed base layer is drawn again in part while the parts cover at most this share of the
// frame; past it, drawing the whole base straight to the frame is cheaper than the copy.
inline constexpr double kBaseRedrawShare = 0.4;

// The same base as before is kept (drawn once into the target on the second frame that has it,
// so a base that changes every frame costs no extra copy); a base that differs only in small
// parts from the frame just before is redrawn there in those parts (whole, when nothing is kept
// yet); anything else, a blur within the base included, keeps nothing.
BaseLayerAction PlanBaseLayer(const RenderList& list, const BaseLayerState& state, PixelSize size);

}  // namespace engine
