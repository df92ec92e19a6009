// The focus ring round a box: its inner circle meets the box's shorter side, its sliced picture
// reaches along the longer one, at any scale of the box and of the ring's parent.
#include <algorithm>

#include "UiTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "ui/FocusRing.h"

namespace {

using uitest::UiFixture;

constexpr float kPixels = 146, kMargin = 18, kPerUnit = 100;

class FocusRingTest : public UiFixture {
  protected:
    FocusRingTest() {
        engine::World::CreationBatch batch(*world);
        holder = world->CreateGameObject("Panel")->transform();
        button = world->CreateGameObject("Button", holder->gameObject())->transform();
        parent = world->CreateGameObject("Hud")->transform();
        engine::GameObject* ringObject = world->CreateGameObject("Ring", parent->gameObject());
        picture = ringObject->AddComponent<engine::SlicedSprite>();
        focus = ringObject->AddComponent<FocusRing>();
        focus->ring = picture;
        focus->outlinePixels = kPixels;
        focus->outlineMargin = kMargin;
        focus->pixelsPerUnit = kPerUnit;
    }
    // The free box inside the band's margin, in the world.
    engine::Vector2 Inside() const {
        const engine::Vector3 s = picture->transform()->lossyScale();
        return {(picture->dimensions.x - 2 * kMargin) / kPerUnit * s.x,
                (picture->dimensions.y - 2 * kMargin) / kPerUnit * s.y};
    }

    engine::Transform* holder = nullptr;
    engine::Transform* button = nullptr;
    engine::Transform* parent = nullptr;
    engine::SlicedSprite* picture = nullptr;
    FocusRing* focus = nullptr;
};

TEST_F(FocusRingTest, AroundABoxTheRingLeavesTheBoxFreeAndKeepsItsCurveAtTheShorterSide) {
    struct Case {
        const char* what;
        engine::Vector2 box;  // in the button's own units
        float buttonScale, holderScale, hudScale;
    };
    const Case cases[] = {
        {"a round button as drawn", {1.1f, 1.1f}, 1, 1, 1},
        {"a round button scaled down in a popping panel", {1.1f, 1.1f}, 0.75f, 0.6f, 1},
        {"under a scaled HUD", {1.1f, 1.1f}, 0.9f, 1, 2},
        {"a text switch", {4.2f, 0.5f}, 1, 1, 1},
        {"a tall box", {0.6f, 2}, 0.8f, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        button->SetLocalScale({c.buttonScale, c.buttonScale, 1});
        holder->SetLocalScale({c.holderScale, c.holderScale, 1});
        parent->SetLocalScale({c.hudScale, c.hudScale, 1});
        focus->ShowAround(button, c.box);
        const float scale = c.buttonScale * c.holderScale;
        EXPECT_NEAR(Inside().x, c.box.x * scale, 1e-4f);
        EXPECT_NEAR(Inside().y, c.box.y * scale, 1e-4f);
        // The curve is the picture's own: its shorter side is the picture, unstretched.
        EXPECT_NEAR(std::min(picture->dimensions.x, picture->dimensions.y), kPixels, 1e-3f);
    }
}

TEST_F(FocusRingTest, TheRingFollowsTheBoxAsItsPanelScalesAndAPlainShowTakesTheTargetsScale) {
    holder->SetLocalScale({0.2f, 0.2f, 1});
    focus->ShowAround(button, {1.1f, 1.1f});
    holder->SetLocalScale({1, 1, 1});
    Frames(1);
    EXPECT_NEAR(Inside().x, 1.1f, 1e-4f) << "the ring kept the size it had while popping in";
    EXPECT_VEC3_NEAR(picture->transform()->position(),
                     (button->position() - engine::Vector3{0, 0, focus->lift}), 1e-5f);
    // A plain Show, as on a tile: the picture at the target's scale, no fitting.
    button->SetLocalScale({0.5f, 0.5f, 1});
    focus->Show(button);
    EXPECT_VEC3_NEAR(picture->transform()->lossyScale(), (engine::Vector3{0.5f, 0.5f, 1}), 1e-5f);
    focus->Hide();
    EXPECT_FALSE(focus->shown());
    EXPECT_FALSE(picture->enabled());
}

}  // namespace
