// A small engine with a physics world and helpers to put bodies and colliders in it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Transform.h"

namespace platform::test {

// Googletest builds a new fixture object for each test, so bodies and colliders from one test do
// not reach the next.
class PhysicsTestScene : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;

    // Must stay declared before world and physics: members initialise in declaration order and
    // both of those take their value from the engine.
    Engine engine;
    World& world = engine.GetWorld();
    // The engine receives ownership through the unique_ptr; this pointer only observes and must
    // not be deleted.
    PhysicsWorld2D* physics = engine.AddSystem(std::make_unique<PhysicsWorld2D>());

    // One frame of 1/60 s: exactly one fixed step.
    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) engine.Frame(kStep);
    }

    GameObject* Object(const std::string& name, Vector2 position = {}, float angle = 0.0f) {
        GameObject* go = world.CreateGameObject(name);
        go->transform()->SetPosition(position);
        go->transform()->SetRotation(Quaternion::FromZAngle(angle));
        return go;
    }

    Rigidbody2D* AddBody(GameObject* go, Rigidbody2D::BodyType type = Rigidbody2D::BodyType::Dynamic,
                         float mass = 1.0f) {
        return go->AddComponent<Rigidbody2D>([&](Rigidbody2D& rb) {
            rb.bodyType = type;
            rb.mass = mass;
            // Without drag a spin does not fade by itself, so tests can compare angular speeds
            // directly.
            rb.angularDrag = 0.0f;
        });
    }

    BoxCollider2D* AddBox(GameObject* go, Vector2 size, bool trigger = false) {
        return go->AddComponent<BoxCollider2D>([&](BoxCollider2D& c) {
            c.size = size;
            c.isTrigger = trigger;
        });
    }

    CircleCollider2D* AddCircle(GameObject* go, float radius, bool trigger = false) {
        return go->AddComponent<CircleCollider2D>([&](CircleCollider2D& c) {
            c.radius = radius;
            c.isTrigger = trigger;
        });
    }
};

// Compares each axis separately, so the points may lie up to about 1.41 eps apart. Failures are
// reported from inside this helper, which is why callers in loops add SCOPED_TRACE.
inline void ExpectNear(Vector2 a, Vector2 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

} // namespace platform::test
