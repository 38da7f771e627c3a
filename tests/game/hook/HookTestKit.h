// Shared pieces of the hook tests: an engine with a physics world, the game's rope and node pools
// built from their recipes, a plain car (a 1 kg, 2.2 x 1.1 m box facing +x that a small motor keeps
// driving), and a stand-in for the input router and the slider sound that logs what the hook tells
// them.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/flow/GameLayers.h"
#include "game/hook/NodePool.h"
#include "game/hook/RopePool.h"
#include "game/hook/RopeScript.h"
#include "game/hook/ThrowHook.h"
#include "platform/app/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Transform.h"
#include "scenes/PhysicsTuning.h"
#include "scenes/RopePrefabs.h"

namespace hook_test {

using platform::Vector2;

// Pushes the car along its own +x and caps its speed, as the car's engine does.
struct Motor : platform::Component {
    float force = 30.0f;    // N
    float topSpeed = 12.0f; // m/s
    bool running = true;
    void FixedUpdate() override {
        if (!running) return;
        auto* body = GetComponent<platform::Rigidbody2D>();
        body->AddRelativeForce({force, 0.0f});
        const Vector2 v = body->Velocity();
        if (v.Magnitude() > topSpeed) body->SetVelocity(v * (topSpeed / v.Magnitude()));
    }
};

// Has the handler names of the input router and of the slider sound; writes every call to a log.
struct FeedbackLog : platform::Component {
    std::vector<std::string> log;
    void SetSliderValue(int player, float value) { Write("slider %d %.2f", player, value); }
    void SetSliderValue(float) { log.push_back("wrong overload"); }
    void SetReloaded(int player, bool reloaded) {
        Write("reloaded %d %s", player, reloaded ? "true" : "false");
    }
    void SetSystemSet(bool systemSet, bool skipEndSound) {
        Write("reload %s %s", systemSet ? "true" : "false", skipEndSound ? "true" : "false");
    }
    void OnAbortSound() { log.push_back("abort"); }

    template <typename... A> void Write(const char* format, A... args) {
        char text[64];
        std::snprintf(text, sizeof text, format, args...);
        log.emplace_back(text);
    }
};

// A sprite that is only compared, never drawn.
inline std::shared_ptr<platform::Sprite> SpriteToken(const char* name) {
    auto sprite = std::make_shared<platform::Sprite>();
    sprite->name = name;
    return sprite;
}

class HookScene : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    platform::Engine engine;
    platform::World& world = engine.GetWorld();
    platform::PhysicsWorld2D* physics = engine.AddSystem(std::make_unique<platform::PhysicsWorld2D>());
    scenes::RopePrefabs::RopeSettings ropeSettings;
    scenes::PhysicsTuning::Settings physicsSettings;
    scenes::RopePrefabs::HookSettings hookSettings;
    scenes::RopePrefabs::HookSprites sprites{SpriteToken("hook"), SpriteToken("ready"),
                                             SpriteToken("cooling")};
    platform::Ref<game::RopePool> ropePool;
    platform::Ref<game::NodePool> nodePool;

    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) engine.Frame(kFrame);
    }

    // The pools fill on the first frame.
    void MakePools() {
        scenes::PhysicsTuning::Apply(*physics, physicsSettings);
        ropePool = scenes::RopePrefabs::CreatePools(world, ropeSettings, sprites.hook);
        nodePool = ropePool->nodePool;
        Frames();
    }

    platform::GameObject* MakeCar(Vector2 position, float speed = 0.0f, float angle = 0.0f) {
        platform::GameObject* car = world.CreateGameObject("car");
        car->layer = game::GameLayers::Cars;
        car->transform()->SetPosition(position);
        car->transform()->SetRotation(platform::Quaternion::FromZAngle(angle));
        auto* body = car->AddComponent<platform::Rigidbody2D>([](platform::Rigidbody2D& b) {
            b.mass = 1.0f;
            b.linearDrag = 0.2f;
            b.angularDrag = 8.0f;
        });
        car->AddComponent<platform::BoxCollider2D>([](platform::BoxCollider2D& c) { c.size = {2.2f, 1.1f}; });
        car->AddComponent<Motor>([&](Motor& m) {
            m.topSpeed = speed;
            m.running = speed > 0.0f;
        });
        body->SetVelocity(car->transform()->Right().XY() * speed);
        return car;
    }

    // A car with a hook thrower whose hook is ready (the cool-down ends on the first frame).
    game::ThrowHook* MakeThrower(platform::GameObject* car,
                                 platform::Color color = {1.0f, 0.4f, 0.2f, 1.0f}) {
        game::ThrowHook* hook = scenes::RopePrefabs::AddThrowHook(car, ropePool.Get(), hookSettings, sprites);
        hook->SetPlayerColor(color);
        hook->SetPlayerID(1);
        hook->SetCooldownPercent(hookSettings.sliderRange);
        return hook;
    }

    // Every node and rope that is off waits in its pool once; none that is on does.
    void ExpectPoolsWhole() const {
        for (const auto& ref : nodePool->createdEffects) {
            const game::Node* node = ref.Get();
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(nodePool->effectQueue.CountOf(node), node->IsEnabled() ? 0 : 1);
        }
        for (const auto& ref : ropePool->createdEffects) {
            const game::RopeScript* rope = ref.Get();
            ASSERT_NE(rope, nullptr);
            EXPECT_EQ(ropePool->effectQueue.CountOf(rope), rope->IsEnabled() ? 0 : 1);
        }
        EXPECT_EQ(nodePool->availableCount, nodePool->effectQueue.Count());
        EXPECT_EQ(ropePool->availableCount, ropePool->effectQueue.Count());
    }
};

inline Vector2 PlanePosition(const platform::Transform* t) {
    return t->Position().XY();
}

} // namespace hook_test
