// A scene test as later scene tests are written: build the real scene, tap through the real
// camera and ray cast, step exact frame times, read the components' state.
#include <gtest/gtest.h>

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Physics.h"
#include "engine/SceneHarness.h"
#include "engine/TransformTweens.h"
#include "support/SceneTest.h"

namespace {

using engine::GameObject;
using engine::Routine;

// Picks what the player taps through the game camera, lifts it by one unit over half a second
// (easing in) and takes it away when the half second is over.
class TapController : public engine::Cloneable<TapController> {
  public:
    engine::Camera* gameCamera = nullptr;  // set by the scene
    std::vector<std::string> tapped;
    int removed = 0;

  protected:
    void Update() override {
        const engine::Input& input = world()->input();
        if (!input.GetMouseButtonDown(0)) return;
        const auto hit =
            engine::Physics::Raycast(gameCamera->ScreenPointToRay(input.mousePosition()));
        if (!hit) return;
        tapped.push_back(hit->gameObject()->name());
        hit->collider->SetEnabled(false);  // cannot be tapped twice
        engine::Transform& tile = *hit->transform();
        engine::DOLocalMoveY(tile, tile.localPosition().y + 1, 0.5f).SetEase(engine::Ease::InQuad);
        StartRoutine(RemoveLater(hit->gameObject()));
    }

  private:
    Routine RemoveLater(GameObject* tile) {
        co_await engine::wait::seconds(0.5f);
        tile->SetActive(false);
        ++removed;
    }
};

// Scene 2: a camera, two tiles stacked on the same spot (Top nearer the camera), a controller.
void BuildSampleScene(engine::World& w) {
    GameObject* cameras = w.CreateGameObject("Cameras");
    auto* camera = w.CreateGameObject("GameCamera", cameras)->AddComponent<engine::Camera>();
    camera->transform()->SetLocalPosition({0, 0, -10});
    camera->orthographicSize = 5;

    GameObject* board = w.CreateGameObject("Board");
    board->transform()->SetLocalScale({1.5f, 1.5f, 1});
    board->transform()->SetLocalEulerAngles({0, 0, 10});
    for (const auto& [name, z] : {std::pair{"Bottom", 0.0f}, std::pair{"Top", -0.5f}}) {
        GameObject* tile = w.CreateGameObject(name, board);
        tile->transform()->SetLocalPosition({2, 1, z});
        tile->AddComponent<engine::BoxCollider>()->size = {0.7f, 0.9f, 0.2f};
    }
    w.CreateGameObject("Managers")->AddComponent<TapController>()->gameCamera = camera;
}

using SampleSceneTest = scenetest::SceneTest;  // 1280 x 720

TEST_F(SampleSceneTest, TappedTileRisesEasingInThenGoesAndUncoversTheOneBelow) {
    harness.RegisterScene(2, BuildSampleScene, "Game");
    harness.LoadScene(2);
    harness.Step();
    auto* controller = harness.Get<TapController>("Managers");
    ASSERT_NE(controller, nullptr);

    engine::Transform* top = harness.Find("Board/Top")->transform();
    ASSERT_TRUE(harness.Tap("Board/Top"));  // press in one frame, release in the next
    EXPECT_EQ(controller->tapped, (std::vector<std::string>{"Top"}));

    // The press frame counts: 15 frames in, the lift is half way in time, a quarter in height.
    harness.StepFrames(13);
    EXPECT_NEAR(top->localPosition().y, 1.25f, 1e-4f);
    harness.StepFrames(15);  // 30 frames: the lift is done, the routine still waits
    EXPECT_FLOAT_EQ(top->localPosition().y, 2.0f);
    EXPECT_TRUE(top->gameObject()->activeSelf());
    harness.StepFrames(2);
    EXPECT_FALSE(harness.Find("Board/Top")->activeSelf());
    EXPECT_EQ(controller->removed, 1);

    // The same spot now reaches the tile below.
    ASSERT_TRUE(harness.Tap("Board/Bottom"));
    EXPECT_EQ(controller->tapped, (std::vector<std::string>{"Top", "Bottom"}));
    harness.StepSeconds(0.5f);
    EXPECT_EQ(controller->removed, 2);

    // Nothing left to hit there.
    ASSERT_TRUE(harness.TapWorldPoint(harness.Find("Board/Bottom")->transform()->position(),
                                      "Cameras/GameCamera"));
    EXPECT_EQ(controller->tapped.size(), 2u);
}

}  // namespace
