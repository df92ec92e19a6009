/*
 * Checks an orthographic camera's mappings between world, screen and viewport, then the features
 * built on them: aspect, projection, picking rays, drawing order and layer masks. Expected pixels
 * follow from the screen size, the camera's rectangle and its orthographic size.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Physics.h"

namespace {

using engine::Camera;
using engine::Vector2;
using engine::Vector3;
using enginetest::Near3;

class CameraTest : public ::testing::Test {
  protected:
    // The size is half the visible height in world units, so the default 5 shows y from -5 to 5
    // around the camera.
    Camera* MakeCamera(const char* name, Vector3 position, float size = 5) {
        engine::GameObject* object = world.CreateGameObject(name);
        object->transform()->SetLocalPosition(position);
        Camera* camera = object->AddComponent<Camera>();
        camera->orthographicSize = size;
        return camera;
    }
    engine::World world;  // screen 1280 x 720
};

TEST_F(CameraTest, WorldAndScreenPointsWithBottomLeftOrigin) {
    Camera* camera = MakeCamera("Main", {0, 0, -10});
    EXPECT_FLOAT_EQ(camera->aspect(), 1280.0f / 720.0f);
    // About 8.89 units: the half height of 5 times the aspect.
    const float halfWidth = 5 * 1280.0f / 720.0f;
    // The z of a screen point is the distance in front of the camera: 0 - (-10) = 10.
    EXPECT_THAT(camera->WorldToScreenPoint({0, 0, 0}), Near3(Vector3(640, 360, 10), 1e-3f));
    EXPECT_THAT(camera->WorldToScreenPoint({halfWidth, 5, 2}),
                Near3(Vector3(1280, 720, 12), 1e-3f));
    EXPECT_THAT(camera->WorldToScreenPoint({-halfWidth, -5, 0}), Near3(Vector3(0, 0, 10), 1e-3f));
    // The z of 10 chooses the plane that far ahead of the camera, which is world z 0; x and y
    // alone would not fix a point.
    EXPECT_THAT(camera->ScreenToWorldPoint({0, 720, 10}), Near3(Vector3(-halfWidth, 5, 0), 1e-4f));
    EXPECT_THAT(camera->WorldToViewportPoint({0, 5, 0}), Near3(Vector3(0.5f, 1, 10), 1e-5f));
}

TEST_F(CameraTest, RoundTripUnderMovedTurnedCameraAndViewportRect) {
    Camera* camera = MakeCamera("Side", {3, -2, -10}, 3.5f);
    camera->transform()->SetLocalEulerAngles({0, 0, 30});
    camera->rect = {0.5f, 0.25f, 0.5f, 0.5f};  // right half, middle band: 640 x 360 pixels
    EXPECT_FLOAT_EQ(camera->aspect(), 640.0f / 360.0f);
    // The last point is just 1 unit in front of the camera, the others 10 or more.
    const Vector3 points[] = {{0, 0, 0}, {3, -2, 5}, {-4.2f, 7.5f, 0.25f}, {10, 10, -9}};
    for (const Vector3& p : points) {
        const Vector3 screen = camera->WorldToScreenPoint(p);
        EXPECT_THAT(camera->ScreenToWorldPoint(screen), Near3(p, 1e-3f));
    }
    // The camera's centre lands in the middle of its rectangle, whatever its turn.
    EXPECT_THAT(camera->WorldToScreenPoint({3, -2, 0}), Near3(Vector3(960, 360, 10), 1e-3f));
    EXPECT_TRUE(camera->ContainsScreenPoint({960, 360}));
    // x 100 is on the screen but left of the rectangle, which starts at 640.
    EXPECT_FALSE(camera->ContainsScreenPoint({100, 360}));
}

TEST_F(CameraTest, AspectFollowsTheScreenUntilFixed) {
    Camera* camera = MakeCamera("Main", {0, 0, -10});
    world.screen().SetResolution(1000, 500, true);
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    EXPECT_EQ(camera->pixelWidth(), 1000);
    camera->SetAspect(1.5f);
    // A square screen would give 1; the fixed 1.5 must win until ResetAspect.
    world.screen().SetResolution(800, 800, true);
    EXPECT_FLOAT_EQ(camera->aspect(), 1.5f);
    camera->ResetAspect();
    EXPECT_FLOAT_EQ(camera->aspect(), 1.0f);
    camera->ResetProjectionMatrix();
    EXPECT_EQ(camera->projectionResets(), 1);
    // The projection maps the view's edges to -1 and 1.
    const engine::Matrix4x4 p = camera->projectionMatrix() * camera->worldToCameraMatrix();
    // With aspect 1 and size 5 the point (5, 5) is the view's upper right corner. Its distance of
    // 10 is scaled between the near plane at 0.3 and the far plane at 1000: 9.7 / 999.7.
    EXPECT_THAT(p.MultiplyPoint({5, 5, 0}), Near3(Vector3(1, 1, (10 - 0.3f) / 999.7f), 1e-5f));
}

TEST_F(CameraTest, RayThroughAPixelHitsTheBoxDrawnThere) {
    Camera* camera = MakeCamera("Main", {0, 0, -10});
    engine::GameObject* tile = world.CreateGameObject("Tile");
    tile->transform()->SetLocalPosition({4, -2, 0});
    // Covers x 3.75 to 4.25 and y -2.25 to -1.75, so the point aimed at next, (4.2, -2.2), lies
    // just inside a corner.
    tile->AddComponent<engine::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};

    const Vector3 screen = camera->WorldToScreenPoint({4.2f, -2.2f, 0});
    const engine::Ray ray = camera->ScreenPointToRay(Vector2(screen.x, screen.y));
    // The ray starts on the near plane, 0.3 in front of the camera: -10 + 0.3 = -9.7.
    EXPECT_THAT(ray.origin, Near3(Vector3(4.2f, -2.2f, -9.7f), 1e-4f));
    EXPECT_THAT(ray.direction, Near3(Vector3(0, 0, 1), 1e-6f));
    const auto hit = engine::Physics::Raycast(ray);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject(), tile);
    // 0.05 beyond the box's right edge, so the ray must miss.
    const Vector3 off = camera->WorldToScreenPoint({4.3f, -2, 0});
    EXPECT_FALSE(engine::Physics::Raycast(camera->ScreenPointToRay(Vector2(off.x, off.y))));
}

TEST_F(CameraTest, CamerasInDrawingOrderAndWhatTheyDraw) {
    Camera* ui = MakeCamera("UI", {0, 0, -10});
    ui->depth = 2;
    ui->cullingMask = 1 << 5;
    Camera* game = MakeCamera("Game", {0, 0, -10});
    Camera* off = MakeCamera("Off", {0, 0, -10});
    off->SetEnabled(false);
    // Sorted by depth, not by creation: ui was made first but has depth 2. The disabled camera is
    // left out.
    EXPECT_EQ(Camera::AllCameras(world), (std::vector<Camera*>{game, ui}));

    engine::GameObject* label = world.CreateGameObject("Label");
    label->SetLayer(5);
    EXPECT_TRUE(ui->Draws(*label));
    EXPECT_TRUE(game->Draws(*label));  // the default mask draws everything
    // Clears the bit of layer 5 alone; the other layers stay visible to this camera.
    game->cullingMask &= ~(1 << 5);
    EXPECT_FALSE(game->Draws(*label));
}

}  // namespace
