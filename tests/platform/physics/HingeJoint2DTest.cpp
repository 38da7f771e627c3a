#include <gtest/gtest.h>

#include <vector>

#include <box2d/box2d.h>

#include "PhysicsTestScene.h"
#include "platform/physics/HingeJoint2D.h"

using namespace platform;
using namespace platform::test;

namespace {

class HingeJoint2DTest : public PhysicsTestScene {
protected:
    GameObject* Ball(const std::string& name, Vector2 at) {
        GameObject* go = Object(name, at);
        AddBody(go);
        AddCircle(go, 0.2f);
        return go;
    }
    HingeJoint2D* Hinge(GameObject* go, Rigidbody2D* connected, Vector2 anchor = {}) {
        return go->AddComponent<HingeJoint2D>([&](HingeJoint2D& j) {
            j.connectedBody = connected;
            j.anchor = anchor;
        });
    }
    int NativeJoints() const { return physics->NativeWorld()->GetJointCount(); }
};

TEST_F(HingeJoint2DTest, AJointToAWorldPointKeepsTheBodyOnItsCircle) {
    GameObject* ball = Ball("ball", {2, 0});
    // Pinned 2 m to its left, where the anchor is when the joint is built.
    HingeJoint2D* hinge = Hinge(ball, nullptr, {-2, 0});
    ball->GetComponent<Rigidbody2D>()->SetVelocity({0, 6});
    Frames();
    ASSERT_TRUE(hinge->IsConnected());
    ExpectNear(hinge->connectedAnchor, {0, 0});

    float minY = 0.0f, maxY = 0.0f;
    for (int i = 0; i < 120; ++i) {
        Frames();
        const Vector2 p = ball->transform()->Position().XY();
        EXPECT_NEAR(p.Magnitude(), 2.0f, 0.02f) << "step " << i;
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    EXPECT_LT(minY, -1.5f); // it went round
    EXPECT_GT(maxY, 1.5f);
    ExpectNear(hinge->WorldAnchor(), hinge->ConnectedWorldAnchor(), 0.02f);
}

TEST_F(HingeJoint2DTest, AJointToAnotherBodyHoldsTheAnchorsTogether) {
    GameObject* a = Ball("a", {0, 0});
    GameObject* b = Ball("b", {1, 0});
    HingeJoint2D* hinge = Hinge(a, b->GetComponent<Rigidbody2D>(), {0.5f, 0});
    a->GetComponent<Rigidbody2D>()->SetVelocity({-4, 1});
    b->GetComponent<Rigidbody2D>()->SetVelocity({3, 2});
    Frames(60);
    ASSERT_TRUE(hinge->IsConnected());
    ExpectNear(hinge->connectedAnchor, {-0.5f, 0});
    ExpectNear(hinge->WorldAnchor(), hinge->ConnectedWorldAnchor(), 0.01f);
    EXPECT_NEAR(Vector2::Distance(a->transform()->Position().XY(), b->transform()->Position().XY()), 1.0f,
                0.01f);
}

TEST_F(HingeJoint2DTest, ReconnectingRebuildsTheJointWhereTheBodiesAreThen) {
    GameObject* node = Ball("node", {0, 0});
    GameObject* first = Ball("first", {1, 0});
    GameObject* car = Ball("car", {0, -3});
    HingeJoint2D* hinge = Hinge(node, first->GetComponent<Rigidbody2D>());
    Frames();
    ASSERT_TRUE(hinge->IsConnected());
    EXPECT_EQ(NativeJoints(), 1);

    hinge->SetConnectedBody(car->GetComponent<Rigidbody2D>());
    EXPECT_FALSE(hinge->IsConnected()); // rebuilt before the next step
    Frames();
    ASSERT_TRUE(hinge->IsConnected());
    EXPECT_EQ(NativeJoints(), 1);
    EXPECT_EQ(hinge->NativeJoint()->GetBodyB(), car->GetComponent<Rigidbody2D>()->NativeBody());
    car->GetComponent<Rigidbody2D>()->SetVelocity({0, -5});
    Frames(30);
    EXPECT_NEAR(Vector2::Distance(node->transform()->Position().XY(), car->transform()->Position().XY()),
                3.0f, 0.02f);
}

TEST_F(HingeJoint2DTest, ABodyThatGoesAwayTakesItsJointsAlong) {
    GameObject* a = Ball("a", {0, 0});
    GameObject* b = Ball("b", {1, 0});
    GameObject* c = Ball("c", {2, 0});
    HingeJoint2D* ab = Hinge(a, b->GetComponent<Rigidbody2D>());
    HingeJoint2D* bc = Hinge(b, c->GetComponent<Rigidbody2D>());
    Frames();
    ASSERT_TRUE(ab->IsConnected());
    ASSERT_TRUE(bc->IsConnected());

    // Switched off: both joints on b go, and come back with it.
    b->SetActive(false);
    EXPECT_FALSE(ab->IsConnected());
    EXPECT_EQ(NativeJoints(), 0);
    Frames(3);
    EXPECT_FALSE(ab->IsConnected());
    b->SetActive(true);
    Frames();
    EXPECT_TRUE(ab->IsConnected());
    EXPECT_TRUE(bc->IsConnected());

    // Destroyed: a's joint reads as not connected and stays loose.
    Ref<HingeJoint2D> gone = bc;
    world.DestroyImmediate(b);
    EXPECT_FALSE(gone);
    EXPECT_FALSE(ab->IsConnected());
    EXPECT_EQ(ab->ConnectedBody(), nullptr);
    EXPECT_EQ(NativeJoints(), 0);
    a->GetComponent<Rigidbody2D>()->SetVelocity({-3, 0});
    Frames(30);
    EXPECT_FALSE(ab->IsConnected());
    EXPECT_LT(a->transform()->Position().x, -1.0f);

    // Set to null on purpose: pinned to the world where its anchor is.
    ab->SetConnectedBody(nullptr);
    Frames();
    EXPECT_TRUE(ab->IsConnected());
    world.DestroyImmediate(a);
    EXPECT_EQ(NativeJoints(), 0);
    Frames(2);
}

TEST_F(HingeJoint2DTest, NodesPlacedAndLinkedInOneFrameAreHeldWhereTheyWerePlaced) {
    // A hook head flies off, laying nodes behind it as a rope does: each node is switched on
    // somewhere else, placed, and linked in the same frame; the newest node holds to the world.
    GameObject* head = Object("head", {0, 0});
    Rigidbody2D* headBody = AddBody(head, Rigidbody2D::BodyType::Kinematic);
    HingeJoint2D* headJoint = Hinge(head, nullptr);
    std::vector<GameObject*> nodes;
    HingeJoint2D* last = headJoint;
    for (int i = 1; i <= 5; ++i) {
        GameObject* node = Ball("node" + std::to_string(i), {50, 50}); // where the pool keeps it
        node->transform()->SetPosition({0, -0.5f * i, 0});
        last->SetConnectedBody(node->GetComponent<Rigidbody2D>());
        last = Hinge(node, nullptr);
        nodes.push_back(node);
        Frames();
    }
    Frames(30);
    ExpectNear(headBody->Position(), {0, 0});
    for (size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectNear(nodes[i]->transform()->Position().XY(), {0, -0.5f * static_cast<float>(i + 1)}, 0.02f);
    }
}

TEST_F(HingeJoint2DTest, LimitsAndMotorAreAppliedLive) {
    GameObject* wheel = Ball("wheel", {0, 0});
    HingeJoint2D* hinge = Hinge(wheel, nullptr);
    Frames();
    hinge->SetUseMotor(true);
    hinge->SetMotor({90.0f, 100.0f});
    Frames(60);
    EXPECT_NEAR(hinge->JointSpeed(), 90.0f, 1.0f);
    // The world side stands still, so the wheel turns backwards relative to it.
    EXPECT_NEAR(wheel->GetComponent<Rigidbody2D>()->AngularVelocity(), -90.0f, 1.0f);
    hinge->SetLimits({-30.0f, 30.0f});
    hinge->SetUseLimits(true);
    hinge->SetMotor({-720.0f, 100.0f});
    Frames(120);
    EXPECT_NEAR(hinge->JointAngle(), -30.0f, 1.0f);
}

} // namespace

namespace {

// Before a step the world makes and destroys native stand-ins for every body and joint made, so
// Box2D's blocks are ready for pooled pieces: none of them may be left in the world.
TEST_F(HingeJoint2DTest, BlocksReadiedForSwitchedOffPiecesLeaveNothingBehind) {
    GameObject* live = Ball("live", {0, 0});
    std::vector<GameObject*> pooled;
    for (int i = 0; i < 40; ++i) {
        GameObject* node = Ball("node" + std::to_string(i), {static_cast<float>(i), 5.0f});
        Hinge(node, nullptr);
        node->SetActive(false);
        pooled.push_back(node);
    }
    Frames(2);
    b2World* native = physics->NativeWorld();
    EXPECT_EQ(native->GetBodyCount(), 2); // the ground and the live ball
    EXPECT_EQ(NativeJoints(), 0);
    const Vector3 before = live->transform()->Position();

    for (GameObject* node : pooled) node->SetActive(true);
    Frames();
    EXPECT_EQ(native->GetBodyCount(), 42);
    EXPECT_EQ(NativeJoints(), 40);
    for (GameObject* node : pooled) EXPECT_TRUE(node->GetComponent<HingeJoint2D>()->IsConnected());
    EXPECT_EQ(live->transform()->Position().x, before.x);
}

} // namespace
