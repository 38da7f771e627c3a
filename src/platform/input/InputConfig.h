// InputConfig: the named axes and buttons and what feeds them, read from assets/config/input.json.
//
// An axis combines digital inputs (keys and pad buttons: negative ones pull towards -1, positive
// ones towards +1; the value moves towards its target at `sensitivity` per second and falls back to
// 0 at `gravity` per second; with `snap` a press of the opposite direction starts from 0; a
// sensitivity or gravity of 0 means at once) with one analog pad stick axis (no smoothing; values
// inside `deadZone` read 0 and the rest is rescaled to reach 1). The axis reads whichever is
// larger. `pad` chooses the game pad by its slot (0 = first connected), -1 for any pad.
// A button is held while any of its keys or pad buttons is held.
//
// Key names are SDL scancode names ("Up", "W", "Escape", "Return", "F11"); pad axes and buttons are
// SDL game-controller names ("leftx", "lefty", "a", "b", "start", "dpup").
//
// File format:
//   { "version": 1,
//     "axes": [ { "name": "Vertical0", "negativeKeys": ["Down"], "positiveKeys": ["Up"],
//                 "pad": 0, "padAxis": "lefty", "invert": true,
//                 "negativePadButtons": [], "positivePadButtons": [],
//                 "deadZone": 0.19, "sensitivity": 3, "gravity": 3, "snap": true } ],
//     "buttons": [ { "name": "Pause", "keys": ["Escape"], "pad": -1, "padButtons": ["start"] } ] }
// Every field but "name" is optional (the defaults of the structs below). An entry replaces the
// built-in binding of the same name; built-in bindings the file does not name are kept. A damaged
// file, or one of another version, is reported and the built-in bindings are used; a bad entry is
// reported and skipped (its built-in binding, if any, stays).
#pragma once

#include <SDL_gamecontroller.h>
#include <SDL_scancode.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class InputConfig {
public:
    static constexpr int kVersion = 1;
    static constexpr int kMaxPads = 8;
    // Bounds on a bindings file: the shipped one is a few kilobytes with a dozen entries per list.
    static constexpr std::size_t kMaxFileBytes = 1024u * 1024u;
    static constexpr std::size_t kMaxEntries = 256;     // per list ("axes", "buttons")
    static constexpr std::size_t kMaxNamesPerList = 32; // keys or pad buttons of one entry

    struct Axis {
        std::string name;
        std::vector<SDL_Scancode> negativeKeys;
        std::vector<SDL_Scancode> positiveKeys;
        int pad = -1;
        SDL_GameControllerAxis padAxis = SDL_CONTROLLER_AXIS_INVALID;
        bool invert = false;
        std::vector<SDL_GameControllerButton> negativePadButtons;
        std::vector<SDL_GameControllerButton> positivePadButtons;
        float deadZone = 0.19f;
        float sensitivity = 3.0f;
        float gravity = 3.0f;
        bool snap = true;
        bool operator==(const Axis&) const = default;
    };

    struct Button {
        std::string name;
        std::vector<SDL_Scancode> keys;
        int pad = -1;
        std::vector<SDL_GameControllerButton> padButtons;
        bool operator==(const Button&) const = default;
    };

    std::vector<Axis> axes;
    std::vector<Button> buttons;

    // Player 0: arrow keys (Up/Down aim on Vertical0, Left throws and Right flips on Horizontal0);
    // player 1: W/S on Vertical1, A/D on Horizontal1; pad k drives player k (left stick aims,
    // A throws, B flips). Buttons: Pause (Escape, Start on any pad), Submit, Cancel, the four
    // Navigate directions, ToggleFullscreen (F11), Screenshot (F12).
    static InputConfig Defaults();
    // Reads a file over the defaults; reports problems through Log and never fails.
    static InputConfig Load(const std::filesystem::path& file);
    // The shipped bindings: config/input.json in the assets folder.
    static InputConfig LoadFromAssets();
    // The same for text in memory; sourceName names it in messages.
    static InputConfig Parse(std::string_view json, std::string_view sourceName);

    const Axis* FindAxis(std::string_view name) const;
    const Button* FindButton(std::string_view name) const;

    // SDL_SCANCODE_UNKNOWN for names SDL does not know.
    static SDL_Scancode KeyFromName(std::string_view name);

    bool operator==(const InputConfig&) const = default;
};

} // namespace platform
