/*
 * Checks how transforms combine local position, rotation and scale along the parent chain, and how
 * reparenting and sibling moves change the hierarchy. Objects are created through the engine's
 * world, and vectors are compared within a small tolerance because rotations introduce rounding.
 */
#include <gtest/gtest.h>

#include "platform/app/Engine.h"
#include "platform/scene/Transform.h"

using namespace platform;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
protected:
    Engine engine;
    World& world = engine.GetWorld();
};

TEST_F(TransformTest, WorldValuesFollowTheParentChain) {
    Transform* parent = world.CreateGameObject("p")->transform();
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalRotation(Quaternion::FromZAngle(90));
    parent->SetLocalScale({2, 2, 1});
    Transform* child = world.CreateGameObject("c", parent)->transform();
    child->SetLocalPosition({1, 0, 0});
    // Scaling (1, 0) by 2 gives (2, 0), turning it by 90 degrees gives (0, 2), and adding the
    // parent's position gives (10, 2).
    ExpectNear(child->Position(), {10, 2, 0});
    ExpectNear(child->Right(), {0, 1, 0});
    ExpectNear(child->Up(), {-1, 0, 0});
    ExpectNear(child->Forward(), {0, 0, 1});
    ExpectNear(child->InverseTransformPoint(child->Position()), {0, 0, 0});
    ExpectNear(parent->WorldToLocalMatrix().MultiplyPoint({10, 2, 0}), {1, 0, 0});

    child->SetPosition({10, 4, 0});
    // The inverse path: the offset (0, 4) turns back to (4, 0), and dividing by the scale 2 gives
    // (2, 0).
    ExpectNear(child->LocalPosition(), {2, 0, 0});
    EXPECT_NEAR(child->Rotation().ZAngle(), 90.0f, 1e-3f);
}

TEST_F(TransformTest, SetParentKeepsOrDropsTheWorldPosition) {
    Transform* a = world.CreateGameObject("a")->transform();
    a->SetPosition({5, 5, 0});
    a->SetRotation(Quaternion::FromZAngle(45));
    Transform* b = world.CreateGameObject("b")->transform();
    b->SetPosition({1, 2, 0});

    b->SetParent(a, true);
    ExpectNear(b->Position(), {1, 2, 0});
    EXPECT_NEAR(b->Rotation().ZAngle(), 0.0f, 1e-3f);

    b->SetParent(nullptr, true);
    b->SetLocalPosition({1, 0, 0});
    b->SetParent(a, false);
    ExpectNear(b->LocalPosition(), {1, 0, 0});
    ExpectNear(b->Position(), a->TransformPoint({1, 0, 0}));

    // A parent inside one's own hierarchy is refused.
    EXPECT_FALSE(a->SetParent(b));
    EXPECT_EQ(a->Parent(), nullptr);
}

TEST_F(TransformTest, SiblingOrder) {
    Transform* root = world.CreateGameObject("root")->transform();
    Transform* x = world.CreateGameObject("x", root)->transform();
    Transform* y = world.CreateGameObject("y", root)->transform();
    Transform* z = world.CreateGameObject("z", root)->transform();
    EXPECT_EQ(y->GetSiblingIndex(), 1);
    // The order x, y, z becomes y, z, x; moving z to index 0 below then gives z, y, x.
    x->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(0), y);
    EXPECT_EQ(root->GetChild(2), x);
    z->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), z);
    EXPECT_EQ(root->Find("y"), y);
    EXPECT_EQ(root->ChildCount(), 3);
}

} // namespace
