/*
 * Checks two decisions about reusing pixels from the last frame: PlanBaseLayer for the base layer
 * alone and PlanKeptFrame for the whole frame. Each case builds a last and a next render list with
 * Make, adds whether the last one was shown and whether a kept picture is ready, and compares the
 * planned action. The outcome turns on equal content, on serial numbers that link the two lists,
 * and on how much of the drawable changed.
 */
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

// 10000 pixels in all: the small change used below (20 x 20) covers 4 percent of it, the large one
// (100 x 50) half.
constexpr PixelSize kSize{100, 100};

// Recipe for one render list. Two frames with different boardX have different base content; the
// HUD is the same in both.
struct Frame {
    float boardX = 0;  // where the base layer's one rectangle lies
    bool blurInBase = false;
    bool base = true;
    // 0 means the list carries no serial, so it can't be linked to an earlier one.
    std::uint64_t serial = 0;
    // nullopt means the changed places are unknown, which differs from an empty list: that one
    // says nothing changed.
    std::optional<std::vector<PixelRect>> changed = std::nullopt;
};

RenderList Make(const Frame& f) {
    RenderList list;
    list.Reset();
    list.PushRect(Rect{f.boardX, 0, 10, 10}, {200, 100, 50, 255});
    // Pushed before EndBaseLayer, so the blur belongs to the base.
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
        // Whether a picture of the base is already kept and can be reused.
        bool ready;
        Frame next;
        BaseLayerAction expected;
    };
    // Equal bases need no serials: they give Keep when a picture is ready and Whole when it must
    // first be drawn. Different bases are reused only if the serials follow directly (4, then 5)
    // and the known changes are small; 4 then 6 leaves a gap whose changes nobody recorded, so the
    // plan is None.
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

TEST(BaseLayerPlanTest,
     AFrameGoesThroughTheKeptPictureOnlyWhenItChangedInSmallPartsSinceTheShownOne) {
    using engine::KeptFrameAction;
    const std::vector<PixelRect> small{{0, 0, 20, 20}};
    const std::vector<PixelRect> large{{0, 0, 100, 50}};
    struct Case {
        const char* what;
        std::uint64_t lastSerial;
        bool lastShown;
        bool ready;
        std::uint64_t serial;
        // The changed rectangles cover everything since this serial, so the shown frame must be at
        // least this recent.
        std::uint64_t since;
        std::optional<std::vector<PixelRect>> changed;
        bool blur;
        KeptFrameAction expected;
    };
    // The shown serial must lie from since up to, but not including, the new serial. With since 3
    // and serial 7, a shown 4 qualifies and gives Parts, while 2 is too old and 7 is not older
    // than the list; both give Direct.
    const Case cases[] = {
        {"right after the kept frame", 4, true, true, 5, 4, small, false, KeptFrameAction::Parts},
        {"nothing kept yet: drawn whole into the picture", 4, true, false, 5, 4, small, false,
         KeptFrameAction::Whole},
        {"frames made but not shown in between looked the same", 4, true, true, 7, 3, small, false,
         KeptFrameAction::Parts},
        {"nothing changed at all", 4, true, true, 5, 4, std::vector<PixelRect>{}, false,
         KeptFrameAction::Parts},
        {"the shown frame is older than the change knows", 2, true, true, 7, 3, small, false,
         KeptFrameAction::Direct},
        {"the shown frame is not older than the list", 7, true, true, 7, 3, small, false,
         KeptFrameAction::Direct},
        {"nothing shown yet", 4, false, true, 5, 4, small, false, KeptFrameAction::Direct},
        {"where it changed is unknown", 4, true, true, 5, 4, std::nullopt, false,
         KeptFrameAction::Direct},
        {"a change over most of the frame", 4, true, true, 5, 4, large, false,
         KeptFrameAction::Direct},
        {"a blur reads what lies under it everywhere", 4, true, true, 5, 4, small, true,
         KeptFrameAction::Direct},
        {"no serials at all", 0, true, true, 0, 0, small, false, KeptFrameAction::Direct},
    };
    for (const Case& c : cases) {
        RenderList last = Make({.serial = c.lastSerial});
        RenderList next = Make({.boardX = 5, .serial = c.serial});
        // Comes after the base layer has ended, so this blur lies in the upper part, yet it still
        // rules out the kept picture.
        if (c.blur) next.PushBlur(1);
        next.SetFrameChange(c.since, c.changed);
        EXPECT_EQ(engine::PlanKeptFrame(next, {&last, c.lastShown, c.ready}, kSize), c.expected)
            << c.what;
    }
    const RenderList list = Make({});
    // A drawable of zero width has no pixels to keep, so the frame is drawn directly.
    EXPECT_EQ(engine::PlanKeptFrame(list, {&list, true, true}, PixelSize{0, 100}),
              KeptFrameAction::Direct);
}

TEST(BaseLayerPlanTest, NoDrawableKeepsNothing) {
    const RenderList list = Make({});
    // The list is compared with itself and a picture is ready, which at a real size would give
    // Keep; the zero width alone turns it into None.
    EXPECT_EQ(engine::PlanBaseLayer(list, {&list, true, true}, PixelSize{0, 100}),
              BaseLayerAction::None);
}

}  // namespace
