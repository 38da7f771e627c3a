/*
 * Checks how bodies, colliders and transforms are kept in agreement around a Box2D world that runs
 * 60 fixed steps per second. A test builds its objects, changes a transform or a body, calls
 * Frames to run that many frames, then compares the component, the transform and often the native
 * b2Body. Transform changes are checked after a step, because the step carries them to Box2D and
 * writes body poses back. Mass, impulses and switching a body on or off are checked at once.
 * Expected numbers come from elapsed time, so Frames(60) stands for one second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <box2d/box2d.h>

#include "PhysicsTestScene.h"
#include "platform/physics/HingeJoint2D.h"

using namespace platform;
using namespace platform::test;

namespace {

class Rigidbody2DTest : public PhysicsTestScene {};

// Pushes its body every fixed step, the way a car engine does.
struct Pusher : Component {
    Ref<Rigidbody2D> body;
    Vector2 force;
    // A force is used up by one step, so it has to be added again each time. This must run before
    // the step of the same frame, or the velocity after 30 frames would lack one step's share.
    void FixedUpdate() override { body->AddForce(force); }
};

TEST_F(Rigidbody2DTest, CodeMovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    GameObject* go = Object("car");
    Rigidbody2D* rb = AddBody(go);
    AddBox(go, {1, 1});
    rb->SetVelocity({1, 0});
    Frames();

    go->transform()->SetPosition({5, 3, 0});
    go->transform()->SetRotation(Quaternion::FromZAngle(30));
    Frames();

    const b2Body* body = rb->NativeBody();
    ASSERT_NE(body, nullptr);
    // Teleported before the step, then moved by one step of its velocity.
    EXPECT_NEAR(body->GetPosition().x, 5.0f + 1.0f / 60.0f, 1e-4f);
    EXPECT_NEAR(body->GetPosition().y, 3.0f, 1e-4f);
    EXPECT_NEAR(body->GetAngle() * Quaternion::kRadToDeg, 30.0f, 1e-3f);
    ExpectNear(rb->Velocity(), {1, 0});
    // The step also writes the moved pose into the transform. That write must not leave the flag
    // set, or it would look like a move made by code.
    EXPECT_FALSE(go->transform()->hasChanged);
}

// The parent covers 2 m and turns 90 degrees in one second, while the child goes from x = 3 to x =
// 2. A child that merely kept its local (3, 0) would end at (0, 2) plus the turned offset (0, 3),
// which is (0, 5). Writing the parent first lets the child's world pose be set against the
// parent's final one.
TEST_F(Rigidbody2DTest, StepsWriteTheBodyPoseBackToTheTransformParentsFirst) {
    GameObject* parent = Object("parent");
    Rigidbody2D* prb = AddBody(parent);
    AddCircle(parent, 0.5f);
    GameObject* child = world.CreateGameObject("child", parent->transform());
    child->transform()->SetLocalPosition({3, 0, 0});
    Rigidbody2D* crb = AddBody(child);
    AddCircle(child, 0.5f);
    prb->SetVelocity({0, 2});
    prb->SetAngularVelocity(90);
    crb->SetVelocity({-1, 0});

    Frames(60);

    // Each body follows its own motion; the child's world pose is not dragged by its parent's.
    ExpectNear(parent->transform()->Position().XY(), {0, 2}, 1e-3f);
    EXPECT_NEAR(parent->transform()->Rotation().ZAngle(), 90.0f, 0.05f);
    ExpectNear(child->transform()->Position().XY(), {2, 0}, 1e-3f);
    ExpectNear(crb->Position(), {2, 0}, 1e-3f);
    EXPECT_FALSE(child->transform()->hasChanged);
}

TEST_F(Rigidbody2DTest, ContinuousForceGivesAccelerationForceOverMass) {
    const Vector2 force{6, -3};
    // Half a second of force (6, -3) gives (6, -3) m/s at 0.5 kg, (1.5, -0.75) at 2 kg and (0.25,
    // -0.125) at 12 kg. Had the collider's density counted, the mass would be 2 * 1 * 7 = 14 in
    // every pass.
    for (float mass : {0.5f, 2.0f, 12.0f}) {
        SCOPED_TRACE(mass);
        GameObject* go = Object("body");
        Rigidbody2D* rb = AddBody(go, Rigidbody2D::BodyType::Dynamic, mass);
        // The collider's density must not change the mass that was set.
        go->AddComponent<BoxCollider2D>([](BoxCollider2D& c) {
            c.size = {2, 1};
            c.density = 7.0f;
        });
        go->AddComponent<Pusher>([&](Pusher& p) {
            p.body = rb;
            p.force = force;
        });
        EXPECT_FLOAT_EQ(rb->Mass(), mass);

        Frames(30);
        const float t = 30.0f / 60.0f;
        ExpectNear(rb->Velocity(), force * (t / mass), 1e-3f);
        // Removed at once, so that the next pass does not create its body on top of this one.
        world.DestroyImmediate(go);
    }
}

// A mass of 0 given to AddBody means the colliders decide: area 2 times density 3 gives 6. SetMass
// then overrides that sum without a step in between.
TEST_F(Rigidbody2DTest, MassFollowsTheCollidersWhenNotSet) {
    GameObject* go = Object("crate");
    Rigidbody2D* rb = AddBody(go, Rigidbody2D::BodyType::Dynamic, 0.0f);
    go->AddComponent<BoxCollider2D>([](BoxCollider2D& c) {
        c.size = {2, 1};
        c.density = 3.0f;
    });
    EXPECT_NEAR(rb->Mass(), 6.0f, 1e-4f);
    rb->SetMass(4.0f);
    EXPECT_NEAR(rb->Mass(), 4.0f, 1e-5f);
    // Inertia scales with the mass: a 2 x 1 box of 4 kg.
    EXPECT_NEAR(rb->Inertia(), 4.0f * (4.0f + 1.0f) / 12.0f, 1e-4f);
}

// Two forces of 120 add up to 240 N. On 2 kg for 1/60 s that is 2 m/s, and the three further steps
// must add nothing. The impulse skips the step altogether: 4 / 2 kg gives 2 m/s right after the
// call.
TEST_F(Rigidbody2DTest, AForceAddedOnceActsForOneStepOnly) {
    GameObject* go = Object("body");
    Rigidbody2D* rb = AddBody(go, Rigidbody2D::BodyType::Dynamic, 2.0f);
    AddCircle(go, 0.5f);
    rb->AddForce({120, 0});
    rb->AddForce({120, 0}); // adds up
    Frames();
    const float after = rb->Velocity().x;
    EXPECT_NEAR(after, 240.0f / 2.0f / 60.0f, 1e-4f);
    Frames(3);
    EXPECT_NEAR(rb->Velocity().x, after, 1e-5f);

    rb->AddForce({0, 4}, Rigidbody2D::ForceMode::Impulse);
    EXPECT_NEAR(rb->Velocity().y, 2.0f, 1e-5f); // at once
}

TEST_F(Rigidbody2DTest, DragSlowsTheBodyAsBox2DDampingDoes) {
    GameObject* dragged = Object("dragged");
    Rigidbody2D* a = AddBody(dragged);
    AddCircle(dragged, 0.5f);
    a->SetLinearDrag(2.0f);
    a->SetAngularDrag(1.0f);
    a->SetVelocity({10, 0});
    a->SetAngularVelocity(180);
    // Starts 5 m above the dragged body, so that the two run side by side without touching.
    GameObject* free = Object("free", {0, 5});
    Rigidbody2D* b = AddBody(free);
    AddCircle(free, 0.5f);
    b->SetVelocity({10, 0});

    Frames(60);

    const float h = 1.0f / 60.0f;
    // Box2D multiplies the velocity by 1 / (1 + h * damping) in each step. After 60 steps with a
    // drag of 2 this leaves about 1.398 m/s of 10. The smooth decay 10 * e^-2 would give 1.353,
    // which is outside the tolerance, so the formula has to follow the steps.
    EXPECT_NEAR(a->Velocity().x, 10.0f * std::pow(1.0f / (1.0f + h * 2.0f), 60.0f), 1e-3f);
    EXPECT_NEAR(a->AngularVelocity(), 180.0f * std::pow(1.0f / (1.0f + h), 60.0f), 1e-2f);
    EXPECT_NEAR(b->Velocity().x, 10.0f, 1e-5f);
}

TEST_F(Rigidbody2DTest, CollidersAttachToTheNearestBodyUpTheHierarchy) {
    GameObject* car = Object("car", {1, 1});
    Rigidbody2D* rb = AddBody(car);
    GameObject* bumper = world.CreateGameObject("bumper", car->transform());
    bumper->transform()->SetLocalPosition({2, 0, 0});
    BoxCollider2D* box = AddBox(bumper, {1, 1});
    GameObject* wall = Object("wall", {20, 0});
    BoxCollider2D* wallBox = AddBox(wall, {1, 10});

    EXPECT_EQ(box->AttachedRigidbody(), rb);
    EXPECT_EQ(wallBox->AttachedRigidbody(), nullptr);
    ASSERT_TRUE(box->HasShape());
    EXPECT_EQ(box->NativeFixtures()[0]->GetBody(), rb->NativeBody());
    // A collider with no body above it still needs a b2Body for its fixtures, and the physics
    // world's shared ground body serves for that.
    EXPECT_EQ(wallBox->NativeFixtures()[0]->GetBody(), physics->GroundBody());
    // The car stands at (1, 1) and the bumper is 2 m ahead, so the box is centred on (3, 1).
    EXPECT_TRUE(box->OverlapPoint({3, 1}));

    rb->SetVelocity({1, 0});
    rb->SetAngularVelocity(90);
    Frames(60);
    // The bumper moved and turned with the car: it is still 2 m ahead along the car's axis.
    const b2Vec2 expected = rb->NativeBody()->GetWorldPoint(b2Vec2(2, 0));
    ExpectNear(bumper->transform()->Position().XY(), {expected.x, expected.y}, 1e-3f);
    EXPECT_NEAR(bumper->transform()->Rotation().ZAngle(), rb->Rotation(), 1e-2f);
    EXPECT_TRUE(box->OverlapPoint({expected.x, expected.y}));
    EXPECT_FALSE(box->OverlapPoint({3, 1}));

    // A body added later to the bumper takes the bumper's collider off the car.
    Rigidbody2D* own = AddBody(bumper);
    EXPECT_EQ(box->AttachedRigidbody(), own);
    EXPECT_EQ(box->NativeFixtures()[0]->GetBody(), own->NativeBody());
    world.DestroyImmediate(own);
    EXPECT_EQ(box->AttachedRigidbody(), rb);
    EXPECT_EQ(box->NativeFixtures()[0]->GetBody(), rb->NativeBody());
}

TEST_F(Rigidbody2DTest, ScaleOfTheTransformAppliesToShapes) {
    GameObject* go = Object("big", {0, 0});
    go->transform()->SetLocalScale({2, 3, 1});
    BoxCollider2D* box = AddBox(go, {1, 1});
    CircleCollider2D* circle = AddCircle(Object("round", {10, 0}), 0.5f);
    // The 1 x 1 box scaled by (2, 3) reaches 1 m to each side and 1.5 m up and down. The probes
    // lie just inside and just outside those edges.
    EXPECT_TRUE(box->OverlapPoint({0.9f, 1.4f}));
    EXPECT_FALSE(box->OverlapPoint({1.1f, 0}));
    EXPECT_FALSE(box->OverlapPoint({0, 1.6f}));

    circle->transform()->SetLocalScale({4, 4, 1});
    Frames();
    // A static collider whose transform changed is rebuilt in the next step.
    EXPECT_TRUE(circle->OverlapPoint({11.9f, 0}));
    // Radius 0.5 scaled by 4 is 2, so the circle around x = 10 ends at x = 12.
    EXPECT_FALSE(circle->OverlapPoint({12.1f, 0}));
}

TEST_F(Rigidbody2DTest, SwitchingTheBodyOffRemovesItAndOnBringsItBackWithItsColliders) {
    GameObject* go = Object("car", {2, 0});
    Rigidbody2D* rb = AddBody(go);
    BoxCollider2D* box = AddBox(go, {1, 1});
    rb->SetVelocity({3, 0});
    Frames();
    // Counted while the body exists, so that switching it off must give exactly one less and
    // switching it on the same number again.
    const int bodies = physics->NativeWorld()->GetBodyCount();

    rb->SetEnabled(false);
    EXPECT_EQ(rb->NativeBody(), nullptr);
    EXPECT_FALSE(box->HasShape());
    EXPECT_EQ(physics->NativeWorld()->GetBodyCount(), bodies - 1);
    ExpectNear(rb->Velocity(), {3, 0}); // kept for when it comes back

    // Moved while there is no native body. The body created by SetEnabled must start from the
    // transform's present position, not from where the old one stopped.
    go->transform()->SetPosition({-4, 0, 0});
    rb->SetEnabled(true);
    ASSERT_NE(rb->NativeBody(), nullptr);
    EXPECT_TRUE(box->HasShape());
    EXPECT_TRUE(box->OverlapPoint({-4, 0}));
    EXPECT_EQ(physics->NativeWorld()->GetBodyCount(), bodies);

    rb->SetSimulated(false);
    Frames(10);
    ExpectNear(go->transform()->Position().XY(), {-4, 0});
    rb->SetSimulated(true);
    Frames(60);
    // The 3 m/s survived both the disabled and the unsimulated time: one second from x = -4 ends
    // at x = -1. The 10 frames without simulation add nothing.
    EXPECT_NEAR(go->transform()->Position().x, -1.0f, 1e-3f);
}

TEST_F(Rigidbody2DTest, AKinematicBodyGlidesToAShortMoveAndTeleportsALongOne) {
    GameObject* head = Object("head");
    Rigidbody2D* rb = AddBody(head, Rigidbody2D::BodyType::Kinematic);
    AddCircle(head, 0.25f);
    // A crate on the way of a long jump: a teleport must not sweep it along.
    GameObject* crate = Object("crate", {5, 0});
    Rigidbody2D* crateBody = AddBody(crate);
    AddBox(crate, {1, 1});
    Frames();

    // A half metre move is short enough to be done as a glide: the body gets a velocity for one
    // step that takes it to the target. That velocity must be gone afterwards, or the head would
    // drift on in the next step.
    head->transform()->SetPosition({0.5f, 0, 0});
    head->transform()->SetRotation(Quaternion::FromZAngle(20));
    Frames();
    ExpectNear(rb->Position(), {0.5f, 0});
    EXPECT_NEAR(rb->Rotation(), 20.0f, 1e-3f);
    ExpectNear(rb->Velocity(), {0, 0}); // handed back after the step
    EXPECT_NEAR(rb->AngularVelocity(), 0.0f, 1e-4f);
    ExpectNear(head->transform()->Position().XY(), {0.5f, 0});

    // The 9.5 m jump crosses the crate, which fills x from 4.5 to 5.5. Done as a glide it would
    // hit the crate at enormous speed, so the crate staying at rest shows that the body was
    // teleported.
    head->transform()->SetPosition({10, 0, 0});
    Frames();
    ExpectNear(rb->Position(), {10, 0});
    ExpectNear(crateBody->Velocity(), {0, 0});
    ExpectNear(crate->transform()->Position().XY(), {5, 0});
}

TEST_F(Rigidbody2DTest, AKinematicGlideCarriesWhatHangsOnIt) {
    GameObject* head = Object("head");
    Rigidbody2D* rb = AddBody(head, Rigidbody2D::BodyType::Kinematic);
    GameObject* weight = Object("weight", {0, -1});
    AddBody(weight);
    AddCircle(weight, 0.1f);
    weight->AddComponent<HingeJoint2D>([&](HingeJoint2D& j) { j.connectedBody = rb; });
    Frames();
    // The head moves a little every frame, as a flying hook does.
    for (int i = 1; i <= 60; ++i) {
        // Steps of 0.05 m per frame amount to 3 m/s, ending at x = 3. Gliding gives the head a
        // real velocity, which the joint solver can pass on to the weight.
        head->transform()->SetPosition({0.05f * i, 0, 0});
        Frames();
    }
    // The weight hangs 1 m from the head and was carried along smoothly.
    EXPECT_NEAR(Vector2::Distance(weight->transform()->Position().XY(), {3, 0}), 1.0f, 0.01f);
    EXPECT_GT(weight->transform()->Position().x, 1.5f);
}

TEST_F(Rigidbody2DTest, MovePositionOfAKinematicBodyPushesWhatIsInTheWay) {
    GameObject* paddle = Object("paddle", {0, 0});
    Rigidbody2D* rb = AddBody(paddle, Rigidbody2D::BodyType::Kinematic);
    AddBox(paddle, {1, 1});
    GameObject* ball = Object("ball", {0.9f, 0});
    Rigidbody2D* ballBody = AddBody(ball);
    AddCircle(ball, 0.25f);
    // The paddle's edge starts at 0.5 and the ball's at 0.65, so contact comes during the second
    // move of 0.1 m. At the end the paddle's edge is at 1.5, which puts a ball of radius 0.25 at
    // about 1.75 or beyond.
    for (int i = 1; i <= 10; ++i) {
        rb->MovePosition({0.1f * i, 0});
        Frames();
    }
    ExpectNear(rb->Position(), {1, 0});
    EXPECT_GT(ballBody->Velocity().x, 1.0f);
    EXPECT_GT(ball->transform()->Position().x, 1.7f);
}

} // namespace

namespace {

// The engine is built by hand so that body, collider and joint exist before any physics world
// does. Until then they hold no native objects. AddSystem must create these for what is already
// there, including the joint between two such bodies.
TEST(PhysicsWorld2DStartTest, AWorldAddedAfterTheObjectsTakesThemOver) {
    Engine engine;
    World& world = engine.GetWorld();
    GameObject* anchor = world.CreateGameObject("anchor");
    Rigidbody2D* anchorBody = anchor->AddComponent<Rigidbody2D>(
        [](Rigidbody2D& rb) { rb.bodyType = Rigidbody2D::BodyType::Kinematic; });
    GameObject* ball = world.CreateGameObject("ball");
    ball->transform()->SetPosition({0, -2, 0});
    Rigidbody2D* ballBody = ball->AddComponent<Rigidbody2D>();
    CircleCollider2D* circle = ball->AddComponent<CircleCollider2D>();
    HingeJoint2D* hinge =
        ball->AddComponent<HingeJoint2D>([&](HingeJoint2D& j) { j.connectedBody = anchorBody; });
    EXPECT_EQ(ballBody->NativeBody(), nullptr);

    PhysicsWorld2D* physics = engine.AddSystem(std::make_unique<PhysicsWorld2D>());
    EXPECT_EQ(PhysicsWorld2D::Current(), physics);
    ASSERT_NE(ballBody->NativeBody(), nullptr);
    EXPECT_TRUE(circle->HasShape());
    ballBody->SetVelocity({4, 0});
    for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(hinge->IsConnected());
    // The anchor stays at the origin and the ball starts 2 m below it. Pushed sideways, it can
    // only circle, so its distance from the origin stays 2.
    EXPECT_NEAR(ball->transform()->Position().Magnitude(), 2.0f, 0.02f);

    engine.Shutdown();
    EXPECT_EQ(PhysicsWorld2D::Current(), nullptr);
}

class PhysicsSettingsTest : public PhysicsTestScene {};

TEST_F(PhysicsSettingsTest, SubStepsSplitTheFixedStepAndForcesActOnEach) {
    physics->subSteps = 4;
    physics->velocityIterations = 12;
    GameObject* go = Object("body");
    Rigidbody2D* rb = AddBody(go, Rigidbody2D::BodyType::Dynamic, 2.0f);
    AddCircle(go, 0.5f);
    for (int i = 0; i < 30; ++i) {
        rb->AddForce({10, 0});
        Frames();
    }
    // 10 N on 2 kg for half a second gives 2.5 m/s, the same as without sub-steps. If the force
    // were dropped after the first of the four sub-steps, only a quarter, 0.625 m/s, would be
    // reached.
    ExpectNear(rb->Velocity(), {10.0f / 2.0f * 0.5f, 0}, 1e-3f);
}

TEST_F(PhysicsSettingsTest, ReparentingAColliderMovesItToTheNewBody) {
    GameObject* a = Object("a", {0, 0});
    Rigidbody2D* bodyA = AddBody(a);
    GameObject* b = Object("b", {10, 0});
    Rigidbody2D* bodyB = AddBody(b, Rigidbody2D::BodyType::Dynamic, 5.0f);
    GameObject* part = world.CreateGameObject("part", a->transform());
    BoxCollider2D* box = AddBox(part, {1, 1});
    EXPECT_EQ(box->AttachedRigidbody(), bodyA);

    // With false the part keeps its local pose, here zero, and so jumps from the first object to
    // (10, 0) on the second. The collider is expected on its new body after the next step, and the
    // mass set on that body must not change with it.
    part->transform()->SetParent(b->transform(), false);
    Frames();
    EXPECT_EQ(box->AttachedRigidbody(), bodyB);
    EXPECT_EQ(box->NativeFixtures()[0]->GetBody(), bodyB->NativeBody());
    EXPECT_TRUE(box->OverlapPoint({10, 0}));
    EXPECT_FLOAT_EQ(bodyB->Mass(), 5.0f);

    // Moving the collider on its body rebuilds it in its new place.
    part->transform()->SetLocalPosition({0, 3, 0});
    Frames();
    EXPECT_TRUE(box->OverlapPoint({10, 3}));
    EXPECT_FALSE(box->OverlapPoint({10, 0}));
}

} // namespace
