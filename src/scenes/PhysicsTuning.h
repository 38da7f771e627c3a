// The game's physics world: the solver settings of the "physics" section of tuning.json and the
// layers that never meet. The windowed and the headless game both add their physics through Add,
// so the settings are read and applied in one place.
#pragma once

namespace platform {
class Engine;
class PhysicsWorld2D;
} // namespace platform

namespace scenes {

class Tuning;

class PhysicsTuning {
public:
    struct Settings {
        // The rope's chain of light nodes on a heavy car holds its shape with these.
        int velocityIterations = 8;
        int positionIterations = 3;
        int subSteps = 8;
    };
    static constexpr int kMaxIterations = 100;
    static constexpr int kMaxSubSteps = 16;

    static Settings Load(const Tuning& tuning);
    // The solver settings, and the Rope layer's row: it meets no layer (nodes have no shapes at all,
    // and the hook's trigger has no flight to stop).
    static void Apply(platform::PhysicsWorld2D& physics, const Settings& settings);
    // Adds the engine's physics system with the game's settings.
    static platform::PhysicsWorld2D* Add(platform::Engine& engine, const Tuning& tuning);
};

} // namespace scenes
