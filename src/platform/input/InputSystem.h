// InputSystem: the engine system that owns the input state. At the start of every frame
// (PumpEvents) it lets its sources feed the state, then commits it with BeginFrame, so the frame's
// components, and the UI event system after it, all read one consistent state. While it lives its
// state is the one Input reads.
//
// Order in the engine: systems that feed the state themselves (the window, from SDL events) must
// be added before this system; the EventSystem after it.
//
// The axes move by the previous frame's unscaled delta: the engine measures the current frame's
// time only after pumping events. With a fixed delta (headless runs) the two are the same; the
// very first frame moves nothing.
#pragma once

#include <memory>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/input/InputSource.h"
#include "platform/input/InputState.h"

namespace platform {

class InputSystem : public EngineSystem {
public:
    InputSystem();
    explicit InputSystem(InputConfig config);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    InputState& State() { return state; }
    // Sources are pumped in the order added; the system owns them.
    template <typename T> T* AddSource(std::unique_ptr<T> source) {
        T* raw = source.get();
        sources.push_back(std::move(source));
        return raw;
    }

    void PumpEvents() override;
    void Shutdown() override;

private:
    InputState state;
    std::vector<std::unique_ptr<InputSource>> sources;
};

} // namespace platform
