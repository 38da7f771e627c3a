/*
 * Answers time queries from one shared TimeState, which is either the installed one or a built-in
 * fallback.
 */
#include "platform/time/Time.h"

namespace platform {

namespace {
TimeState fallbackState;
TimeState* current = &fallbackState;
} // namespace

void Time::Install(TimeState* state) {
    // Keeps the pointer, so the state must outlive its use. Null selects the fallback, so current
    // is never null.
    current = state ? state : &fallbackState;
}
TimeState& Time::State() {
    return *current;
}

float Time::DeltaTime() {
    return static_cast<float>(current->inFixedStep ? current->fixedDeltaTime : current->deltaTime);
}
float Time::UnscaledDeltaTime() {
    return static_cast<float>(current->unscaledDeltaTime);
}
float Time::TimeScale() {
    return static_cast<float>(current->timeScale);
}
void Time::SetTimeScale(float scale) {
    // Negative scales become zero: -0.5 stores 0.0, so game time cannot run backwards.
    current->timeScale = scale < 0.0f ? 0.0 : scale;
}
float Time::GameTime() {
    return static_cast<float>(current->gameTime);
}
float Time::RealTime() {
    return static_cast<float>(current->realTime);
}
// Routine deadlines use this double, avoiding the rounding of the float version.
double Time::GameTimeExact() {
    return current->gameTime;
}
double Time::RealTimeExact() {
    return current->realTime;
}
float Time::FixedDeltaTime() {
    return static_cast<float>(current->fixedDeltaTime);
}
uint64_t Time::FrameCount() {
    return current->frameCount;
}

} // namespace platform
