// Input: the static facade the game reads input through, like Time for time. It reads the state
// installed by the running InputSystem (or an idle state when there is none: nothing held, axes 0).
// Axis names for the players are "Horizontal" and "Vertical" followed by the player index.
#pragma once

#include <string_view>

#include "platform/input/InputState.h"

namespace platform {

class Input {
public:
    static float GetAxis(std::string_view name) { return State().GetAxis(name); }
    static float GetAxisRaw(std::string_view name) { return State().GetAxisRaw(name); }
    static bool GetButton(std::string_view name) { return State().GetButton(name); }
    static bool GetButtonDown(std::string_view name) { return State().GetButtonDown(name); }
    static bool GetButtonUp(std::string_view name) { return State().GetButtonUp(name); }
    static bool GetKey(SDL_Scancode key) { return State().GetKey(key); }
    static bool GetKeyDown(SDL_Scancode key) { return State().GetKeyDown(key); }
    static bool GetKeyUp(SDL_Scancode key) { return State().GetKeyUp(key); }
    // 0 primary, 1 secondary, 2 middle.
    static bool GetMouseButton(int button) { return State().GetMouseButton(button); }
    static bool GetMouseButtonDown(int button) { return State().GetMouseButtonDown(button); }
    static bool GetMouseButtonUp(int button) { return State().GetMouseButtonUp(button); }
    // Screen pixels, origin lower left, y up.
    static Vector2 MousePosition() { return State().MousePosition(); }
    static int TouchCount() { return State().TouchCount(); }
    static Touch GetTouch(int index) { return State().GetTouch(index); }

    static void Install(InputState* state);
    static InputState& State();
};

} // namespace platform
