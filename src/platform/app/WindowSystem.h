// WindowSystem: the engine system that pumps a window's events at the start of every frame, so
// quit, resize, focus and the raw events for the input layer arrive inside the frame like every
// other system's work. Add it first, before the InputSystem that reads what the window delivered.
//
// The window is not owned: it must outlive the engine, since the engine's Renderer holds textures
// of the window's SDL renderer until the engine is torn down (see Window).
#pragma once

#include "platform/app/Engine.h"

namespace platform {

class Window;

class WindowSystem : public EngineSystem {
public:
    explicit WindowSystem(Window& window) : window(window) {}

    Window& GetWindow() const { return window; }

    void PumpEvents() override;

private:
    Window& window;
};

} // namespace platform
