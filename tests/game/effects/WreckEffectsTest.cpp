// The pieces of a blow-up: debris thrown by the push-and-spin effect through the engine's 3D body,
// and the fade that takes the wreck away.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/effects/AddForceEffect.h"
#include "game/effects/DebrisPiece.h"
#include "game/effects/EffectRandom.h"
#include "game/effects/FadeEffect.h"
#include "platform/app/Engine.h"
#include "platform/physics/Physics3D.h"
#include "platform/physics/Rigidbody3D.h"
#include "platform/render/SpriteRenderer.h"

using namespace platform;

namespace {

constexpr float kStep = 1.0f / 60.0f;

class WreckEffectsTest : public ::testing::Test {
protected:
    Engine engine;
    World& world = engine.GetWorld();

    struct Piece {
        GameObject* go;
        Rigidbody3D* body;
        game::DebrisPiece* receiver;
        game::AddForceEffect* effect;
    };

    // A piece as the car's explosion builds it, lying at (x, 0, 0) under a wreck at the origin,
    // its right direction heading degrees round from +x and pitched up towards the camera.
    Piece MakePiece(Transform* wreck, float x, float heading, float pitchUp, float force) {
        BuildScope scope(world);
        Piece p{};
        p.go = world.CreateGameObject("piece", wreck);
        p.go->transform()->SetLocalPosition({x, 0.0f, 0.0f});
        p.go->transform()->SetLocalRotation(Quaternion::FromZAngle(heading) *
                                            Quaternion::AngleAxis(pitchUp, {0, 1, 0}));
        p.body = p.go->AddComponent<Rigidbody3D>([](Rigidbody3D& b) {
            b.mass = 2.0f;
            b.inertia = 0.8f;
            b.useGroundPlane = true;
        });
        p.receiver = p.go->AddComponent<game::DebrisPiece>([&](game::DebrisPiece& d) {
            d.thisRigidbody3D = p.body;
            d.liftScale = 0.5f;
        });
        p.effect = p.go->AddComponent<game::AddForceEffect>([&](game::AddForceEffect& e) {
            e.thisGameObject = p.go;
            e.thisTransform = p.go->transform();
            e.staysOnParent = true;
            e.thisRigidbody = p.receiver;
            e.forceMin = force;
            e.forceMax = force;
        });
        return p;
    }

    // One frame with one step of the 3D bodies (no 2D physics system drives them here).
    void Tick() {
        Physics3D::Step(kStep);
        engine.Frame(kStep);
    }
};

TEST_F(WreckEffectsTest, ThePushReachesThePieceThroughItsBodyAlongItsRightDirection) {
    game::EffectRandom::Seed(3);
    Transform* wreck = world.CreateGameObject("wreck")->transform();
    wreck->SetPosition({10.0f, 5.0f, 0.0f});
    struct Case {
        float heading, pitchUp;
    };
    for (Case c : {Case{0.0f, 0.0f}, Case{90.0f, 35.0f}, Case{225.0f, 60.0f}}) {
        SCOPED_TRACE("heading " + std::to_string(c.heading) + " pitch " + std::to_string(c.pitchUp));
        Piece p = MakePiece(wreck, 0.5f, c.heading, c.pitchUp, 240.0f);
        EXPECT_FALSE(p.go->ActiveSelf()); // made off, like every effect
        p.effect->DoOnEnable();
        EXPECT_EQ(p.body->Velocity(), Vector3{}); // a force acts over the next step, not at once
        Physics3D::SetGravity({});
        Physics3D::Step(kStep);
        Physics3D::SetGravity({0.0f, 0.0f, 9.81f});
        // 240 N on 2 kg for one step.
        const float rad = 3.14159265f / 180.0f;
        const Vector3 expected =
            Vector3{std::cos(c.heading * rad) * std::cos(c.pitchUp * rad),
                    std::sin(c.heading * rad) * std::cos(c.pitchUp * rad), -std::sin(c.pitchUp * rad)} *
            (240.0f / 2.0f * kStep);
        const Vector3 v = p.body->Velocity();
        EXPECT_NEAR(v.x, expected.x, 1e-3f);
        EXPECT_NEAR(v.y, expected.y, 1e-3f);
        EXPECT_NEAR(v.z, expected.z, 1e-3f);
        EXPECT_GT(p.body->AngularVelocity().Magnitude(), 0.0f); // and it spins
        p.effect->DoOnDisable();
        EXPECT_FALSE(p.go->ActiveSelf());
    }
}

TEST_F(WreckEffectsTest, ASecondBlowUpThrowsThePieceAfreshFromWhereItLayOnTheCar) {
    game::EffectRandom::Seed(5);
    Transform* wreck = world.CreateGameObject("wreck")->transform();
    Piece p = MakePiece(wreck, 0.7f, 30.0f, 40.0f, 600.0f); // 5 m/s on 2 kg
    const Quaternion rest = p.go->transform()->LocalRotation();
    p.effect->DoOnEnable();
    for (int i = 0; i < 15; ++i) Tick(); // a quarter of a second: still rising
    const Vector3 flown = p.go->transform()->LocalPosition();
    EXPECT_GT((flown - Vector3{0.7f, 0.0f, 0.0f}).Magnitude(), 0.8f);
    EXPECT_LT(flown.z, 0.0f);                           // in the air: above the ground is towards the camera
    EXPECT_GT(p.go->transform()->LocalScale().x, 1.0f); // drawn larger, as it is nearer
    p.effect->DoOnDisable();

    // The car died somewhere else, turned: the piece lies on it again, at rest, before its push.
    wreck->SetPositionAndRotation({-20.0f, 3.0f, 0.0f}, Quaternion::FromZAngle(90.0f));
    p.effect->DoOnEnable();
    EXPECT_EQ(p.go->transform()->LocalPosition(), (Vector3{0.7f, 0.0f, 0.0f}));
    EXPECT_EQ(p.go->transform()->LocalRotation(), rest);
    EXPECT_EQ(p.body->AngularVelocity(), Vector3{});
    EXPECT_FLOAT_EQ(p.body->groundPlaneZ, 0.0f);
    // It comes down and stays on the ground, at its own size there.
    for (int i = 0; i < 240; ++i) Tick();
    EXPECT_NEAR(p.go->transform()->Position().z, 0.0f, 1e-4f);
    EXPECT_NEAR(p.receiver->Height(), 0.0f, 1e-4f);
    EXPECT_NEAR(p.go->transform()->LocalScale().x, 1.0f, 1e-4f);
}

TEST_F(WreckEffectsTest, TheFadeKeepsTheOpacityUntilItsStartThenThinsOutAndEnds) {
    GameObject* go = world.CreateGameObject("wreck");
    auto* shell = go->AddComponent<SpriteRenderer>([](SpriteRenderer& r) {
        r.color = {0.2f, 0.2f, 0.2f, 1.0f};
    });
    GameObject* other = world.CreateGameObject("dust");
    auto* dust = other->AddComponent<SpriteRenderer>([](SpriteRenderer& r) {
        r.color = {1.0f, 1.0f, 1.0f, 0.5f};
    });
    auto* fade = go->AddComponent<game::FadeEffect>([&](game::FadeEffect& e) {
        e.staysOnParent = true;
        e.maxLifeTime = 1.0f;
        e.fadeStartTime = 0.5f;
        e.renderers = {shell, dust};
    });
    struct Case {
        float time, opacity;
    };
    for (Case c : {Case{0.0f, 1.0f}, Case{0.5f, 1.0f}, Case{0.75f, 0.5f}, Case{1.0f, 0.0f}, Case{2.0f, 0.0f}})
        EXPECT_FLOAT_EQ(fade->Opacity(c.time), c.opacity) << c.time;

    fade->DoOnEnable();
    for (int i = 0; i < 45; ++i) engine.Frame(kStep); // 0.75 s
    EXPECT_NEAR(shell->color.a, 0.5f, 0.03f);
    EXPECT_NEAR(dust->color.a, 0.25f, 0.015f); // its own opacity, halved
    EXPECT_FLOAT_EQ(shell->color.r, 0.2f);     // only the opacity changes
    for (int i = 0; i < 20 && fade->IsEnabled(); ++i) engine.Frame(kStep);
    EXPECT_FALSE(fade->IsEnabled()); // it ends by itself
    EXPECT_FALSE(go->ActiveSelf());

    fade->DoOnEnable(); // a new blow-up shows the wreck whole again
    EXPECT_FLOAT_EQ(shell->color.a, 1.0f);
    EXPECT_FLOAT_EQ(dust->color.a, 0.5f);
}

} // namespace
