/*
 * Checks how transforms and quaternions turn local values into world placement and back. A child's
 * local position is scaled, rotated and then moved by its parent, so most expected values can be
 * worked out by hand. The fixture holds a world, new for each test, and the hierarchy tests take
 * their transforms from objects made in it; the quaternion tests need none. Vectors are compared
 * with a small tolerance because the results come from float arithmetic.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EngineTestSupport.h"
#include "base/PlatformLog.h"

namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using enginetest::Near3;

constexpr float kEps = 1e-4f;

bool SameRotation(Quaternion a, Quaternion b) {
    // q and -q are the same rotation.
    const float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // For unit quaternions the dot product is the cosine of half the angle between them, so its
    // absolute value is 1 when they are equal or opposite. A tolerance of 1e-4 on that cosine
    // still accepts rotations about 1.6 degrees apart.
    return std::fabs(std::fabs(d) - 1.0f) < 1e-4f;
}

class TransformTest : public ::testing::Test {
  protected:
    // A parent that is moved, rotated 90 degrees about z and scaled by 2.
    Transform* MakeParent() {
        Transform* p = world.CreateGameObject("Parent")->transform();
        p->SetLocalPosition({1, 2, 3});
        p->SetLocalEulerAngles({0, 0, 90});
        // The scale is the same on each axis, so a child turned under this parent is not skewed
        // and its world position, rotation and scale can all be kept.
        p->SetLocalScale({2, 2, 2});
        return p;
    }
    engine::World world;
};

TEST_F(TransformTest, ReparentKeepingWorldPlacementUnderRotatedScaledParent) {
    Transform* parent = MakeParent();
    Transform* child = world.CreateGameObject("Child")->transform();
    child->SetLocalPosition({5, 0, 0});
    child->SetLocalEulerAngles({0, 0, 30});

    child->SetParent(parent, true);

    EXPECT_EQ(child->parent(), parent);
    EXPECT_THAT(child->position(), Near3(Vector3(5, 0, 0), kEps));
    EXPECT_TRUE(SameRotation(child->rotation(), Quaternion::Euler(0, 0, 30)));
    EXPECT_THAT(child->lossyScale(), Near3(Vector3(1, 1, 1), kEps));
    // (5,0,0) - (1,2,3) = (4,-2,-3); undo 90 degrees about z -> (-2,-4,-3); undo scale 2.
    EXPECT_THAT(child->localPosition(), Near3(Vector3(-1, -2, -1.5f), kEps));
    EXPECT_THAT(child->localScale(), Near3(Vector3(0.5f, 0.5f, 0.5f), kEps));
    // 30 degrees in the world less the parent's 90 is -60, which reads back as 300 because Euler
    // angles are reported from 0 up to but not including 360.
    EXPECT_NEAR(child->localEulerAngles().z, 300.0f, 1e-2f);

    // Back to the root, world placement kept again.
    child->SetParent(nullptr, true);
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_THAT(child->position(), Near3(Vector3(5, 0, 0), kEps));
    EXPECT_THAT(child->localScale(), Near3(Vector3(1, 1, 1), kEps));
}

TEST_F(TransformTest, ReparentKeepingLocalValues) {
    Transform* parent = MakeParent();
    Transform* child = world.CreateGameObject("Child")->transform();
    child->SetLocalPosition({1, 0, 0});

    child->SetParent(parent, false);

    EXPECT_THAT(child->localPosition(), Near3(Vector3(1, 0, 0), kEps));
    // Scaled by 2, turned onto +y, moved by the parent's position.
    EXPECT_THAT(child->position(), Near3(Vector3(1, 4, 3), kEps));
    EXPECT_THAT(child->lossyScale(), Near3(Vector3(2, 2, 2), kEps));

    // Moving the parent moves the child (cached world matrices are refreshed).
    parent->SetLocalPosition({0, 0, 0});
    EXPECT_THAT(child->position(), Near3(Vector3(0, 2, 0), kEps));
    // The position was just read, so a world matrix cached by that read must be refreshed once
    // more. The local (1,0,0) is now only turned onto +y, giving (0,1,0).
    parent->SetLocalScale({1, 1, 1});
    EXPECT_THAT(child->position(), Near3(Vector3(0, 1, 0), kEps));
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0},    {30, 0, 0},     {0, 45, 0},    {0, 0, 90},
                             {10, 20, 30}, {80, 190, 270}, {350, 5, 180}, {-30, -60, -90}};
    for (const Vector3& e : cases) {
        const Quaternion q = Quaternion::Euler(e);
        const Vector3 back = q.eulerAngles();
        for (float v : {back.x, back.y, back.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
        // The angles may differ from the input, as -30 comes back as 330, so the rotations they
        // build are compared instead.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(back), q))
            << "euler " << e.x << "," << e.y << "," << e.z;
    }
    // Within the unambiguous range the very same angles come back.
    EXPECT_THAT(Quaternion::Euler(10, 20, 30).eulerAngles(), Near3(Vector3(10, 20, 30), 1e-3f));
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    // X 90 turns forward to -y; Y then leaves it there. The other order would give +x.
    EXPECT_THAT(Quaternion::Euler(90, 90, 0) * Vector3::forward(), Near3(Vector3(0, -1, 0), kEps));
    EXPECT_THAT(Quaternion::Euler(0, 0, 90) * Vector3::right(), Near3(Vector3(0, 1, 0), kEps));
}

TEST_F(TransformTest, OwnAxesFollowRotationAndTranslateUsesThem) {
    Transform* parent = world.CreateGameObject("Parent")->transform();
    parent->SetLocalEulerAngles({0, 0, 90});
    // The mover has no rotation of its own, so its axes show the parent's turn alone: +x becomes
    // +y and +y becomes -x.
    Transform* t = world.CreateGameObject("Mover", parent)->transform();

    EXPECT_THAT(t->right(), Near3(Vector3(0, 1, 0), kEps));
    EXPECT_THAT(t->up(), Near3(Vector3(-1, 0, 0), kEps));
    EXPECT_THAT(t->forward(), Near3(Vector3(0, 0, 1), kEps));

    t->Translate({2, 0, 0});  // along its own right axis
    EXPECT_THAT(t->position(), Near3(Vector3(0, 2, 0), kEps));
    // A world shift ignores the turn: (0,2,0) plus (2,0,0) is (2,2,0), where a shift along the own
    // axis would end at (0,4,0).
    t->Translate({2, 0, 0}, engine::Space::World);
    EXPECT_THAT(t->position(), Near3(Vector3(2, 2, 0), kEps));

    t->Rotate({0, 0, 90});
    EXPECT_THAT(t->right(), Near3(Vector3(-1, 0, 0), kEps));
}

TEST_F(TransformTest, TransformPointRoundTripsThroughSkewingHierarchy) {
    Transform* a = world.CreateGameObject("A")->transform();
    a->SetLocalPosition({3, -1, 2});
    a->SetLocalEulerAngles({20, 40, 60});
    // Uneven scale above a rotated child skews it, so the combined mapping cannot be written as
    // one position, rotation and scale. The inverse has to undo the whole chain.
    a->SetLocalScale({2, 0.5f, 3});
    Transform* b = world.CreateGameObject("B", a)->transform();
    b->SetLocalPosition({-1, 4, 0.5f});
    b->SetLocalEulerAngles({-35, 10, 75});
    b->SetLocalScale({1.5f, 1, 0.25f});

    const Vector3 points[] = {{0, 0, 0}, {1, 2, 3}, {-4, 0.5f, 7}, {100, -50, 25}};
    for (const Vector3& p : points) {
        EXPECT_THAT(b->InverseTransformPoint(b->TransformPoint(p)), Near3(p, 1e-3f));
        EXPECT_THAT(b->InverseTransformVector(b->TransformVector(p)), Near3(p, 1e-3f));
        EXPECT_THAT(b->InverseTransformDirection(b->TransformDirection(p)), Near3(p, 1e-3f));
    }
    // The world matrix is the parent's times the local one.
    const Vector3 p{1, 2, 3};
    EXPECT_THAT(b->TransformPoint(p),
                Near3(a->TransformPoint(engine::Matrix4x4::TRS(b->localPosition(),
                                                               b->localRotation(), b->localScale())
                                            .MultiplyPoint3x4(p)),
                      1e-3f));
    const engine::Matrix4x4 id = b->localToWorldMatrix() * b->worldToLocalMatrix();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(id.m[r][c], r == c ? 1.0f : 0.0f, 1e-4f);
    }
}

TEST_F(TransformTest, LossyScaleFollowsTheParentAxisTheChildLiesAlong) {
    Transform* parent = world.CreateGameObject("P")->transform();
    parent->SetLocalScale({2, 3, 4});
    Transform* child = world.CreateGameObject("C", parent)->transform();
    child->SetLocalScale({0.5f, 1, 2});
    // The axes line up here, so the scales multiply one by one: 2 * 0.5, 3 * 1 and 4 * 2.
    EXPECT_THAT(child->lossyScale(), Near3(Vector3(1, 3, 8), kEps));

    // Turned 90 degrees about z, the child's x axis lies along the parent's y axis.
    parent->SetLocalScale({2, 1, 1});
    child->SetLocalScale({1, 1, 1});
    child->SetLocalEulerAngles({0, 0, 90});
    // The child's y axis lies along the parent's x axis, so the 2 shows up in y; multiplying axis
    // by axis would give (2,1,1).
    EXPECT_THAT(child->lossyScale(), Near3(Vector3(1, 2, 1), kEps));
}

TEST_F(TransformTest, SiblingOrderAndRefusedCycles) {
    Transform* root = world.CreateGameObject("Root")->transform();
    Transform* a = world.CreateGameObject("A", root)->transform();
    Transform* b = world.CreateGameObject("B", root)->transform();
    Transform* c = world.CreateGameObject("C", root)->transform();
    // The order becomes C, A, B, and once A has moved to the end it is C, B, A.
    c->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), c);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    a->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(2), a);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    EXPECT_EQ(root->GetChild(3), nullptr);

    // The capture has to start before the refused calls, or their message would not be in it.
    engine::ScopedLogCapture log;
    root->SetParent(b);  // b lies below root
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(b->parent(), root);
    root->SetParent(root);
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_TRUE(log.Contains("lies below it"));
}

}  // namespace
