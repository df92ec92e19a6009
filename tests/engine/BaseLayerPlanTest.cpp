#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/BaseLayerPlan.h"

namespace {

using engine::BaseLayerAction;
using engine::PixelRect;
using engine::PixelSize;
using engine::Rect;
using engine::RenderList;

constexpr PixelSize kSize{100, 100};

struct Frame {
    float boardX = 0;  // where the base layer's one rectangle lies
    bool blurInBase = false;
    bool base = true;
    std::uint64_t serial = 0;
    std::optional<std::vector<PixelRect>> changed = std::nullopt;
};

RenderList Make(const Frame& f) {
    RenderList list;
    list.Reset();
    list.PushRect(Rect{f.boardX, 0, 10, 10}, {200, 100, 50, 255});
    if (f.blurInBase) list.PushBlur(2);
    if (f.base) list.EndBaseLayer();
    list.PushRect(Rect{0, 90, 100, 10}, {0, 0, 0, 255});  // a HUD over it
    list.SetBaseChange(f.serial, f.changed);
    return list;
}

TEST(BaseLayerPlanTest, KeepsRedrawsOrDropsTheBaseAsTheFramesGo) {
    const std::vector<PixelRect> small{{0, 0, 20, 20}};
    const std::vector<PixelRect> large{{0, 0, 100, 50}};
    struct Case {
        const char* what;
        Frame last;
        bool lastShown;
        bool ready;
        Frame next;
        BaseLayerAction expected;
    };
    const Case cases[] = {
        {"the first frame has nothing to compare with",
         {},
         false,
         false,
         {},
         BaseLayerAction::None},
        {"a list without a base layer", {}, true, true, {.base = false}, BaseLayerAction::None},
        {"a blur inside the base",
         {.blurInBase = true},
         true,
         false,
         {.blurInBase = true},
         BaseLayerAction::None},
        {"the same base, not kept yet: drawn once", {}, true, false, {}, BaseLayerAction::Whole},
        {"the same base, kept", {}, true, true, {}, BaseLayerAction::Keep},
        {"a small change right after the kept frame",
         {.serial = 4},
         true,
         true,
         {.boardX = 5, .serial = 5, .changed = small},
         BaseLayerAction::Parts},
        {"a small change with nothing kept: the whole base",
         {.serial = 4},
         true,
         false,
         {.boardX = 5, .serial = 5, .changed = small},
         BaseLayerAction::Whole},
        {"a change over most of the frame",
         {.serial = 4},
         true,
         true,
         {.boardX = 5, .serial = 5, .changed = large},
         BaseLayerAction::None},
        {"a frame skipped in between",
         {.serial = 4},
         true,
         true,
         {.boardX = 5, .serial = 6, .changed = small},
         BaseLayerAction::None},
        {"a change whose parts are unknown",
         {.serial = 4},
         true,
         true,
         {.boardX = 5, .serial = 5, .changed = std::nullopt},
         BaseLayerAction::None},
        {"no serials at all",
         {},
         true,
         true,
         {.boardX = 5, .changed = small},
         BaseLayerAction::None},
    };
    for (const Case& c : cases) {
        const RenderList last = Make(c.last);
        const RenderList next = Make(c.next);
        EXPECT_EQ(engine::PlanBaseLayer(next, {&last, c.lastShown, c.ready}, kSize), c.expected)
            << c.what;
    }
}

TEST(BaseLayerPlanTest, NoDrawableKeepsNothing) {
    const RenderList list = Make({});
    EXPECT_EQ(engine::PlanBaseLayer(list, {&list, true, true}, PixelSize{0, 100}),
              BaseLayerAction::None);
}

}  // namespace
