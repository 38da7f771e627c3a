/*
 * Reads the solver settings, writes them to a physics world and registers that world with the
 * engine. Add runs the whole chain, while Load and Apply can also be used alone on a world that
 * exists already.
 */
#include "scenes/PhysicsTuning.h"

#include <memory>

#include "game/flow/GameLayers.h"
#include "platform/app/Engine.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "scenes/Tuning.h"

namespace scenes {

PhysicsTuning::Settings PhysicsTuning::Load(const Tuning& tuning) {
    Settings s;
    tuning.Read("physics.velocityIterations", s.velocityIterations, Bounds::Between(1, kMaxIterations));
    tuning.Read("physics.positionIterations", s.positionIterations, Bounds::Between(1, kMaxIterations));
    tuning.Read("physics.subSteps", s.subSteps, Bounds::Between(1, kMaxSubSteps));
    return s;
}

void PhysicsTuning::Apply(platform::PhysicsWorld2D& physics, const Settings& settings) {
    physics.velocityIterations = settings.velocityIterations;
    physics.positionIterations = settings.positionIterations;
    physics.subSteps = settings.subSteps;
    // Switches off the Rope layer against each of the 32 layer numbers, 0 to 31, its own included,
    // so ropes do not collide with each other either.
    for (int layer = 0; layer < 32; ++layer)
        physics.IgnoreLayerCollision(game::GameLayers::Rope, layer, true);
}

platform::PhysicsWorld2D* PhysicsTuning::Add(platform::Engine& engine, const Tuning& tuning) {
    auto* physics = engine.AddSystem(std::make_unique<platform::PhysicsWorld2D>());
    Apply(*physics, Load(tuning));
    return physics;
}

} // namespace scenes
