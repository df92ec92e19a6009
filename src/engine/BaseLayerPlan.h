#pragma once

#include <cstdint>
#include <optional>
#include <vector>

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

// What a device that keeps the whole last frame's pixels in a target does with the next list:
// draw it straight to the window and keep nothing, draw all of it into the target, or draw
// only the parts that changed into the target; from the target it shows only those parts.
enum class KeptFrameAction : std::uint8_t { Direct, Whole, Parts };

// A frame goes through the kept picture when it directly follows the one shown last and
// differs from it only in parts that cover at most kBaseRedrawShare of the frame (a clock
// ticking over a still board); whole the first time, when nothing is kept yet. Anything else,
// a blur included, goes straight to the window.
KeptFrameAction PlanKeptFrame(const RenderList& list, const BaseLayerState& state, PixelSize size);

// Whether the base layer of `list` draws with this texture: a kept picture of it shows the
// texture's old pixels once the texture changes.
bool BaseLayerUses(const RenderList& list, TextureHandle texture);

// While `part` of a kept base is drawn again: the geometry's own clip within the part (the part
// itself for unclipped geometry; empty where they do not meet).
PixelRect ClipWithin(const std::optional<PixelRect>& clip, const PixelRect& part);

// The indices of the command's triangles that reach into `part` (`out` is cleared first): only
// those go to the driver, which spares it setting up the many that the clip would throw away.
void TrianglesReaching(const RenderList& list, const DrawCommand& cmd, const PixelRect& part,
                       std::vector<std::uint32_t>& out);

}  // namespace engine
