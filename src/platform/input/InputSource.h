// InputSource: something that feeds the input state once per frame before it is committed (a
// script of recorded or designed input for headless runs and tests).
#pragma once

namespace platform {

class InputState;

class InputSource {
public:
    virtual ~InputSource() = default;
    // Feed this frame's changes into the state (do not call BeginFrame).
    virtual void Pump(InputState& state) = 0;
};

} // namespace platform
