// Scene changes behind the overlay: input blocked while a change runs, the fade, the new scene,
// and the game camera the app object remembers.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "AppTestSupport.h"
#include "app/SceneChange.h"
#include "data/X.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/ClickTarget.h"
#include "engine/ParticleSystem.h"
#include "engine/Physics.h"
#include "engine/Sprite.h"

namespace {

using apptest::AppLaunch;
using engine::GameObject;
using engine::SceneHarness;

class CountingButton : public engine::Cloneable<CountingButton>, public engine::ClickTarget {
  public:
    int clicks = 0;
    bool interactable() const override { return true; }
    void OnClick() override { ++clicks; }
};

constexpr int kUiLayer = 5;

// A scene with a camera at `cameraZ`, a button in its view, and a UI camera beside it, drawn on
// top, that sees only the UI layer, with a button of its own.
void BuildButtonScene(engine::World& w, const char* cameraName, float cameraZ, float buttonZ) {
    GameObject* cameras = w.CreateGameObject("Cameras");
    auto* camera = w.CreateGameObject(cameraName, cameras)->AddComponent<engine::Camera>();
    camera->transform()->SetLocalPosition({0, 0, cameraZ});
    auto* ui = w.CreateGameObject("UICamera", cameras)->AddComponent<engine::Camera>();
    ui->transform()->SetLocalPosition({100, 0, cameraZ});
    ui->depth = 1;
    ui->cullingMask = 1 << kUiLayer;

    GameObject* button = w.CreateGameObject("Button");
    button->transform()->SetLocalPosition({1, 1, buttonZ});
    button->AddComponent<engine::BoxCollider>()->size = {2, 1, 0.1f};
    button->AddComponent<CountingButton>();

    GameObject* uiButton = w.CreateGameObject("UIButton");
    uiButton->SetLayer(kUiLayer);
    uiButton->transform()->SetLocalPosition({100, -2, 0});
    uiButton->AddComponent<engine::BoxCollider>()->size = {2, 1, 0.1f};
    uiButton->AddComponent<CountingButton>();
}

class SceneChangeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The menu's cameras stand where the house's 2D cameras do; the game's stand much
        // further back, with a button in front of the menu cameras' near plane.
        app.harness.RegisterScene(
            kMenuSceneIndex, [](engine::World& w) { BuildButtonScene(w, "MenuCamera", -10, 0); });
        app.harness.RegisterScene(
            kGameSceneIndex, [](engine::World& w) { BuildButtonScene(w, "GameCamera", -30, -20); });
        ASSERT_TRUE(app.RunLoadingScene());
        change = SceneChange::i;
        ASSERT_NE(change, nullptr);
        ASSERT_NE(change->sprOverlay, nullptr);
        ASSERT_NE(change->boxCollider, nullptr);
        ASSERT_NE(change->ps, nullptr);
    }

    int Clicks(const char* path) { return app.harness.Get<CountingButton>(path)->clicks; }

    // What a ray cast from the scene camera through the button's screen point hits first.
    std::string HitOverButton(const char* cameraPath) {
        const auto* camera = app.harness.Get<engine::Camera>(cameraPath);
        const auto point = app.harness.ScreenPointOf(*app.harness.Find("Button"));
        if (!camera || !point) return "(no view)";
        const auto hit =
            engine::Physics::Raycast(app.harness.world(), camera->ScreenPointToRay(*point));
        return hit ? hit->gameObject()->name() : "(nothing)";
    }

    float OverlayAlpha() const { return change->sprOverlay->color.a; }

    // Changes to `index` and steps until the change has finished.
    void ChangeAndFinish(int index) {
        change->ChangeScene(index);
        ASSERT_TRUE(app.harness.StepUntil([this] { return !change->changing(); }, 2));
        app.harness.StepSeconds(0.5f);  // the fade-out
    }

    AppLaunch app;
    SceneChange* change = nullptr;
};

TEST_F(SceneChangeTest, OverlayBlocksInputFromTheStartOfAChangeUntilTheNewSceneIsActive) {
    ASSERT_TRUE(app.harness.Tap("Button"));
    ASSERT_TRUE(app.harness.Tap("UIButton"));
    ASSERT_EQ(Clicks("Button"), 1);
    ASSERT_EQ(Clicks("UIButton"), 1);
    EXPECT_EQ(HitOverButton("Cameras/MenuCamera"), "Button");
    EXPECT_FALSE(change->boxCollider->enabled());
    EXPECT_EQ(OverlayAlpha(), 0);
    change->ps->Play();

    change->ChangeScene(kGameSceneIndex);
    const double started = app.harness.elapsed();
    EXPECT_TRUE(change->boxCollider->enabled());
    EXPECT_EQ(HitOverButton("Cameras/MenuCamera"), "Overlay");
    ASSERT_TRUE(app.harness.Tap("Button"));
    ASSERT_TRUE(app.harness.Tap("UIButton"));  // its camera does not draw the overlay's layer
    EXPECT_EQ(Clicks("Button"), 1);
    EXPECT_EQ(Clicks("UIButton"), 1);

    // Fading in: the menu stays until the overlay is opaque.
    app.harness.StepSeconds(0.4f);
    EXPECT_EQ(app.activeScene(), kMenuSceneIndex);
    EXPECT_GT(OverlayAlpha(), 0.5f);
    EXPECT_LT(OverlayAlpha(), 1);
    ASSERT_TRUE(app.harness.StepUntil([this] { return app.activeScene() == kGameSceneIndex; }, 1));
    const double switchedAfter = app.harness.elapsed() - started;
    EXPECT_GE(switchedAfter, 0.5);
    EXPECT_LE(switchedAfter, 0.6);
    EXPECT_EQ(OverlayAlpha(), 1);
    // The game camera stands far behind the menu's: the overlay moved in front of it.
    EXPECT_EQ(HitOverButton("Cameras/GameCamera"), "Overlay");

    // One frame later the new scene takes taps while the overlay fades out on its own.
    app.harness.Step();
    EXPECT_FALSE(change->changing());
    EXPECT_FALSE(change->boxCollider->enabled());
    EXPECT_FALSE(change->ps->isPlaying());
    EXPECT_EQ(HitOverButton("Cameras/GameCamera"), "Button");
    ASSERT_TRUE(app.harness.Tap("Button"));
    ASSERT_TRUE(app.harness.Tap("UIButton"));
    EXPECT_EQ(Clicks("Button"), 1);
    EXPECT_EQ(Clicks("UIButton"), 1);
    EXPECT_GT(OverlayAlpha(), 0.9f);  // the fade-out waits 0.25 s before it starts

    app.harness.StepSeconds(0.5f);
    EXPECT_EQ(OverlayAlpha(), 0);
}

TEST_F(SceneChangeTest, ChangesFromTheGameSceneAreBlockedInFrontOfItsCameraToo) {
    ChangeAndFinish(kGameSceneIndex);
    ASSERT_EQ(app.activeScene(), kGameSceneIndex);

    change->ChangeScene(kMenuSceneIndex);
    EXPECT_EQ(HitOverButton("Cameras/GameCamera"), "Overlay");
    ASSERT_TRUE(app.harness.Tap("Button"));
    EXPECT_EQ(Clicks("Button"), 0);
    ASSERT_TRUE(app.harness.StepUntil([this] { return !change->changing(); }, 2));
    EXPECT_EQ(app.activeScene(), kMenuSceneIndex);
}

TEST_F(SceneChangeTest, ARequestDuringAChangeIsIgnoredAndAnUnknownSceneChangesNothing) {
    change->ChangeScene(kGameSceneIndex);
    app.harness.StepSeconds(0.1f);
    change->ChangeScene(kMenuSceneIndex);
    EXPECT_EQ(app.log.Count(Log::Kind::Warning, "Scene change to 1 ignored: a change is running"),
              1);
    ASSERT_TRUE(app.harness.StepUntil([this] { return !change->changing(); }, 2));
    app.harness.StepSeconds(1);
    EXPECT_EQ(app.activeScene(), kGameSceneIndex);  // one switch, to the scene asked first

    app.harness.ExpectError("Scene 7 is not registered");
    change->ChangeScene(7);
    EXPECT_FALSE(change->changing());
    EXPECT_FALSE(change->boxCollider->enabled());
    EXPECT_EQ(app.log.Count(Log::Kind::Error, "Scene change to 7 failed: no such scene"), 1);
    app.harness.StepSeconds(1);
    EXPECT_EQ(app.activeScene(), kGameSceneIndex);
    ASSERT_TRUE(app.harness.Tap("Button"));
    EXPECT_EQ(Clicks("Button"), 1);
}

TEST_F(SceneChangeTest, GameCameraIsRememberedInTheGameSceneAndForgottenInTheMenu) {
    X* x = X::i;
    ASSERT_NE(x, nullptr);
    EXPECT_FALSE(x->gameCamera);

    ChangeAndFinish(kGameSceneIndex);
    engine::Camera* first = app.harness.Get<engine::Camera>("Cameras/GameCamera");
    EXPECT_EQ(x->gameCamera.get(), first);
    EXPECT_EQ(x->cameraHeight, 10);

    // A restart loads scene 2 again: the old camera went with the old scene.
    ChangeAndFinish(kGameSceneIndex);
    engine::Camera* second = app.harness.Get<engine::Camera>("Cameras/GameCamera");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(x->gameCamera.get(), second);

    ChangeAndFinish(kMenuSceneIndex);
    EXPECT_FALSE(x->gameCamera);
    EXPECT_EQ(x->gameCamera.get(), nullptr);
}

TEST(SceneChangeCameraSizeTest, CameraWidthFollowsTheScreenAspectRatio) {
    struct Case {
        int width, height;
        float cameraWidth;
    };
    const Case cases[] = {{1920, 1080, 160.0f / 9}, {1024, 768, 40.0f / 3}, {2000, 1000, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        SceneHarness::Options screen;
        screen.screenWidth = c.width;
        screen.screenHeight = c.height;
        AppLaunch app(screen);  // the registry's own placeholder game scene
        ASSERT_TRUE(app.RunLoadingScene());
        SceneChange::i->ChangeScene(kGameSceneIndex);
        ASSERT_TRUE(app.harness.StepUntil([] { return !SceneChange::i->changing(); }, 2));
        EXPECT_EQ(app.activeScene(), kGameSceneIndex);
        EXPECT_EQ(X::i->cameraHeight, 10);
        EXPECT_NEAR(X::i->cameraWidth, c.cameraWidth, 1e-4);
    }
}

}  // namespace
