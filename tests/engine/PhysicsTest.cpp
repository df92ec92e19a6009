#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/BoxCollider.h"
#include "engine/Physics.h"

namespace {

using engine::BoxCollider;
using engine::Physics;
using engine::Quaternion;
using engine::Ray;
using engine::Vector3;
using enginetest::Near3;

constexpr float kEps = 1e-4f;

class PhysicsTest : public ::testing::Test {
  protected:
    BoxCollider* Box(const char* name, Vector3 position, Vector3 scale = Vector3::one(),
                     Vector3 euler = {}, engine::Transform* parent = nullptr) {
        engine::GameObject* object = world.CreateGameObject(name, parent);
        object->transform()->SetLocalPosition(position);
        object->transform()->SetLocalScale(scale);
        object->transform()->SetLocalEulerAngles(euler);
        return object->AddComponent<BoxCollider>();
    }
    // A ray straight into the screen (+z) through (x, y).
    static Ray Into(float x, float y) { return Ray({x, y, -10}, {0, 0, 1}); }

    engine::World world;
};

// A box stretched to 2 x 1 x 3 and turned 45 degrees about z: points are tested in the box's
// own frame, so a cast against the world-aligned hull of the box would fail the corner cases.
TEST_F(PhysicsTest, TurnedAndStretchedBoxIsHitExactly) {
    Box("Box", {0, 0, 0}, {2, 1, 3}, {0, 0, 45});
    const Quaternion turn = Quaternion::Euler(0, 0, 45);
    struct Case {
        Vector3 local;  // a point in the stretched, unturned box's frame (z ignored)
        bool hit;
    };
    const Case cases[] = {
        {{0.95f, 0, 0}, true},  {{1.05f, 0, 0}, false},    {{0, 0.45f, 0}, true},
        {{0, 0.55f, 0}, false}, {{-0.9f, -0.4f, 0}, true}, {{-0.9f, 0.6f, 0}, false},
    };
    for (const Case& c : cases) {
        const Vector3 world = turn * c.local;
        const auto hit = Physics::Raycast(Into(world.x, world.y));
        EXPECT_EQ(hit.has_value(), c.hit) << c.local.x << "," << c.local.y;
        if (hit) {
            EXPECT_NEAR(hit->distance, 8.5f, kEps);  // the front face is at z = -1.5
            EXPECT_THAT(hit->point, Near3(Vector3(world.x, world.y, -1.5f), kEps));
        }
    }
    // Inside the world-aligned hull of the turned box, outside the box itself.
    EXPECT_FALSE(Physics::Raycast(Into(0.9f, 0.9f)).has_value());

    // A box tilted away from the viewer is entered through its slanted face.
    Box("Tilted", {10, 0, 0}, {1, 1, 1}, {0, 45, 0});
    const auto tilted = Physics::Raycast(Into(10, 0));
    ASSERT_TRUE(tilted.has_value());
    EXPECT_NEAR(tilted->distance, 10 - std::sqrt(0.5f), kEps);
    const auto beside = Physics::Raycast(Into(10.6f, 0));
    ASSERT_TRUE(beside.has_value());  // the turned corner reaches out to x = 10.707
    EXPECT_NEAR(beside->point.z, -std::sqrt(0.5f) + 0.6f, kEps);
}

TEST_F(PhysicsTest, CentreSizeAndParentScaleShapeTheBox) {
    engine::GameObject* parent = world.CreateGameObject("Board");
    parent->transform()->SetLocalPosition({0, 0, 5});
    parent->transform()->SetLocalScale({2, 2, 1});
    BoxCollider* tile = Box("Tile", {1, 0, 0}, {1, 1, 1}, {}, parent->transform());
    tile->center = {0.5f, 0, 0};
    tile->size = {1, 2, 0.5f};
    // World box: x from 2 to 4, y from -2 to 2, z from 4.75 to 5.25.
    EXPECT_TRUE(Physics::Raycast(Into(3.9f, 1.9f)).has_value());
    EXPECT_FALSE(Physics::Raycast(Into(1.9f, 0)).has_value());
    EXPECT_FALSE(Physics::Raycast(Into(3, 2.1f)).has_value());
    EXPECT_NEAR(Physics::Raycast(Into(3, 0))->distance, 14.75f, kEps);

    const engine::Bounds bounds = tile->bounds();
    EXPECT_THAT(bounds.center, Near3(Vector3(3, 0, 5), kEps));
    EXPECT_THAT(bounds.size, Near3(Vector3(2, 4, 0.5f), kEps));

    parent->transform()->SetLocalScale({0, 2, 1});  // a box squashed to nothing is never hit
    EXPECT_FALSE(Physics::Raycast(Into(2, 0)).has_value());
}

TEST_F(PhysicsTest, NearestHitFirstAndEveryHitSorted) {
    Box("Far", {0, 0, 5});
    Box("Near", {0, 0, -3});
    Box("Middle", {0, 0, 0});
    Box("Aside", {3, 0, 0});

    const auto nearest = Physics::Raycast(Into(0, 0));
    ASSERT_TRUE(nearest.has_value());
    EXPECT_EQ(nearest->gameObject()->name(), "Near");
    EXPECT_NEAR(nearest->distance, 6.5f, kEps);

    const auto all = Physics::RaycastAll(Into(0, 0));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].gameObject()->name(), "Near");
    EXPECT_EQ(all[1].gameObject()->name(), "Middle");
    EXPECT_EQ(all[2].gameObject()->name(), "Far");
    EXPECT_NEAR(all[2].distance, 14.5f, kEps);

    // The length limit counts to where the ray enters a box.
    EXPECT_EQ(Physics::RaycastAll(Into(0, 0), 9.5f).size(), 2u);
    EXPECT_EQ(Physics::Raycast(Into(0, 0), 6.4f), std::nullopt);

    // A ray that starts inside a box passes through it to the next.
    const auto fromInside = Physics::Raycast(Ray({0, 0, -3}, {0, 0, 1}));
    ASSERT_TRUE(fromInside.has_value());
    EXPECT_EQ(fromInside->gameObject()->name(), "Middle");
}

TEST_F(PhysicsTest, OnlyEnabledCollidersOnActiveObjectsInTheMaskAreHit) {
    BoxCollider* front = Box("Front", {0, 0, -2});
    BoxCollider* back = Box("Back", {0, 0, 2});
    auto nearestName = [] {
        const auto hit = Physics::Raycast(Into(0, 0));
        return hit ? hit->gameObject()->name() : std::string("nothing");
    };
    EXPECT_EQ(nearestName(), "Front");

    front->SetEnabled(false);
    EXPECT_EQ(nearestName(), "Back");
    front->SetEnabled(true);

    engine::GameObject* holder = world.CreateGameObject("Holder");
    front->transform()->SetParent(holder->transform());
    holder->SetActive(false);  // an inactive parent hides the child's collider too
    EXPECT_EQ(nearestName(), "Back");
    holder->SetActive(true);
    EXPECT_EQ(nearestName(), "Front");

    front->gameObject()->SetLayer(Physics::kIgnoreRaycastLayer);
    EXPECT_EQ(nearestName(), "Back");
    EXPECT_EQ(
        Physics::Raycast(Into(0, 0), Physics::kInfinity, Physics::kAllLayers)->gameObject()->name(),
        "Front");
    back->gameObject()->SetLayer(5);
    EXPECT_EQ(Physics::Raycast(Into(0, 0), Physics::kInfinity, 1 << 5)->gameObject()->name(),
              "Back");
    EXPECT_EQ(Physics::Raycast(Into(0, 0), Physics::kInfinity, 1 << 6), std::nullopt);

    // Destroyed: not hit from the call on, gone from the list at the end of the frame.
    front->gameObject()->SetLayer(0);
    EXPECT_EQ(world.physics().colliderCount(), 2);
    world.Destroy(front->gameObject());
    EXPECT_EQ(nearestName(), "Back");
    world.Step(1.0f / 60);
    EXPECT_EQ(world.physics().colliderCount(), 1);

    // A collider made on an inactive object joins when the object first becomes active.
    engine::GameObject* later = world.CreateGameObject("Later");
    later->SetActive(false);
    later->transform()->SetLocalPosition({0, 0, -5});
    later->AddComponent<BoxCollider>();
    back->gameObject()->SetLayer(Physics::kIgnoreRaycastLayer);
    EXPECT_EQ(nearestName(), "nothing");
    later->SetActive(true);
    EXPECT_EQ(nearestName(), "Later");
}

TEST_F(PhysicsTest, ClonedCollidersAreHitWhereTheCloneIs) {
    BoxCollider* original = Box("Tile", {0, 0, 0});
    original->size = {2, 2, 1};
    engine::GameObject* copy = world.Instantiate(*original->gameObject());
    copy->transform()->SetPosition({10, 0, -1});
    const auto hit = Physics::Raycast(Into(10.9f, 0));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject(), copy);
    EXPECT_NEAR(hit->distance, 8.5f, kEps);
    EXPECT_EQ(world.physics().colliderCount(), 2);
}

}  // namespace
