#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/flow/GameLayers.h"
#include "game/hook/HookTestKit.h"
#include "game/hook/Node.h"
#include "game/hook/RopeScript.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/time/Time.h"

#include <box2d/box2d.h>

using namespace platform;
using game::Node;
using game::RopeScript;
using hook_test::PlanePosition;

namespace {

class RopeScriptTest : public hook_test::HookScene {
protected:
    // A standing car at the origin facing +x with one throw point at its centre.
    void Build() {
        MakePools();
        car = MakeCar({0.0f, 0.0f});
        carBody = car->GetComponent<Rigidbody2D>();
        throwPoint = world.CreateGameObject("throw point", car->transform())->transform();
    }

    // What the thrower does with a rope it takes for a throw.
    RopeScript* Throw(Vector2 destiny) {
        RopeScript* rope = ropePool->Get();
        rope->SetTransform(throwPoint->Position(), throwPoint->Rotation());
        rope->DoOnEnable();
        rope->GetTransform()->SetParent(nullptr, true);
        rope->SetDestiny(destiny);
        rope->SetFirstNode(throwPoint.Get());
        rope->SetFirstRigidbody(carBody.Get());
        return rope;
    }

    // Element k's joint holds element k + 1; the last one's holds the car once tied, else nothing.
    static void ExpectChain(const RopeScript* rope, const Rigidbody2D* tiedTo) {
        for (size_t k = 0; k < rope->nodes.size(); ++k) {
            SCOPED_TRACE("element " + std::to_string(k));
            const Node* element = rope->nodes[k].Get();
            ASSERT_NE(element, nullptr);
            const Rigidbody2D* expected =
                k + 1 < rope->nodes.size() ? rope->nodes[k + 1]->thisRigidbody2D.Get() : tiedTo;
            EXPECT_EQ(element->thisHingeJoint2D->ConnectedBody(), expected);
        }
    }

    static std::vector<Vector3> Line(const RopeScript* rope) {
        auto points = rope->lineRenderer->Positions();
        return {points.begin(), points.end()};
    }

    GameObject* car = nullptr;
    Ref<Rigidbody2D> carBody;
    Ref<Transform> throwPoint;
};

TEST_F(RopeScriptTest, AHeadThatArrivesInItsFirstFrameLaysTheWholeChainThenAndTiesItToTheCar) {
    struct Case {
        float distance;
        float reach;
        std::vector<float> nodesFromHook;
    };
    const std::vector<Case> cases = {
        {1.0f, 3.5f, {1.0f, 2.0f, 3.0f}},
        {0.5f, 2.2f, {0.5f, 1.0f, 1.5f, 2.0f}},
        {0.5f, 0.4f, {}}, // nearer than the spacing: the head alone is tied to the car
        {1.0f, 1.0f, {}}, // exactly the spacing is not more than it
    };
    ropeSettings.speed = 10.0f;
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE("distance " + std::to_string(c.distance) + ", reach " + std::to_string(c.reach));
        const Vector2 from = PlanePosition(throwPoint.Get());
        const Vector2 hookAt = from + Vector2(0.0f, c.reach);
        RopeScript* rope = Throw(hookAt);
        rope->distance = c.distance;
        Frames();
        EXPECT_TRUE(rope->hasArrived);
        EXPECT_EQ(PlanePosition(rope->GetTransform()), hookAt);
        ASSERT_EQ(rope->nodes.size(), c.nodesFromHook.size() + 1);
        EXPECT_EQ(rope->nodes[0].Get(), rope);
        for (size_t i = 0; i < c.nodesFromHook.size(); ++i) {
            const Vector2 at = PlanePosition(rope->nodes[i + 1]->ThisTransform());
            EXPECT_NEAR(at.x, hookAt.x, 1e-5f);
            EXPECT_NEAR(hookAt.y - at.y, c.nodesFromHook[i], 1e-5f);
        }
        if (!c.nodesFromHook.empty()) {
            EXPECT_EQ(rope->lastNode.Get(), rope->nodes.back().Get());
        }
        ExpectChain(rope, carBody.Get());

        // The line runs through the chain from the hook and ends at the throw point, not at the
        // last node; a rope of the head alone has one point and shows nothing.
        const std::vector<Vector3> line = Line(rope);
        ASSERT_EQ(line.size(), rope->nodes.size());
        EXPECT_EQ(line.front(), Vector3(hookAt));
        if (line.size() >= 2) {
            EXPECT_EQ(line.back(), throwPoint->Position());
            for (size_t i = 1; i + 1 < line.size(); ++i)
                EXPECT_EQ(line[i], rope->nodes[i]->ThisTransform()->Position());
        }

        // The next physics step builds every joint where the elements were laid.
        Frames();
        for (const auto& element : rope->nodes) EXPECT_TRUE(element->thisHingeJoint2D->IsConnected());
        const size_t laid = rope->nodes.size();
        Frames(10);
        EXPECT_EQ(rope->nodes.size(), laid); // the car stands: tied once, nothing more is laid
        rope->DoOnDisable();
        ExpectPoolsWhole();
    }
}

TEST_F(RopeScriptTest, WhilePausedTheHookStillFliesLaysNodesAtMostOnePerFrameAndTiesOnArrival) {
    ropeSettings.distance = 0.5f;
    ropeSettings.speed = 0.7f;
    Build();
    Time::SetTimeScale(0.0f);
    RopeScript* rope = Throw({0.0f, 3.0f});
    std::vector<size_t> nodesPerFrame;
    for (int frame = 1; frame <= 5; ++frame) {
        // The car is carried away by hand, far enough each frame to ask for several nodes.
        car->transform()->SetPosition(Vector3(-1.5f * static_cast<float>(frame), 0.0f, 0.0f));
        Frames();
        const float flown = std::min(0.7f * static_cast<float>(frame), 3.0f);
        EXPECT_NEAR(PlanePosition(rope->GetTransform()).y, flown, 1e-5f);
        nodesPerFrame.push_back(rope->nodes.size() - 1);
        if (frame < 5) {
            EXPECT_FALSE(rope->hasArrived);
            ExpectChain(rope, nullptr);
        }
    }
    // One node per frame in flight; on arrival as many as it takes to reach the car.
    ASSERT_EQ(nodesPerFrame.size(), 5u);
    EXPECT_EQ(std::vector<size_t>(nodesPerFrame.begin(), nodesPerFrame.begin() + 4),
              (std::vector<size_t>{1, 2, 3, 4}));
    EXPECT_GT(nodesPerFrame.back(), 5u);
    EXPECT_TRUE(rope->hasArrived);
    ExpectChain(rope, carBody.Get());
    const Vector2 lastAt = PlanePosition(rope->nodes.back()->ThisTransform());
    EXPECT_LE(Vector2::Distance(lastAt, PlanePosition(throwPoint.Get())), ropeSettings.distance);

    // Physics stood still all along: nothing was stepped, so no joint exists yet.
    EXPECT_EQ(engine.lastFixedSteps, 0);
    EXPECT_FALSE(rope->thisHingeJoint2D->IsConnected());
    Time::SetTimeScale(1.0f);
    Frames();
    for (const auto& element : rope->nodes) EXPECT_TRUE(element->thisHingeJoint2D->IsConnected());
}

TEST_F(RopeScriptTest, AHeadStoppedByItsTriggerIsNeverTiedAndLaysNoMoreThanItsBound) {
    ropeSettings.distance = 0.5f;
    ropeSettings.speed = 0.25f;
    ropeSettings.maxNodeCount = 6;
    Build();
    // A wall across the throw, 2 m out.
    GameObject* wall = world.CreateGameObject("wall");
    wall->layer = game::GameLayers::Walls;
    wall->transform()->SetPosition(Vector3(0.0f, 2.0f, 0.0f));
    wall->AddComponent<BoxCollider2D>([](BoxCollider2D& c) { c.size = {20.0f, 0.2f}; });
    // The game's hooks meet nothing (they arrive in their first frame); this one is made to meet
    // walls, and a kinematic body meets static ones only with full kinematic contacts.
    physics->IgnoreLayerCollision(game::GameLayers::Rope, game::GameLayers::Walls, false);
    RopeScript* rope = Throw({0.0f, 4.0f});
    rope->thisRigidbody2D->useFullKinematicContacts = true;
    Frames(20);
    ASSERT_TRUE(rope->hasArrived);
    const Vector2 stoppedAt = PlanePosition(rope->GetTransform());
    EXPECT_LT(stoppedAt.y, 2.0f);
    EXPECT_GT(stoppedAt.y, 1.5f);

    // The car drives off: nodes follow, one per frame, up to the bound, and the car stays loose.
    car->GetComponent<hook_test::Motor>()->topSpeed = 10.0f;
    car->GetComponent<hook_test::Motor>()->running = true;
    size_t before = rope->nodes.size();
    for (int i = 0; i < 120; ++i) {
        Frames();
        EXPECT_LE(rope->nodes.size(), before + 1);
        before = rope->nodes.size();
        EXPECT_EQ(rope->nodes.back()->thisHingeJoint2D->ConnectedBody(), nullptr);
    }
    EXPECT_EQ(rope->nodes.size(), 6u + 1u);
    EXPECT_EQ(PlanePosition(rope->GetTransform()), stoppedAt);
    EXPECT_GT(carBody->Position().x, 15.0f);
    EXPECT_EQ(Line(rope).back(), throwPoint->Position());
}

TEST_F(RopeScriptTest, SwitchingOffReturnsEveryNodeOnceWithItsJointClearedEvenWhenDoneTwice) {
    ropeSettings.distance = 0.5f;
    ropeSettings.speed = 10.0f;
    ropeSettings.nodePoolSize = 4; // the throw takes more, so the pool grows
    Build();
    RopeScript* rope = Throw({0.0f, 5.2f});
    Frames(3);
    ASSERT_EQ(rope->nodes.size(), 11u);
    std::vector<Ref<Node>> laid(rope->nodes.begin() + 1, rope->nodes.end());
    rope->DoOnDisable();
    rope->DoOnDisable();
    EXPECT_TRUE(rope->nodes.empty());
    EXPECT_EQ(rope->lineRenderer->PositionCount(), 0);
    EXPECT_FALSE(rope->gameObject()->ActiveSelf());
    EXPECT_EQ(ropePool->effectQueue.CountOf(rope), 1);
    for (const Ref<Node>& node : laid) {
        EXPECT_EQ(nodePool->effectQueue.CountOf(node.Get()), 1);
        EXPECT_FALSE(node->IsEnabled());
        EXPECT_FALSE(node->gameObject()->ActiveSelf());
        EXPECT_EQ(node->thisHingeJoint2D->ConnectedBody(), nullptr);
        EXPECT_EQ(node->ThisTransform()->Parent(), nullptr);
        node->DoOnDisable(); // once more, by hand
    }
    ExpectPoolsWhole();
    EXPECT_EQ(nodePool->availableCount, nodePool->createdCount);
    EXPECT_EQ(nodePool->createdCount, 10);
    // The car is loose again: nothing holds it after the next step.
    Frames();
    EXPECT_EQ(carBody->NativeBody()->GetJointList(), nullptr);
}

TEST_F(RopeScriptTest, ANodeComesBackOutOfItsPoolAtRest) {
    ropeSettings.distance = 0.5f;
    ropeSettings.speed = 10.0f;
    ropeSettings.nodePoolSize = 3;
    Build();
    car->GetComponent<hook_test::Motor>()->topSpeed = 12.0f;
    car->GetComponent<hook_test::Motor>()->running = true;
    carBody->SetVelocity({12.0f, 0.0f});
    RopeScript* rope = Throw({0.0f, 1.6f});
    Frames(20); // swinging: the nodes move fast
    ASSERT_EQ(rope->nodes.size(), 4u);
    EXPECT_GT(rope->nodes[3]->thisRigidbody2D->Velocity().Magnitude(), 5.0f);
    rope->DoOnDisable();
    for (int i = 0; i < 3; ++i) {
        Node* node = nodePool->Get();
        node->DoOnEnable();
        EXPECT_EQ(node->thisRigidbody2D->Velocity(), Vector2(0.0f, 0.0f));
        EXPECT_EQ(node->thisRigidbody2D->AngularVelocity(), 0.0f);
        node->DoOnDisable();
    }
}

} // namespace
