#pragma once

#include "engine/Math.h"
#include "engine/RenderList.h"

namespace engine {

class RenderContext;
struct SpriteFrame;

// Draws a frame as nine pieces over `local` (a rectangle in the renderer's local plane, world
// units): corners of `border` size (local units, left/bottom/right/top), stretched edges and
// middle. Borders wider than the rectangle shrink in proportion. `fill` (0..1) keeps only the
// left part of the result, for horizontally filled images. Without `centre` the middle piece is
// left out (a frame around something, or a shadow under an opaque object).
void DrawNineSlice(RenderContext& context, const SpriteFrame& frame, const Matrix4x4& localToWorld,
                   Rect local, float borderLeft, float borderBottom, float borderRight,
                   float borderTop, Color32 color, float fill = 1, bool centre = true);

}  // namespace engine
