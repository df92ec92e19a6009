#include <gtest/gtest.h>

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/ClickDispatcher.h"
#include "engine/ClickTarget.h"
#include "engine/SceneHarness.h"
#include "support/SceneTest.h"

namespace {

using engine::GameObject;
using engine::SceneHarness;
using engine::Vector2;
using engine::Vector3;

// The smallest control: counts its clicks.
class CountingButton : public engine::Cloneable<CountingButton>, public engine::ClickTarget {
  public:
    bool isInteractable = true;
    int clicks = 0;
    bool interactable() const override { return isInteractable; }
    void OnClick() override { ++clicks; }
};

constexpr int kUiLayer = 5;

// A game camera (depth 0) and a UI camera (depth 1) that draws only the UI layer, both looking
// at the origin; one unit is 72 pixels on the 1280 x 720 screen.
class ClickDispatcherTest : public scenetest::SceneTest {
  protected:
    void SetUp() override {
        harness.RegisterScene(0, [this](engine::World& w) {
            w.CreateGameObject("Events")->AddComponent<engine::ClickDispatcher>();
            auto* gameCamera = w.CreateGameObject("GameCamera")->AddComponent<engine::Camera>();
            gameCamera->transform()->SetLocalPosition({0, 0, -10});
            gameCamera->cullingMask = ~(1 << kUiLayer);
            auto* uiCamera = w.CreateGameObject("UICamera")->AddComponent<engine::Camera>();
            uiCamera->transform()->SetLocalPosition({100, 0, -10});
            uiCamera->depth = 1;
            uiCamera->cullingMask = 1 << kUiLayer;
            play = Button(w, "Play", {100, 0, 0}, kUiLayer);
            tile = Button(w, "Tile", {-3, 0, 0}, 0);
        });
        harness.LoadScene(0);
        harness.Step();
    }

    CountingButton* Button(engine::World& w, const char* name, Vector3 at, int layer) {
        GameObject* object = w.CreateGameObject(name);
        object->SetLayer(layer);
        object->transform()->SetLocalPosition(at);
        object->AddComponent<engine::BoxCollider>()->size = {2, 1, 0.1f};
        return object->AddComponent<CountingButton>();
    }

    // The screen point over a world point as the camera at `path` sees it.
    Vector2 Through(const char* path, Vector3 world) {
        return harness.Get<engine::Camera>(path)->WorldToScreenPoint(world).xy();
    }

    CountingButton* play = nullptr;
    CountingButton* tile = nullptr;
};

TEST_F(ClickDispatcherTest, PressAndReleaseOnTheSameControlClicksIt) {
    harness.TapScreen(Through("UICamera", {100.9f, 0.4f, 0}));
    EXPECT_EQ(play->clicks, 1);
    harness.TapScreen(Through("GameCamera", {-3, 0, 0}));
    EXPECT_EQ(tile->clicks, 1);
    EXPECT_EQ(play->clicks, 1);
    EXPECT_TRUE(harness.Tap("Play"));  // through the camera that draws it
    EXPECT_EQ(play->clicks, 2);

    // Press on it and let go beside it, or the other way round: no click.
    const Vector2 on = Through("UICamera", {100, 0, 0});
    const Vector2 off = Through("UICamera", {103, 0, 0});
    harness.Deliver(harness.PointerDown(on));
    harness.Deliver(harness.PointerUp(off));
    harness.Deliver(harness.PointerDown(off));
    harness.Deliver(harness.PointerUp(on));
    EXPECT_EQ(play->clicks, 2);
    // A click inside one frame still counts.
    harness.Deliver({harness.PointerDown(on), harness.PointerUp(on)});
    EXPECT_EQ(play->clicks, 3);
}

TEST_F(ClickDispatcherTest, SwitchedOffControlsTakeNoClicks) {
    play->isInteractable = false;
    EXPECT_TRUE(harness.Tap("Play"));
    EXPECT_EQ(play->clicks, 0);
    play->isInteractable = true;

    play->SetEnabled(false);
    EXPECT_TRUE(harness.Tap("Play"));
    EXPECT_EQ(play->clicks, 0);
    play->SetEnabled(true);

    // Turned off between press and release.
    const Vector2 on = Through("UICamera", {100, 0, 0});
    harness.Deliver(harness.PointerDown(on));
    play->isInteractable = false;
    harness.Deliver(harness.PointerUp(on));
    EXPECT_EQ(play->clicks, 0);
    play->isInteractable = true;

    // Focus lost while pressed: the press is dropped, no click follows.
    harness.Deliver(harness.PointerDown(on));
    harness.LoseFocus();
    harness.GainFocus();
    harness.Deliver(harness.PointerUp(on));
    EXPECT_EQ(play->clicks, 0);

    play->gameObject()->SetActive(false);
    harness.TapScreen(on);
    EXPECT_EQ(play->clicks, 0);
}

TEST_F(ClickDispatcherTest, TopmostColliderShieldsWhatLiesBehind) {
    engine::World& w = harness.world();
    // A panel in front of the tile, on the same camera: the tile gets nothing.
    GameObject* panel = w.CreateGameObject("Panel");
    panel->transform()->SetLocalPosition({-3, 0, -1});
    panel->AddComponent<engine::BoxCollider>()->size = {10, 10, 0.1f};
    harness.TapScreen(Through("GameCamera", {-3, 0, 0}));
    EXPECT_EQ(tile->clicks, 0);
    panel->SetActive(false);
    harness.TapScreen(Through("GameCamera", {-3, 0, 0}));
    EXPECT_EQ(tile->clicks, 1);

    // A full-screen blocker on the UI camera shields the game camera's tile as well.
    GameObject* overlay = w.CreateGameObject("Overlay");
    overlay->SetLayer(kUiLayer);
    overlay->transform()->SetLocalPosition({100, 0, -5});
    overlay->AddComponent<engine::BoxCollider>()->size = {40, 20, 0.1f};
    harness.TapScreen(Through("GameCamera", {-3, 0, 0}));
    EXPECT_EQ(tile->clicks, 1);
    EXPECT_EQ(engine::ClickDispatcher::TargetAt(w, Through("UICamera", {100, 0, 0})), nullptr);

    // Of two controls under the point, the nearer one takes it.
    overlay->SetActive(false);
    CountingButton* front = Button(w, "Front", {100, 0, -2}, kUiLayer);
    harness.Tap("Play");
    EXPECT_EQ(front->clicks, 1);
    EXPECT_EQ(play->clicks, 0);
}

}  // namespace
