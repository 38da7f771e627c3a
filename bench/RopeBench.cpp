// The grappling rope: what a throw and a release cost in allocations once the pools are warm, and
// how well the chain holds a swinging car for a given physical set-up.
//
// BM_ThrowAndRelease throws the hook of a driving car and releases it again, frame after frame,
// with the car's rope and node pools warm. "allocations" counts every operator new during the
// timed loop, per cycle; the physics world's own per-step bookkeeping is measured alone by
// BM_StepsWithoutRope (the same frames with no throw), so the rope's share is the difference.
// Without a physics world (Arg 0) the hook, the rope, the nodes and their pools run on their own.
//
// BM_Swing drives a 1 kg car at a given speed past a hook thrown to its side and reports, over two
// seconds of swing: how far a throw point ever got from the hook beyond the rope's length
// (stretch_pct), the worst link of the chain against its spacing (link_pct), how far the chain
// ever bowed from the straight line (bow_pct of the length), the frame-to-frame change of the
// car's turn rate (jitter_dps, RMS, degrees per second), and the car's turn (turn_deg).
// Arguments: speed (m/s), sub-steps, velocity iterations, position iterations, node mass (g),
// node spacing (cm), aim (dm: the hook's sideways offset from the car's centre).
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include "AllocationCounter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "game/flow/GameLayers.h"
#include "game/hook/RopePool.h"
#include "game/hook/RopeScript.h"
#include "game/hook/ThrowHook.h"
#include "platform/app/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Transform.h"
#include "scenes/PhysicsTuning.h"
#include "scenes/RopePrefabs.h"

namespace {
using benchsupport::allocations;
}

namespace {

using platform::Vector2;
using scenes::RopePrefabs;

constexpr double kFrame = 1.0 / 60.0;

// Pushes the car along its own +x and holds its speed, as the car's engine does.
struct Motor : platform::Component {
    float force = 30.0f;
    float topSpeed = 12.0f;
    void FixedUpdate() override {
        auto* body = GetComponent<platform::Rigidbody2D>();
        body->AddRelativeForce({force, 0.0f});
        const Vector2 v = body->Velocity();
        if (v.Magnitude() > topSpeed) body->SetVelocity(v * (topSpeed / v.Magnitude()));
    }
};

struct Scene {
    platform::Engine engine;
    platform::PhysicsWorld2D* physics = nullptr;
    platform::GameObject* car = nullptr;
    platform::Rigidbody2D* body = nullptr;
    game::ThrowHook* hook = nullptr;

    Scene(bool withPhysics, const RopePrefabs::RopeSettings& rope,
          const RopePrefabs::HookSettings& hookSettings, float speed,
          const scenes::PhysicsTuning::Settings& solver = {}) {
        if (withPhysics) {
            physics = engine.AddSystem(std::make_unique<platform::PhysicsWorld2D>());
            scenes::PhysicsTuning::Apply(*physics, solver);
        }
        platform::World& world = engine.GetWorld();
        game::RopePool* pool = RopePrefabs::CreatePools(world, rope, nullptr);
        car = world.CreateGameObject("car");
        car->layer = game::GameLayers::Cars;
        body = car->AddComponent<platform::Rigidbody2D>([](platform::Rigidbody2D& b) {
            b.mass = 1.0f;
            b.linearDrag = 0.2f;
            b.angularDrag = 8.0f;
        });
        car->AddComponent<platform::BoxCollider2D>([](platform::BoxCollider2D& c) { c.size = {2.2f, 1.1f}; });
        car->AddComponent<Motor>([&](Motor& m) { m.topSpeed = speed; });
        body->SetVelocity({speed, 0.0f});
        hook = RopePrefabs::AddThrowHook(car, pool, hookSettings, {});
        hook->SetCooldownPercent(hookSettings.sliderRange);
        engine.Frame(kFrame); // pools fill, the hook gets ready
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
};

RopePrefabs::HookSettings QuickHook() {
    RopePrefabs::HookSettings h;
    h.cooldown = 0.001f; // ready again after every frame, so each frame can throw or release
    return h;
}

void BM_ThrowAndRelease(benchmark::State& state) {
    const bool withPhysics = state.range(0) != 0;
    RopePrefabs::RopeSettings rope;
    Scene scene(withPhysics, rope, QuickHook(), 12.0f);
    auto cycle = [&] {
        scene.hook->DoMoveCrossHair(4.0f);
        scene.hook->DoThrowHook();
        scene.Frames(2);
        scene.hook->DoThrowHook();
        scene.Frames(1);
        // Keep the car near the origin so the run does not drive off into ever larger numbers.
        scene.body->SetPosition({0.0f, 0.0f});
        scene.body->SetRotation(0.0f);
        scene.body->SetVelocity({12.0f, 0.0f});
        scene.body->SetAngularVelocity(0.0f);
    };
    for (int i = 0; i < 50; ++i) cycle(); // warm: every pool and list has reached its size
    const long before = allocations.load();
    long cycles = 0;
    for (auto _ : state) {
        cycle();
        ++cycles;
    }
    state.counters["allocations"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(cycles);
}
BENCHMARK(BM_ThrowAndRelease)->Arg(0)->Arg(1)->Iterations(1000);

void BM_StepsWithoutRope(benchmark::State& state) {
    RopePrefabs::RopeSettings rope;
    Scene scene(true, rope, QuickHook(), 12.0f);
    auto cycle = [&] {
        scene.Frames(3);
        scene.body->SetPosition({0.0f, 0.0f});
        scene.body->SetRotation(0.0f);
        scene.body->SetVelocity({12.0f, 0.0f});
        scene.body->SetAngularVelocity(0.0f);
    };
    for (int i = 0; i < 50; ++i) cycle();
    const long before = allocations.load();
    long cycles = 0;
    for (auto _ : state) {
        cycle();
        ++cycles;
    }
    state.counters["allocations"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(cycles);
}
BENCHMARK(BM_StepsWithoutRope)->Iterations(1000);

float Heading(const platform::Rigidbody2D* b) {
    return b->Rotation();
}

float Wrap(float deg) {
    while (deg > 180.0f) deg -= 360.0f;
    while (deg <= -180.0f) deg += 360.0f;
    return deg;
}

void BM_Swing(benchmark::State& state) {
    const float speed = static_cast<float>(state.range(0));
    RopePrefabs::RopeSettings rope;
    scenes::PhysicsTuning::Settings solver;
    solver.subSteps = static_cast<int>(state.range(1));
    solver.velocityIterations = static_cast<int>(state.range(2));
    solver.positionIterations = static_cast<int>(state.range(3));
    rope.nodeMass = static_cast<float>(state.range(4)) / 1000.0f;
    rope.distance = static_cast<float>(state.range(5)) / 100.0f;
    RopePrefabs::HookSettings hookSettings;
    hookSettings.minCrossHairDistance = 1.0f; // the shortest aim measured (1.5) must throw
    double stretch = 0, link = 0, bow = 0, jitter = 0, turn = 0;
    for (auto _ : state) {
        Scene scene(true, rope, hookSettings, speed, solver);
        scene.hook->DoMoveCrossHair(static_cast<float>(state.range(6)) / 10.0f);
        scene.hook->DoThrowHook();
        scene.Frames(1);
        std::vector<game::RopeScript*> ropes;
        std::vector<float> length;
        for (const auto& r : scene.hook->ropes) {
            ropes.push_back(r.Get());
            length.push_back(Vector2::Distance(r->firstNode->Position().XY(), r->destiny));
        }
        float lastHeading = Heading(scene.body);
        float lastOmega = scene.body->AngularVelocity();
        double jitterSum = 0;
        int jitterCount = 0;
        for (int frame = 0; frame < 120; ++frame) {
            scene.Frames(1);
            for (size_t i = 0; i < ropes.size(); ++i) {
                const game::RopeScript* r = ropes[i];
                const Vector2 a = r->destiny;
                const Vector2 b = r->firstNode->Position().XY();
                stretch = std::max(stretch, 100.0 * (Vector2::Distance(a, b) / length[i] - 1.0));
                const Vector2 along = (b - a).Normalized();
                for (size_t k = 0; k + 1 < r->nodes.size(); ++k) {
                    const Vector2 p = r->nodes[k]->ThisTransform()->Position().XY();
                    const Vector2 q = r->nodes[k + 1]->ThisTransform()->Position().XY();
                    link = std::max(link, 100.0 * std::fabs(Vector2::Distance(p, q) / rope.distance - 1.0));
                    bow = std::max(bow, 100.0 * std::fabs(Vector2::Cross(along, q - a)) / length[i]);
                }
            }
            const float h = Heading(scene.body);
            turn += Wrap(h - lastHeading);
            lastHeading = h;
            const float omega = scene.body->AngularVelocity();
            if (frame >= 10) {
                jitterSum += (omega - lastOmega) * (omega - lastOmega);
                ++jitterCount;
            }
            lastOmega = omega;
        }
        jitter = std::sqrt(jitterSum / std::max(jitterCount, 1));
    }
    state.counters["stretch_pct"] = stretch;
    state.counters["link_pct"] = link;
    state.counters["bow_pct"] = bow;
    state.counters["jitter_dps"] = jitter;
    state.counters["turn_deg"] = std::fabs(turn);
}

void SwingArgs(benchmark::internal::Benchmark* b) {
    // speed, sub-steps, velocity iterations, position iterations, node mass g, spacing cm, aim dm.
    // The game's set-up is 8 sub-steps of 8/3 iterations, 50 g nodes 50 cm apart; the others are
    // what it was chosen against. Aim 15 is the shortest rope (the worst case), 40 a usual one.
    for (int aim : {15, 40}) {
        for (int speed : {10, 15, 20, 25, 30}) {
            b->Args({speed, 1, 8, 3, 50, 50, aim});
            b->Args({speed, 2, 8, 3, 50, 50, aim});
            b->Args({speed, 4, 8, 3, 50, 50, aim});
            b->Args({speed, 8, 8, 3, 50, 50, aim});
            b->Args({speed, 1, 30, 10, 50, 50, aim});
            b->Args({speed, 4, 20, 6, 50, 50, aim});
            b->Args({speed, 8, 8, 3, 20, 50, aim});
            b->Args({speed, 8, 8, 3, 200, 50, aim});
            b->Args({speed, 4, 8, 3, 50, 100, aim});
        }
    }
}
BENCHMARK(BM_Swing)->Apply(SwingArgs)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

TR_BENCHMARK_MAIN()
