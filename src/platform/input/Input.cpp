#include "platform/input/Input.h"

namespace platform {

namespace {
InputState* installed = nullptr;
} // namespace

void Input::Install(InputState* state) {
    installed = state;
}

InputState& Input::State() {
    if (installed) return *installed;
    // Built on first use, so nothing of it runs during static initialisation.
    static InputState idle;
    return idle;
}

} // namespace platform
