/*
 * Cuts a rectangle and a sprite frame into matching three-by-three grids and pushes each visible
 * cell as one textured rectangle. Position cuts come from the border arguments and texture cuts
 * from the frame's own borders, so the two can differ in scale. Cells are laid out in local space,
 * and one combined matrix takes them to pixels.
 */
#include "engine/NineSlice.h"

#include <algorithm>

#include "engine/RenderContext.h"
#include "engine/SpriteCollection.h"

namespace engine {

void DrawNineSlice(RenderContext& context, const SpriteFrame& frame, const Matrix4x4& localToWorld,
                   Rect local, float borderLeft, float borderBottom, float borderRight,
                   float borderTop, Color32 color, float fill, bool centre) {
    if (local.width <= 0 || local.height <= 0 || frame.size.x <= 0 || frame.size.y <= 0) return;
    fill = Clamp01(fill);
    if (fill <= 0) return;
    // Borders that do not fit shrink together, keeping their proportion.
    float l = std::max(0.0f, borderLeft), r = std::max(0.0f, borderRight);
    float b = std::max(0.0f, borderBottom), t = std::max(0.0f, borderTop);
    // With a width of 30 and borders of 20 and 40, k is 0.5: they become 10 and 20, and the empty
    // middle column is skipped below.
    if (l + r > local.width) {
        const float k = local.width / (l + r);
        l *= k;
        r *= k;
    }
    if (b + t > local.height) {
        const float k = local.height / (b + t);
        b *= k;
        t *= k;
    }
    const float xs[4] = {local.x, local.x + l, local.x + local.width - r, local.x + local.width};
    const float ys[4] = {local.y, local.y + b, local.y + local.height - t, local.y + local.height};
    const float us[4] = {0, frame.borderLeft / frame.size.x, 1 - frame.borderRight / frame.size.x,
                         1};
    const float vs[4] = {0, frame.borderBottom / frame.size.y, 1 - frame.borderTop / frame.size.y,
                         1};
    const float clipX = local.x + local.width * fill;
    const Matrix4x4 toPixels = context.view().worldToPixels * localToWorld;
    for (int row = 0; row < 3; ++row) {
        if (ys[row + 1] - ys[row] <= 0) continue;
        for (int col = 0; col < 3; ++col) {
            float x0 = xs[col], x1 = xs[col + 1];
            if (x1 - x0 <= 0 || x0 >= clipX || (!centre && row == 1 && col == 1)) continue;
            float u0 = us[col], u1 = us[col + 1];
            if (x1 > clipX) {
                // The texture is cut in step with the position, so a partial fill crops instead of
                // squeezing. A piece from 10 to 90 clipped at 50 keeps half its u range. This
                // needs the old x1, so x1 changes last.
                u1 = u0 + (u1 - u0) * (clipX - x0) / (x1 - x0);
                x1 = clipX;
            }
            context.PushFrameRectMapped(frame, toPixels,
                                        {x0, ys[row], x1 - x0, ys[row + 1] - ys[row]},
                                        {u0, vs[row], u1 - u0, vs[row + 1] - vs[row]}, color);
        }
    }
}

}  // namespace engine
