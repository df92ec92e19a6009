/*
 * Decides how much of a kept picture can serve the next frame, and narrows drawing to the parts
 * that changed. Both planners rely on SmallChangeFromLast to tell whether the list's changes apply
 * to the picture shown last and are small enough. Nothing is remembered here: the caller passes in
 * what was shown and whether its target is ready.
 */
#include "engine/BaseLayerPlan.h"

#include <algorithm>

namespace engine {

namespace {

// Whether the list follows the one shown last and says where it differs, within the share of
// the frame that is worth drawing in parts.
bool SmallChangeFromLast(const RenderList& list, const BaseLayerState& state, PixelSize size,
                         const std::optional<std::vector<PixelRect>>& changed,
                         std::uint64_t since) {
    const bool shown = state.lastShown && state.last != nullptr;
    // The recorded changes must reach back to the list shown last. For list 8 with changes since
    // 6, a last list of 6 or 7 qualifies; 5 would miss changes. Serial 0 never qualifies.
    const bool follows = shown && list.Serial() != 0 && since <= state.last->Serial() &&
                         state.last->Serial() < list.Serial();
    if (!follows || !changed) return false;
    double area = 0;
    for (const PixelRect& r : *changed)
        area += static_cast<double>(r.width) * r.height;
    return area <= kBaseRedrawShare * static_cast<double>(size.width) * size.height;
}

}  // namespace

BaseLayerAction PlanBaseLayer(const RenderList& list, const BaseLayerState& state, PixelSize size) {
    const std::size_t count = list.BaseCommandCount();
    const auto& commands = list.Commands();
    const bool blurInBase =
        std::any_of(commands.begin(), commands.begin() + static_cast<std::ptrdiff_t>(count),
                    [](const DrawCommand& c) { return c.kind == DrawCommandKind::Blur; });
    if (count == 0 || blurInBase || size.width <= 0 || size.height <= 0) {
        return BaseLayerAction::None;
    }
    const bool shown = state.lastShown && state.last != nullptr;
    // Unlike the check below, this one does not require consecutive serials. If the target is not
    // ready, this repeat of the base is what fills it.
    if (shown && list.SameBaseLayer(*state.last)) {
        return state.ready ? BaseLayerAction::Keep : BaseLayerAction::Whole;
    }
    // Passing Serial() - 1 admits only the list just before: list 8 needs 7 as the last one shown.
    if (!SmallChangeFromLast(list, state, size, list.BaseChanged(), list.Serial() - 1)) {
        return BaseLayerAction::None;
    }
    return state.ready ? BaseLayerAction::Parts : BaseLayerAction::Whole;
}

KeptFrameAction PlanKeptFrame(const RenderList& list, const BaseLayerState& state, PixelSize size) {
    // Here the list itself says how far back its changes reach, so the last shown list may lie
    // further back than for the base layer.
    if (list.HasBlur() || size.width <= 0 || size.height <= 0 ||
        !SmallChangeFromLast(list, state, size, list.FrameChanged(), list.FrameChangeSince())) {
        return KeptFrameAction::Direct;
    }
    return state.ready ? KeptFrameAction::Parts : KeptFrameAction::Whole;
}

bool BaseLayerUses(const RenderList& list, TextureHandle texture) {
    const auto& commands = list.Commands();
    // The cap keeps the end iterator below within the commands.
    const std::size_t count = std::min(list.BaseCommandCount(), commands.size());
    return std::any_of(commands.begin(), commands.begin() + static_cast<std::ptrdiff_t>(count),
                       [texture](const DrawCommand& c) { return c.texture == texture; });
}

PixelRect ClipWithin(const std::optional<PixelRect>& clip, const PixelRect& part) {
    if (!clip) return part;
    const int x0 = std::max(clip->x, part.x), y0 = std::max(clip->y, part.y);
    const int x1 = std::min(clip->x + clip->width, part.x + part.width);
    const int y1 = std::min(clip->y + clip->height, part.y + part.height);
    // Clip x 0 to 100 with part x 80 to 140 leaves x 80, width 20. For a part starting at 120 the
    // difference is -20, which becomes width 0.
    return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Compares bounding boxes only, so a triangle that passes may still miss the part, and the clip is
// needed as well. The indices written out still refer to the list's whole vertex array.
void TrianglesReaching(const RenderList& list, const DrawCommand& cmd, const PixelRect& part,
                       std::vector<std::uint32_t>& out) {
    out.clear();
    const Vertex* v = list.Vertices().data();
    const std::uint32_t* indices = list.Indices().data() + cmd.firstIndex;
    const float x0 = static_cast<float>(part.x), y0 = static_cast<float>(part.y);
    const float x1 = x0 + static_cast<float>(part.width);
    const float y1 = y0 + static_cast<float>(part.height);
    for (std::uint32_t i = 0; i + 3 <= cmd.indexCount; i += 3) {
        const Vector2& a = v[indices[i]].position;
        const Vector2& b = v[indices[i + 1]].position;
        const Vector2& c = v[indices[i + 2]].position;
        // Strict comparisons keep a triangle that only touches the part's edge.
        if (std::max({a.x, b.x, c.x}) < x0 || std::min({a.x, b.x, c.x}) > x1 ||
            std::max({a.y, b.y, c.y}) < y0 || std::min({a.y, b.y, c.y}) > y1) {
            continue;
        }
        out.insert(out.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
}

}  // namespace engine
