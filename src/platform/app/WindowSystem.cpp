/*
 * Hands the engine's PumpEvents call straight to the window it references.
 */
#include "platform/app/WindowSystem.h"

#include "platform/app/Window.h"

namespace platform {

void WindowSystem::PumpEvents() {
    window.PumpEvents();
}

} // namespace platform
