#include "engine/BaseLayerPlan.h"

#include <algorithm>

namespace engine {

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
    if (shown && list.SameBaseLayer(*state.last)) {
        return state.ready ? BaseLayerAction::Keep : BaseLayerAction::Whole;
    }
    const std::optional<std::vector<PixelRect>>& changed = list.BaseChanged();
    const bool follows = shown && list.Serial() != 0 && list.Serial() == state.last->Serial() + 1;
    if (!follows || !changed) return BaseLayerAction::None;
    double area = 0;
    for (const PixelRect& r : *changed)
        area += static_cast<double>(r.width) * r.height;
    if (area > kBaseRedrawShare * static_cast<double>(size.width) * size.height) {
        return BaseLayerAction::None;
    }
    return state.ready ? BaseLayerAction::Parts : BaseLayerAction::Whole;
}

}  // namespace engine
