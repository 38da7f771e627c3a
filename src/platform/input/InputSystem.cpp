/*
 * Publishes one input state through Input for the object's lifetime, and on each pump runs the
 * sources before BeginFrame.
 */
#include "platform/input/InputSystem.h"

#include "platform/input/Input.h"
#include "platform/time/Time.h"

namespace platform {

InputSystem::InputSystem() : InputSystem(InputConfig::Defaults()) {}

InputSystem::InputSystem(InputConfig config) : state(std::move(config)) {
    Input::Install(&state);
}

InputSystem::~InputSystem() {
    // Another system may have installed its state since; that one must stay.
    if (&Input::State() == &state) Input::Install(nullptr);
}

void InputSystem::PumpEvents() {
    for (auto& s : sources) s->Pump(state);
    state.BeginFrame(Time::UnscaledDeltaTime());
}

void InputSystem::Shutdown() {
    sources.clear();
}

} // namespace platform
