// Game time for the current engine. The frame loop advances it:
//   unscaled delta = real time since the last frame, clamped to 0.1 s;
//   delta = unscaled delta x time scale; game time += delta.
// Inside FixedUpdate and the physics step, DeltaTime() is the fixed step (1/60 s).
#pragma once

#include <cstdint>

namespace platform {

struct TimeState {
    double timeScale = 1.0;
    double deltaTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double gameTime = 0.0;
    double realTime = 0.0;
    double fixedDeltaTime = 1.0 / 60.0;
    double fixedTime = 0.0;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float GameTime();
    static float RealTime();
    static double GameTimeExact();
    static double RealTimeExact();
    static float FixedDeltaTime();
    static uint64_t FrameCount();

    // The state the static accessors read; the engine installs its own.
    static void Install(TimeState* state);
    static TimeState& State();
};

} // namespace platform
