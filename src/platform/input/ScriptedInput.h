// ScriptedInput: input from a script, for headless runs (--input-script) and tests. Fed by the
// InputSystem at the start of each frame like any device, so the same script and seed give the
// same run. Frame 0 is the first frame the script is pumped.
//
// Format (JSON; docs/INPUT_SCRIPT.md has the full description and an example):
//   { "version": 1, "events": [ ... ] }
// Each event has a time, "frame": n or "frames": [first, last] (inclusive), and one subject:
//   "key": "<SDL scancode name>"       one frame: pressed at n, released at n+1;
//                                      a range: held from first, released at last+1
//   "axis": "<name>", "value": v       the axis reads v over the frame(s) whatever the devices say;
//     optional "player": k             appended to the name ("axis": "Vertical", "player": 1)
//   "padButton": "<SDL name>", "pad": k      like a key (pad defaults to 0)
//   "padAxis": "<SDL name>", "pad": k, "value": v   the stick stands at v over the frame(s), then 0
//   "pointer": "mouse" | <finger number>, "action": one of
//     "down" / "up" at "at": [x, y]    one frame ("up" without "at" releases where it is)
//     "move"                           one frame to "at", or over a range from "from" to "to",
//                                      one step per frame, reaching "to" on the last frame
//     "tap" at "at"                    down at n, up at n+1
//     "drag" over a range              down at "from" on the first frame, moves, up at "to" on the
//                                      last frame
//     "cancel"                         (touch only) the system takes the touch away
// Positions are screen pixels, origin lower left, y up. Actions of one frame happen in the order
// of the events in the file. Ranges for the same axis should not overlap.
//
// A script that cannot be read or parsed is reported through Log and does nothing; a bad event is
// reported (with its index and field) and skipped.
#pragma once

#include <SDL_gamecontroller.h>
#include <SDL_scancode.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Vector2.h"
#include "platform/input/InputSource.h"

namespace platform {

class ScriptedInput : public InputSource {
public:
    static constexpr int kVersion = 1;
    // Bounds on what a script may ask for, so a short hostile file cannot cost gigabytes: scripts are
    // written by hand or by tests and stay far below them. Frame numbers up to 46 hours at 60 Hz.
    static constexpr std::size_t kMaxFileBytes = 4u * 1024u * 1024u;
    static constexpr std::int64_t kMaxFrame = 10'000'000;
    // Ranges of pointer moves and drags make one action per frame; all actions of a script together.
    static constexpr std::size_t kMaxActions = 200'000;

    // Never null.
    static std::unique_ptr<ScriptedInput> Load(const std::filesystem::path& file);
    static std::unique_ptr<ScriptedInput> Parse(std::string_view json, std::string_view sourceName);

    void Pump(InputState& state) override;

    // The frame the next Pump plays.
    int64_t NextFrame() const { return frame; }
    // The last frame with an action (-1 for an empty script).
    int64_t LastFrame() const;
    bool Finished() const { return next >= actions.size(); }
    // Events refused while parsing (a damaged file counts as one).
    int ErrorCount() const { return errors; }
    // Plays again from frame 0.
    void Restart();

private:
    enum class Kind {
        KeyDown,
        KeyUp,
        AxisSet,
        AxisClear,
        PadButtonDown,
        PadButtonUp,
        PadAxisSet,
        MouseDown,
        MouseUp,
        MouseMove,
        TouchBegin,
        TouchMove,
        TouchEnd,
        TouchCancel
    };
    struct Action {
        int64_t frame = 0;
        int order = 0; // event index, then position in the event, keeps file order inside a frame
        Kind kind = Kind::KeyDown;
        SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
        std::string axis;
        int pad = 0;
        SDL_GameControllerButton padButton = SDL_CONTROLLER_BUTTON_INVALID;
        SDL_GameControllerAxis padAxis = SDL_CONTROLLER_AXIS_INVALID;
        float value = 0.0f;
        int64_t finger = 0;
        bool hasPosition = false;
        Vector2 position;
    };

    ScriptedInput() = default;
    void AddEvent(const nlohmann::json& event, int index);

    std::vector<Action> actions;
    size_t next = 0;
    int64_t frame = 0;
    int errors = 0;
    // Where the scripted pointers are, for releases without a position.
    Vector2 mousePosition;
    std::map<int64_t, Vector2> touchPositions;
};

} // namespace platform
