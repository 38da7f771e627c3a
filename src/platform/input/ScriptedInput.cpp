/*
 * Turns a JSON list of timed input events into a sorted list of small actions and plays them into
 * an InputState, one frame per Pump. Parse hands each event to AddEvent, which expands it into
 * actions such as a press and its later release, then sorts the lot by frame. Pump walks that list
 * with a cursor and a frame counter, so it depends on the sort. A faulty event is logged, counted
 * and skipped, while unreadable or damaged text gives an empty script that still plays, doing
 * nothing.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/DataFile.h"
#include "platform/core/Log.h"
#include "platform/core/VersionedJson.h"
#include "platform/input/InputConfig.h"
#include "platform/input/InputState.h"

namespace platform {

namespace {

using json = nlohmann::json;

// Marks a fault confined to one event. Parse catches this type inside its loop and goes on; other
// exceptions leave the loop and discard the whole script.
struct EventError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An explicit null counts as absent, so {"frame": null, "frames": [3, 5]} is read as a range.
const json* Field(const json& e, const char* key) {
    auto it = e.find(key);
    return it == e.end() || it->is_null() ? nullptr : &*it;
}

// Unsigned values are compared as unsigned, because one above the signed 64-bit range would turn
// negative if read as int64_t. Fractions such as 2.5 are refused, not rounded.
int64_t FrameNumber(const json& v, const std::string& where) {
    if (!v.is_number_integer() ||
        (v.is_number_unsigned()
             ? v.get<std::uint64_t>() > ScriptedInput::kMaxFrame
             : v.get<std::int64_t>() < 0 || v.get<std::int64_t>() > ScriptedInput::kMaxFrame))
        throw EventError(where + ": not a frame number (0 to " + std::to_string(ScriptedInput::kMaxFrame) +
                         ")");
    return v.get<int64_t>();
}

float Value(const json& e) {
    const json* v = Field(e, "value");
    if (!v || !v->is_number()) throw EventError("value: missing or not a number");
    const double d = v->get<double>();
    // The range is checked on the double, before narrowing, so 1.00000001 is refused although it
    // would round to 1.0f.
    if (!std::isfinite(d) || d < -1.0 || d > 1.0) throw EventError("value: must be between -1 and 1");
    return static_cast<float>(d);
}

Vector2 Point(const json& e, const char* key) {
    const json* p = Field(e, key);
    if (!p || !p->is_array() || p->size() != 2 || !(*p)[0].is_number() || !(*p)[1].is_number())
        throw EventError(std::string(key) + ": missing or not [x, y]");
    const double x = (*p)[0].get<double>(), y = (*p)[1].get<double>();
    if (!std::isfinite(x) || !std::isfinite(y))
        throw EventError(std::string(key) + ": not a finite position");
    return {static_cast<float>(x), static_cast<float>(y)};
}

// The pad is optional and defaults to slot 0; a value that is present but wrong is an error, not a
// fallback.
int PadOf(const json& e) {
    const json* p = Field(e, "pad");
    if (!p) return 0;
    if (!p->is_number_integer() || p->get<long long>() < 0 || p->get<long long>() >= InputConfig::kMaxPads)
        throw EventError("pad: must be a pad slot from 0 to " + std::to_string(InputConfig::kMaxPads - 1));
    return p->get<int>();
}

std::string Text(const json& e, const char* key) {
    const json* t = Field(e, key);
    if (!t || !t->is_string() || t->get<std::string>().empty())
        throw EventError(std::string(key) + ": not a name");
    return t->get<std::string>();
}

} // namespace

// Never returns null: a file that can't be read yields a script with no actions and an error count
// of 1, so callers can pump it as usual.
std::unique_ptr<ScriptedInput> ScriptedInput::Load(const std::filesystem::path& file) {
    std::string error;
    const std::optional<std::string> text = DataFile::Read(file, kMaxFileBytes, error);
    if (!text) {
        Log::Error(file.string() + ": the input script " + error + "; running without it");
        std::unique_ptr<ScriptedInput> empty(new ScriptedInput());
        empty->errors = 1;
        return empty;
    }
    return Parse(*text, file.string());
}

std::unique_ptr<ScriptedInput> ScriptedInput::Parse(std::string_view text, std::string_view sourceName) {
    std::unique_ptr<ScriptedInput> script(new ScriptedInput());
    json root;
    try {
        root = ParseVersionedObject(text, kVersion);
        auto events = root.find("events");
        if (events == root.end() || !events->is_array())
            throw std::runtime_error("\"events\" is missing or not a list");
        for (size_t i = 0; i < events->size(); ++i) {
            try {
                // AddEvent either adds all of an event's actions or throws before adding one, so
                // skipping a bad event leaves no half of it behind.
                script->AddEvent((*events)[i], static_cast<int>(i));
            } catch (const EventError& e) {
                ++script->errors;
                Log::Error(std::string(sourceName) + ": events[" + std::to_string(i) + "]: " + e.what() +
                           "; this event is skipped");
            }
        }
    } catch (const std::exception& e) {
        // Events accepted before the failure are dropped too, and the count becomes 1 for the file
        // as a whole.
        script->actions.clear();
        script->errors = 1;
        Log::Error(std::string(sourceName) + ": damaged input script (" + e.what() + "); running without it");
        return script;
    }
    // Actions are made event by event, and releases lie later than presses, so they are out of
    // frame order until here. Pump stops at the first action that is not yet due and would hold
    // back earlier ones behind it.
    std::stable_sort(script->actions.begin(), script->actions.end(), [](const Action& a, const Action& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
    });
    return script;
}

// Reads the frame or range first, then picks the kind of event by the first field found among key,
// axis, padButton, padAxis and pointer. Actions gather in a local list and join the script only at
// the end, which keeps a throw from leaving a press without its release.
void ScriptedInput::AddEvent(const json& e, int index) {
    if (!e.is_object()) throw EventError("not an object");
    int64_t first = 0, last = 0;
    bool range = false;
    if (const json* f = Field(e, "frame")) {
        first = last = FrameNumber(*f, "frame");
    } else if (const json* r = Field(e, "frames")) {
        if (!r->is_array() || r->size() != 2) throw EventError("frames: not [first, last]");
        first = FrameNumber((*r)[0], "frames[0]");
        last = FrameNumber((*r)[1], "frames[1]");
        if (last < first) throw EventError("frames: the last frame comes before the first");
        range = true;
    } else {
        throw EventError("no \"frame\" or \"frames\"");
    }

    std::vector<Action> made;
    int sub = 0;
    auto add = [&](int64_t at, Kind kind) -> Action& {
        // Counts this event's actions as well, so a long move or drag stops while it is being
        // expanded. That event is then refused whole, and a shorter one after it may still fit.
        if (actions.size() + made.size() >= kMaxActions)
            throw EventError("the script would hold more than " + std::to_string(kMaxActions) + " actions");
        Action a;
        a.frame = at;
        // Ties within a frame play in file order, then in the order made: event 2 numbers its
        // actions 8192, 8193 and so on. The cap at 4095 keeps a long event out of the next one's
        // numbers; actions sharing the capped number keep their order through the stable sort.
        a.order = index * 4096 + std::min(sub++, 4095);
        a.kind = kind;
        made.push_back(std::move(a));
        // The reference points into a growing vector and is good only until the next add, so
        // callers finish filling one action before making another.
        return made.back();
    };

    if (Field(e, "key")) {
        const std::string name = Text(e, "key");
        const SDL_Scancode key = InputConfig::KeyFromName(name);
        if (key == SDL_SCANCODE_UNKNOWN) throw EventError("key: unknown key name \"" + name + "\"");
        add(first, Kind::KeyDown).key = key;
        // The release falls on the frame after the last, so the key is still held during the last
        // one: frames [5, 7] press at 5 and release at 8, and a single frame 5 releases at 6.
        add(last + 1, Kind::KeyUp).key = key;
    } else if (Field(e, "axis")) {
        std::string name = Text(e, "axis");
        if (const json* player = Field(e, "player")) {
            if (!player->is_number_integer() || player->get<long long>() < 0)
                throw EventError("player: not 0 or more");
            // The player number is appended to the name, so axis "Steer" with player 2 overrides
            // "Steer2".
            name += std::to_string(player->get<long long>());
        }
        const float v = Value(e);
        Action& set = add(first, Kind::AxisSet);
        set.axis = name;
        set.value = v;
        // Clearing the override hands the axis back to the devices, unlike setting it to 0, which
        // would go on hiding them.
        add(last + 1, Kind::AxisClear).axis = name;
    } else if (Field(e, "padButton")) {
        const std::string name = Text(e, "padButton");
        const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
        if (b == SDL_CONTROLLER_BUTTON_INVALID)
            throw EventError("padButton: unknown pad button \"" + name + "\"");
        const int pad = PadOf(e);
        Action& down = add(first, Kind::PadButtonDown);
        down.pad = pad;
        down.padButton = b;
        Action& up = add(last + 1, Kind::PadButtonUp);
        up.pad = pad;
        up.padButton = b;
    } else if (Field(e, "padAxis")) {
        const std::string name = Text(e, "padAxis");
        const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
        if (axis == SDL_CONTROLLER_AXIS_INVALID)
            throw EventError("padAxis: unknown pad axis \"" + name + "\"");
        const int pad = PadOf(e);
        const float v = Value(e);
        Action& set = add(first, Kind::PadAxisSet);
        set.pad = pad;
        set.padAxis = axis;
        set.value = v;
        // A pad axis is fed like a real stick and has nothing to clear, so it is put back to its
        // centre.
        Action& reset = add(last + 1, Kind::PadAxisSet);
        reset.pad = pad;
        reset.padAxis = axis;
        reset.value = 0.0f;
    } else if (const json* pointer = Field(e, "pointer")) {
        bool mouse = false;
        int64_t finger = 0;
        if (pointer->is_string() && pointer->get<std::string>() == "mouse") {
            mouse = true;
        } else if (pointer->is_number_integer() && pointer->get<long long>() >= 0) {
            finger = pointer->get<int64_t>();
        } else {
            throw EventError("pointer: must be \"mouse\" or a finger number (0 or more)");
        }
        const std::string action = Text(e, "action");
        // Picks the mouse or the touch form of the same gesture; the finger number has no effect
        // on mouse actions.
        auto pointerAction = [&](int64_t at, Kind mouseKind, Kind touchKind) -> Action& {
            Action& a = add(at, mouse ? mouseKind : touchKind);
            a.finger = finger;
            return a;
        };
        auto at = [&](Action& a, Vector2 p) {
            a.hasPosition = true;
            a.position = p;
        };
        if (action == "down" || action == "up") {
            if (range) throw EventError("action: \"" + action + "\" takes one \"frame\"");
            const bool down = action == "down";
            Action& a = pointerAction(first, down ? Kind::MouseDown : Kind::MouseUp,
                                      down ? Kind::TouchBegin : Kind::TouchEnd);
            // A press must say where it lands. A release may leave out "at", and Pump then uses
            // the pointer's last scripted position.
            if (down || Field(e, "at")) at(a, Point(e, "at"));
        } else if (action == "tap") {
            if (range) throw EventError("action: \"tap\" takes one \"frame\"");
            const Vector2 p = Point(e, "at");
            at(pointerAction(first, Kind::MouseDown, Kind::TouchBegin), p);
            at(pointerAction(first + 1, Kind::MouseUp, Kind::TouchEnd), p);
        } else if (action == "move") {
            if (!range) {
                at(pointerAction(first, Kind::MouseMove, Kind::TouchMove), Point(e, "at"));
            } else {
                const Vector2 from = Point(e, "from"), to = Point(e, "to");
                for (int64_t f = first; f <= last; ++f) {
                    const float t = static_cast<float>(f - first) / static_cast<float>(last - first);
                    // The last step takes the end point itself, which makes it exact and also
                    // covers a range of one frame, where t is 0/0 and must not be used. Frames
                    // [10, 14] give t = 0, 0.25, 0.5, 0.75 and then the end point.
                    at(pointerAction(f, Kind::MouseMove, Kind::TouchMove),
                       f == last ? to : Vector2::Lerp(from, to, t));
                }
            }
        } else if (action == "drag") {
            if (!range || last == first)
                throw EventError("action: \"drag\" takes \"frames\" spanning two frames or more");
            const Vector2 from = Point(e, "from"), to = Point(e, "to");
            at(pointerAction(first, Kind::MouseDown, Kind::TouchBegin), from);
            // The press and the release take the first and last frames, so moves fill only those
            // between: [10, 14] presses at 10, moves at 11, 12 and 13, and releases at 14. With
            // [10, 11] there are no moves, and the release carries the end point.
            for (int64_t f = first + 1; f < last; ++f) {
                const float t = static_cast<float>(f - first) / static_cast<float>(last - first);
                at(pointerAction(f, Kind::MouseMove, Kind::TouchMove), Vector2::Lerp(from, to, t));
            }
            at(pointerAction(last, Kind::MouseUp, Kind::TouchEnd), to);
        } else if (action == "cancel") {
            if (mouse) throw EventError("action: \"cancel\" is for touches only");
            pointerAction(first, Kind::TouchCancel, Kind::TouchCancel);
        } else {
            throw EventError("action: unknown action \"" + action + "\"");
        }
    } else {
        throw EventError("no \"key\", \"axis\", \"padButton\", \"padAxis\" or \"pointer\"");
    }
    // Nothing above touches the script's own list, so this is the point where the event is
    // accepted.
    for (Action& a : made) actions.push_back(std::move(a));
}

// Relies on the sorted order. Releases count, so a key held over frames [5, 7] gives 8; an empty
// script gives -1.
int64_t ScriptedInput::LastFrame() const {
    return actions.empty() ? -1 : actions.back().frame;
}

// Rewinds the script's own playback only. What was already fed to an InputState, such as a held
// key or an axis override, stays there.
void ScriptedInput::Restart() {
    next = 0;
    frame = 0;
    mousePosition = {};
    touchPositions.clear();
}

// Each call stands for one frame, the first being frame 0, so it must run once per frame and
// before BeginFrame for the actions to show in that frame.
void ScriptedInput::Pump(InputState& state) {
    while (next < actions.size() && actions[next].frame <= frame) {
        const Action& a = actions[next++];
        switch (a.kind) {
        case Kind::KeyDown: state.FeedKey(a.key, true); break;
        case Kind::KeyUp: state.FeedKey(a.key, false); break;
        case Kind::AxisSet: state.SetAxisOverride(a.axis, a.value); break;
        case Kind::AxisClear: state.ClearAxisOverride(a.axis); break;
        case Kind::PadButtonDown: state.FeedPadButton(a.pad, a.padButton, true); break;
        case Kind::PadButtonUp: state.FeedPadButton(a.pad, a.padButton, false); break;
        case Kind::PadAxisSet: state.FeedPadAxis(a.pad, a.padAxis, a.value); break;
        case Kind::MouseDown:
        case Kind::MouseUp:
            // The script keeps its own mouse position, so a release without one happens where the
            // last scripted press or move left the mouse.
            if (a.hasPosition) mousePosition = a.position;
            state.FeedMouseButton(0, a.kind == Kind::MouseDown, mousePosition);
            break;
        case Kind::MouseMove:
            mousePosition = a.position;
            state.FeedMouseMove(mousePosition);
            break;
        case Kind::TouchBegin: state.FeedTouch(a.finger, TouchPhase::Began, a.position); break;
        case Kind::TouchMove: state.FeedTouch(a.finger, TouchPhase::Moved, a.position); break;
        case Kind::TouchEnd: {
            // Without a position the finger lifts where it is.
            Vector2 p = a.position;
            if (!a.hasPosition) {
                auto it = touchPositions.find(a.finger);
                if (it != touchPositions.end()) p = it->second;
            }
            state.FeedTouch(a.finger, TouchPhase::Ended, p);
            break;
        }
        case Kind::TouchCancel: state.FeedTouch(a.finger, TouchPhase::Canceled, {}); break;
        }
        // Remembered per finger for a later TouchEnd that has no position of its own.
        if (a.kind == Kind::TouchBegin || a.kind == Kind::TouchMove) touchPositions[a.finger] = a.position;
    }
    // Advances even when nothing was due, since this counter is the script's only clock.
    ++frame;
}

} // namespace platform
