/*
 * Gathers raw input as it arrives and turns it into a picture that holds still for one frame. The
 * Feed methods write live values and remember presses and releases; BeginFrame commits them, then
 * works out the named buttons and axes from the committed devices. Getters read that committed
 * result, so code running in the same frame sees the same keys. Pad disconnection and axis
 * overrides are exceptions and show at once. Input must therefore be fed before BeginFrame, and
 * the state arrays must stay parallel to the lists in config.
 */
#include "platform/input/InputState.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace platform {

namespace {

// Lands exactly on the target instead of overshooting: from 0.9 towards 1 with a step of 0.3 it
// returns 1. maxStep must not be negative.
float MoveTowards(float current, float target, float maxStep) {
    if (std::abs(target - current) <= maxStep) return target;
    return current + (target > current ? maxStep : -maxStep);
}

// Compares sizes but returns the signed value. On a tie a wins, so callers pass the preferred
// source first.
float LargerMagnitude(float a, float b) {
    return std::abs(b) > std::abs(a) ? b : a;
}

} // namespace

// Repeats of the same state are ignored, so key repeat does not count as a new press. The two
// flags are kept separately, so a press and release between two frames are both remembered.
void InputState::Digital::Feed(bool d) {
    if (d == live) return;
    live = d;
    (d ? wentDown : wentUp) = true;
}

// After a tap shorter than a frame, held is false while down and up are both true. Clearing the
// flags makes each edge last one frame.
void InputState::Digital::Commit() {
    held = live;
    down = wentDown;
    up = wentUp;
    wentDown = wentUp = false;
}

InputState::InputState() : InputState(InputConfig::Defaults()) {}

InputState::InputState(InputConfig c) {
    SetBindings(std::move(c));
}

// State i belongs to binding i, so both arrays are rebuilt together with the config. A button
// whose key is already down reads as held again after the next BeginFrame, but without a new down
// edge.
void InputState::SetBindings(InputConfig c) {
    config = std::move(c);
    axisStates.assign(config.axes.size(), AxisState{});
    buttonStates.assign(config.buttons.size(), ButtonState{});
}

// The range check guards the array index. Releases do not count as activity.
void InputState::FeedKey(SDL_Scancode key, bool down) {
    if (key <= SDL_SCANCODE_UNKNOWN || key >= SDL_NUM_SCANCODES) return;
    keys[static_cast<size_t>(key)].Feed(down);
    liveActivity = liveActivity || down;
}

// An unchanged position is dropped, so it produces neither activity nor a Move event.
void InputState::FeedMouseMove(Vector2 p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || p == liveMousePosition) return;
    liveMousePosition = p;
    liveActivity = true;
    pendingPointerEvents.push_back({PointerEventKind::Move, kMousePointerId, p});
}

void InputState::FeedMouseButton(int button, bool down, Vector2 p) {
    if (button < 0 || button >= kMouseButtons) return;
    // The move comes first, so that listeners see the pointer arrive before it is pressed or
    // released there.
    FeedMouseMove(p);
    Digital& b = mouseButtons[static_cast<size_t>(button)];
    if (b.live == down) return;
    b.Feed(down);
    liveActivity = liveActivity || down;
    // Just the primary button drives pointer events. They use liveMousePosition rather than p,
    // because a non-finite p was refused above.
    if (button == 0)
        pendingPointerEvents.push_back(
            {down ? PointerEventKind::Down : PointerEventKind::Up, kMousePointerId, liveMousePosition});
}

// finger is the caller's id; fingerId is the small number given to the game.
void InputState::FeedTouch(int64_t finger, TouchPhase phase, Vector2 p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    // Ended touches stay in the list until they have been reported, so the same finger can appear
    // twice; just the one still active matches.
    auto active = std::find_if(liveTouches.begin(), liveTouches.end(),
                               [&](const LiveTouch& t) { return t.finger == finger && !t.ended; });
    if (phase == TouchPhase::Began) liveActivity = true;
    switch (phase) {
    case TouchPhase::Began: {
        // A second Began without an end in between: the old touch is cancelled so that its Down
        // event gets a matching end.
        if (active != liveTouches.end()) {
            active->ended = true;
            active->endPhase = TouchPhase::Canceled;
            pendingPointerEvents.push_back({PointerEventKind::Cancel, active->fingerId, active->position});
        }
        // Takes the lowest free id; with 0 and 2 in use the new touch gets 1. Ended touches not
        // yet reported still occupy theirs.
        int id = 0;
        while (std::any_of(liveTouches.begin(), liveTouches.end(),
                           [&](const LiveTouch& t) { return t.fingerId == id; }))
            ++id;
        LiveTouch t;
        t.finger = finger;
        t.fingerId = id;
        t.position = t.reported = p;
        t.began = true;
        liveTouches.push_back(t);
        pendingPointerEvents.push_back({PointerEventKind::Down, id, p});
        break;
    }
    case TouchPhase::Moved:
        if (active == liveTouches.end() || active->position == p) return;
        active->position = p;
        active->moved = true;
        pendingPointerEvents.push_back({PointerEventKind::Move, active->fingerId, p});
        break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
        if (active == liveTouches.end()) return;
        // A lift at a new place moves the touch there first, so the final delta includes that
        // step. A cancel keeps the last known position.
        if (!(active->position == p) && phase == TouchPhase::Ended) {
            active->position = p;
            active->moved = true;
        }
        active->ended = true;
        active->endPhase = phase;
        pendingPointerEvents.push_back(
            {phase == TouchPhase::Ended ? PointerEventKind::Up : PointerEventKind::Cancel, active->fingerId,
             active->position});
        break;
    case TouchPhase::Stationary: break;
    }
}

void InputState::FeedPadConnected(int pad, bool connected) {
    if (!ValidPad(pad)) return;
    Pad& p = pads[static_cast<size_t>(pad)];
    // Live inputs are released too, so a button held while unplugging is not still down when the
    // pad comes back.
    if (!connected) {
        for (Digital& b : p.buttons) b.Feed(false);
        p.liveAxes.fill(0.0f);
    }
    p.connected = connected;
}

// Input from a pad also marks it as connected. Non-finite values become 0, and a stick counts as
// activity just beyond kActivityStick, so slight drift does not.
void InputState::FeedPadAxis(int pad, SDL_GameControllerAxis axis, float value) {
    if (!ValidPad(pad) || axis <= SDL_CONTROLLER_AXIS_INVALID || axis >= SDL_CONTROLLER_AXIS_MAX) return;
    Pad& p = pads[static_cast<size_t>(pad)];
    p.connected = true;
    p.liveAxes[static_cast<size_t>(axis)] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    liveActivity = liveActivity || std::fabs(p.liveAxes[static_cast<size_t>(axis)]) > kActivityStick;
}

void InputState::FeedPadButton(int pad, SDL_GameControllerButton button, bool down) {
    if (!ValidPad(pad) || button <= SDL_CONTROLLER_BUTTON_INVALID || button >= SDL_CONTROLLER_BUTTON_MAX)
        return;
    Pad& p = pads[static_cast<size_t>(pad)];
    p.connected = true;
    p.buttons[static_cast<size_t>(button)].Feed(down);
    liveActivity = liveActivity || down;
}

// Lets go of the devices through the live state, so the releases show up as up edges in the next
// BeginFrame. Pads stay connected and axis overrides stay set.
void InputState::ReleaseAll() {
    for (Digital& k : keys) k.Feed(false);
    // Goes through FeedMouseButton so that a held primary button also sends its pointer Up;
    // passing the current position avoids a Move.
    for (int b = 0; b < kMouseButtons; ++b) FeedMouseButton(b, false, liveMousePosition);
    for (Pad& p : pads) {
        for (Digital& b : p.buttons) b.Feed(false);
        p.liveAxes.fill(0.0f);
    }
    for (LiveTouch& t : liveTouches) {
        if (t.ended) continue;
        t.ended = true;
        t.endPhase = TouchPhase::Canceled;
        pendingPointerEvents.push_back({PointerEventKind::Cancel, t.fingerId, t.position});
    }
}

// Holds until ClearAxisOverride and skips smoothing and dead zone. The value is limited to -1..1,
// so 5 is stored as 1 and NaN as 0. The name need not exist in the bindings.
void InputState::SetAxisOverride(std::string_view axis, float value) {
    const float v = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    for (auto& [name, existing] : overrides) {
        if (name == axis) {
            existing = v;
            return;
        }
    }
    overrides.emplace_back(std::string(axis), v);
}

void InputState::ClearAxisOverride(std::string_view axis) {
    std::erase_if(overrides, [&](const auto& o) { return o.first == axis; });
}

// Reads committed values, so within BeginFrame it must run after the Commit loops. A negative pad
// accepts any slot.
bool InputState::AnyHeld(const std::vector<SDL_Scancode>& keyList, int pad,
                         const std::vector<SDL_GameControllerButton>& padButtons) const {
    for (SDL_Scancode k : keyList)
        if (GetKey(k)) return true;
    for (SDL_GameControllerButton b : padButtons)
        for (int i = 0; i < InputConfig::kMaxPads; ++i)
            if ((pad < 0 || pad == i) && PadButton(i, b)) return true;
    return false;
}

// Finds presses that AnyHeld misses because the key was released again before the frame began.
bool InputState::AnyWentDown(const InputConfig::Button& b) const {
    for (SDL_Scancode k : b.keys)
        if (GetKeyDown(k)) return true;
    for (SDL_GameControllerButton button : b.padButtons)
        for (int i = 0; i < InputConfig::kMaxPads; ++i) {
            const Pad& p = pads[static_cast<size_t>(i)];
            if ((b.pad < 0 || b.pad == i) && p.connected && p.buttons[static_cast<size_t>(button)].down)
                return true;
        }
    return false;
}

float InputState::StickValue(const InputConfig::Axis& a) const {
    if (a.padAxis <= SDL_CONTROLLER_AXIS_INVALID || a.padAxis >= SDL_CONTROLLER_AXIS_MAX) return 0.0f;
    float v = 0.0f;
    for (int i = 0; i < InputConfig::kMaxPads; ++i)
        if (a.pad < 0 || a.pad == i) v = LargerMagnitude(v, PadAxis(i, a.padAxis));
    if (a.invert) v = -v;
    // Clamped here as well, since bindings built in code do not pass the parser's range check; a
    // dead zone of 1 would divide by 0.
    const float dead = std::clamp(a.deadZone, 0.0f, 0.99f);
    const float magnitude = std::abs(v);
    if (magnitude <= dead) return 0.0f;
    // Rescales so the value grows from 0 at the edge of the dead zone: with 0.19, a stick at 0.595
    // gives 0.405 / 0.81 = 0.5, and 1 stays 1.
    return std::copysign(std::min(1.0f, (magnitude - dead) / (1.0f - dead)), v);
}

// Call once per frame after feeding. Devices are committed first because the named buttons and
// axes below are computed from them.
void InputState::BeginFrame(float dt) {
    // An unusable time step becomes 0: smoothed axes with a non-zero rate stand still, while
    // presses and releases are still committed.
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    ++frame;
    activity = liveActivity;
    liveActivity = false;
    for (Digital& k : keys) k.Commit();
    for (Digital& b : mouseButtons) b.Commit();
    for (Pad& p : pads) {
        p.axes = p.liveAxes;
        for (Digital& b : p.buttons) b.Commit();
    }
    mousePosition = liveMousePosition;

    touches.clear();
    for (LiveTouch& t : liveTouches) {
        Touch out;
        out.fingerId = t.fingerId;
        out.position = t.position;
        // Measured from the position reported last frame, so several moves between frames add up
        // to one delta.
        out.deltaPosition = t.position - t.reported;
        // Began is tested before ended, so a quick tap reads Began in this frame and its end phase
        // in the next. reportedEnd is set just in the second case, which keeps the touch alive
        // until then.
        if (t.began) {
            out.phase = TouchPhase::Began;
            t.began = false;
        } else if (t.ended) {
            out.phase = t.endPhase;
            t.reportedEnd = true;
        } else {
            out.phase = t.moved ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        t.moved = false;
        t.reported = t.position;
        touches.push_back(out);
    }
    // Ended touches were reported once; they go now (a touch that began and ended since the
    // last frame is reported as begun now and as ended next frame).
    std::erase_if(liveTouches, [](const LiveTouch& t) { return t.reportedEnd; });

    // The swap publishes the new events; the clear then discards last frame's, which the swap
    // moved into the pending list.
    pointerEvents.swap(pendingPointerEvents);
    pendingPointerEvents.clear();

    for (size_t i = 0; i < config.buttons.size(); ++i) {
        const InputConfig::Button& b = config.buttons[i];
        ButtonState& s = buttonStates[i];
        const bool wasHeld = s.held;
        const bool pressed = AnyWentDown(b);
        s.held = AnyHeld(b.keys, b.pad, b.padButtons);
        // A second key of the same button pressed while the first is held is not a new press.
        s.down = pressed && !wasHeld;
        // Including pressed lets a tap within one frame report down and up together although held
        // was never true.
        s.up = (wasHeld || pressed) && !s.held;
    }

    for (size_t i = 0; i < config.axes.size(); ++i) {
        const InputConfig::Axis& a = config.axes[i];
        AxisState& s = axisStates[i];
        // Opposite directions held together cancel to 0, and the axis then falls back by gravity.
        const float target = (AnyHeld(a.positiveKeys, a.pad, a.positivePadButtons) ? 1.0f : 0.0f) -
                             (AnyHeld(a.negativeKeys, a.pad, a.negativePadButtons) ? 1.0f : 0.0f);
        float digital = s.digital;
        if (target != 0.0f) {
            // With sensitivity 3 and a step of 0.1 s, going from -0.8 towards +1 gives 0.3 with
            // snap and -0.5 without.
            if (a.snap && digital * target < 0.0f) digital = 0.0f;
            digital = a.sensitivity > 0.0f ? MoveTowards(digital, target, a.sensitivity * dt) : target;
        } else {
            digital = a.gravity > 0.0f ? MoveTowards(digital, 0.0f, a.gravity * dt) : 0.0f;
        }
        s.digital = digital;
        const float stick = StickValue(a);
        // value uses the smoothed keys and raw their immediate target. The stick is unsmoothed in
        // both, and the keys win a tie.
        s.value = LargerMagnitude(digital, stick);
        s.raw = LargerMagnitude(target, stick);
    }
}

int InputState::AxisIndex(std::string_view name) const {
    for (size_t i = 0; i < config.axes.size(); ++i)
        if (config.axes[i].name == name) return static_cast<int>(i);
    return -1;
}

int InputState::ButtonIndex(std::string_view name) const {
    for (size_t i = 0; i < config.buttons.size(); ++i)
        if (config.buttons[i].name == name) return static_cast<int>(i);
    return -1;
}

// A pointer tells an override of 0 apart from none. It is valid until the overrides change.
const float* InputState::Override(std::string_view name) const {
    for (const auto& [n, v] : overrides)
        if (n == name) return &v;
    return nullptr;
}

// Getters are usually polled every frame, so each kind and name is logged once. The kind is part
// of the key, so an axis and a button of the same name are reported separately.
void InputState::WarnUnknown(std::string_view kind, std::string_view name) const {
    std::string key = std::string(kind) + ":" + std::string(name);
    if (std::find(warned.begin(), warned.end(), key) != warned.end()) return;
    warned.push_back(std::move(key));
    Log::Warning("input: no " + std::string(kind) + " named \"" + std::string(name) +
                 "\" in the input bindings; it reads as released");
}

// The override is checked first, so it also works for an unbound name and then causes no warning.
float InputState::GetAxis(std::string_view name) const {
    if (const float* o = Override(name)) return *o;
    const int i = AxisIndex(name);
    if (i < 0) {
        WarnUnknown("axis", name);
        return 0.0f;
    }
    return axisStates[static_cast<size_t>(i)].value;
}

float InputState::GetAxisRaw(std::string_view name) const {
    if (const float* o = Override(name)) return *o;
    const int i = AxisIndex(name);
    if (i < 0) {
        WarnUnknown("axis", name);
        return 0.0f;
    }
    return axisStates[static_cast<size_t>(i)].raw;
}

bool InputState::GetButton(std::string_view name) const {
    const int i = ButtonIndex(name);
    if (i < 0) WarnUnknown("button", name);
    return i >= 0 && buttonStates[static_cast<size_t>(i)].held;
}

// True for the one frame in which the press was committed; polling less often than once per frame
// can miss it.
bool InputState::GetButtonDown(std::string_view name) const {
    const int i = ButtonIndex(name);
    if (i < 0) WarnUnknown("button", name);
    return i >= 0 && buttonStates[static_cast<size_t>(i)].down;
}

bool InputState::GetButtonUp(std::string_view name) const {
    const int i = ButtonIndex(name);
    if (i < 0) WarnUnknown("button", name);
    return i >= 0 && buttonStates[static_cast<size_t>(i)].up;
}

bool InputState::GetKey(SDL_Scancode key) const {
    return key > SDL_SCANCODE_UNKNOWN && key < SDL_NUM_SCANCODES && keys[static_cast<size_t>(key)].held;
}

bool InputState::GetKeyDown(SDL_Scancode key) const {
    return key > SDL_SCANCODE_UNKNOWN && key < SDL_NUM_SCANCODES && keys[static_cast<size_t>(key)].down;
}

bool InputState::GetKeyUp(SDL_Scancode key) const {
    return key > SDL_SCANCODE_UNKNOWN && key < SDL_NUM_SCANCODES && keys[static_cast<size_t>(key)].up;
}

bool InputState::GetMouseButton(int button) const {
    return button >= 0 && button < kMouseButtons && mouseButtons[static_cast<size_t>(button)].held;
}

bool InputState::GetMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtons && mouseButtons[static_cast<size_t>(button)].down;
}

bool InputState::GetMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtons && mouseButtons[static_cast<size_t>(button)].up;
}

// An index out of range gives a default Touch instead of failing.
Touch InputState::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) return {};
    return touches[static_cast<size_t>(index)];
}

bool InputState::PadConnected(int pad) const {
    return ValidPad(pad) && pads[static_cast<size_t>(pad)].connected;
}

// Checks the connection at the time of the call, so a pad unplugged in mid-frame reads 0 at once,
// before its axes are committed again.
float InputState::PadAxis(int pad, SDL_GameControllerAxis axis) const {
    if (!PadConnected(pad) || axis <= SDL_CONTROLLER_AXIS_INVALID || axis >= SDL_CONTROLLER_AXIS_MAX)
        return 0.0f;
    return pads[static_cast<size_t>(pad)].axes[static_cast<size_t>(axis)];
}

bool InputState::PadButton(int pad, SDL_GameControllerButton button) const {
    if (!PadConnected(pad) || button <= SDL_CONTROLLER_BUTTON_INVALID || button >= SDL_CONTROLLER_BUTTON_MAX)
        return false;
    return pads[static_cast<size_t>(pad)].buttons[static_cast<size_t>(button)].held;
}

} // namespace platform
