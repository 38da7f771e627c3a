/*
 * Collects SDL events between frames and replays them onto the input state when pumped.
 * HandleEvent filters what the window delivers, converts positions and appends to pending; Pump
 * walks that queue in order and then empties it. Pads take a second path: they are opened or
 * closed as soon as their event arrives, which fills or frees a slot, while the state and the pad
 * handlers hear of it from the queue. Both halves share slots, whose fedAxes remember the last
 * value queued for each axis, so a value read directly from a pad is queued only if it differs.
 */
#include "platform/input/SdlInputSource.h"

#include <SDL.h>
#include <algorithm>
#include <string>

#include "platform/app/Window.h"
#include "platform/core/Log.h"
#include "platform/input/InputState.h"

namespace platform {

namespace {

SdlInputSource* current = nullptr;

// Finger ids are unique per touch device only; a second device must not continue the first one's
// fingers.
int64_t FingerKey(const SDL_TouchFingerEvent& f) {
    // The touch id goes into the upper 32 bits: finger 3 gives 4294967299 on touch device 1 and
    // 8589934595 on device 2. The unsigned casts keep the shift well defined for negative ids.
    return static_cast<int64_t>(static_cast<uint64_t>(f.fingerId) ^ (static_cast<uint64_t>(f.touchId) << 32));
}

bool FromIndirectDevice(SDL_TouchID touch) {
    const SDL_TouchDeviceType type = SDL_GetTouchDeviceType(touch);
    return type == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || type == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE;
}

std::string PadName(SDL_GameController* controller) {
    const char* name = SDL_GameControllerName(controller);
    return name ? name : "game pad";
}

} // namespace

SdlInputSource* SdlInputSource::Current() {
    return current;
}

SdlInputSource::SdlInputSource(Window& window) {
    current = this;
    pending.reserve(256);
    // Failure is not fatal: keyboard, mouse and touch still work, OpenPad returns early and the
    // destructor leaves the subsystem alone.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        controllersStarted = true;
        // Pads plugged in before now arrive as device-added events with the next poll.
    } else {
        Log::Warning(std::string("input: no game pads (") + SDL_GetError() + ")");
    }
    // Without an SDL window the id stays 0: RefreshSize then does nothing, and HandleEvent accepts
    // window events of any id.
    if (window.Sdl()) windowId = SDL_GetWindowID(window.Sdl());
    // Sizes are read before subscribing, so the first event is already converted with them.
    RefreshSize();
    window.rawEvent.Add(this, &SdlInputSource::HandleEvent);
}

SdlInputSource::~SdlInputSource() {
    // An older source that dies after a newer one was made must not clear the newer one's pointer.
    if (current == this) current = nullptr;
    // Pads are closed while the subsystem they belong to is still running.
    for (PadSlot& s : slots)
        if (s.controller) SDL_GameControllerClose(s.controller);
    if (controllersStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// With an 800x600 window of 1600x1200 pixels, point (10, 20) becomes x = 10.5 * 2 = 21 and y =
// 1200 - 20.5 * 2 = 1159. A window size of zero falls back to a scale of 1 instead of dividing by
// it.
Vector2 SdlInputSource::WindowPointToScreen(float x, float y, Vector2 windowSize, Vector2 pixelSize) {
    const float sx = windowSize.x > 0.0f ? pixelSize.x / windowSize.x : 1.0f;
    const float sy = windowSize.y > 0.0f ? pixelSize.y / windowSize.y : 1.0f;
    return {(x + 0.5f) * sx, pixelSize.y - (y + 0.5f) * sy};
}

Vector2 SdlInputSource::TouchPointToScreen(float x, float y, Vector2 pixelSize) {
    // A finger on the very edge would otherwise land just outside the screen's half-open rectangle.
    const float maxX = std::max(0.0f, pixelSize.x - 0.5f), maxY = std::max(0.0f, pixelSize.y - 0.5f);
    // At a height of 1080, y = 0 gives 1080 and is clamped to 1079.5. The bounds above never drop
    // below 0, because std::clamp needs its upper bound to be no less than its lower one.
    return {std::clamp(x * pixelSize.x, 0.0f, maxX), std::clamp((1.0f - y) * pixelSize.y, 0.0f, maxY)};
}

int SdlInputSource::MouseButtonIndex(int sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

float SdlInputSource::AxisValue(int16_t sdlValue) {
    // The negative end reaches one step further: -32768 / 32767 is just below -1, so the clamp is
    // needed.
    return std::clamp(static_cast<float>(sdlValue) / 32767.0f, -1.0f, 1.0f);
}

int SdlInputSource::ConnectedPadCount() const {
    return static_cast<int>(
        std::count_if(slots.begin(), slots.end(), [](const PadSlot& s) { return s.controller; }));
}

bool SdlInputSource::SlotInUse(int slot) const {
    // The range is tested before the index is used, so a caller may pass any int, -1 included.
    return slot >= 0 && slot < InputConfig::kMaxPads && slots[static_cast<size_t>(slot)].controller;
}

// Empty slots are skipped explicitly, since they hold instance -1 and a search for -1 would
// otherwise match one.
int SdlInputSource::SlotOf(SDL_JoystickID instance) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].controller && slots[i].instance == instance) return static_cast<int>(i);
    return -1;
}

void SdlInputSource::RefreshSize() {
    // Looking the window up by id gives null once it is gone; the last sizes then stay in use.
    SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!w) return;
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_Renderer* r = SDL_GetRenderer(w);
    // The renderer's output size is preferred; the window's own pixel size serves when there is no
    // renderer or the query fails.
    if (!r || SDL_GetRendererOutputSize(r, &pw, &ph) != 0) SDL_GetWindowSizeInPixels(w, &pw, &ph);
    // A minimised window reports zero; keep the last useful size.
    if (ww > 0 && wh > 0) windowSize = {static_cast<float>(ww), static_cast<float>(wh)};
    if (pw > 0 && ph > 0) pixelSize = {static_cast<float>(pw), static_cast<float>(ph)};
}

void SdlInputSource::Record(const SDL_Event& event, Vector2 position, int slot) {
    pending.push_back({event, position, slot});
}

void SdlInputSource::OpenPad(int deviceIndex) {
    if (!controllersStarted || !SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning(std::string("input: cannot open game pad: ") + SDL_GetError());
        return;
    }
    const SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // SDL may announce a pad twice (once while starting up); the second opening only adds a
    // reference, which goes back at once.
    if (SlotOf(instance) >= 0) {
        SDL_GameControllerClose(controller);
        return;
    }
    // The search runs from slot 0, which is what gives a new pad the lowest free slot.
    auto free = std::find_if(slots.begin(), slots.end(), [](const PadSlot& s) { return !s.controller; });
    if (free == slots.end()) {
        Log::Warning("input: " + PadName(controller) + " not used: " + std::to_string(InputConfig::kMaxPads) +
                     " game pads are connected already");
        SDL_GameControllerClose(controller);
        return;
    }
    free->controller = controller;
    free->instance = instance;
    const int slot = static_cast<int>(free - slots.begin());
    Log::Info("input: " + PadName(controller) + " connected as game pad " + std::to_string(slot));

    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEADDED;
    // From here on the event carries the instance id, not the device index SDL announced the pad
    // with.
    e.cdevice.which = instance;
    // Queued ahead of the axis and button events below, so Pump connects the slot before feeding
    // it any values.
    Record(e, {}, slot);
    // SDL reports changes only: a stick already off centre, or a button held while plugging in,
    // is fed as if it had just moved there.
    free->fedAxes.fill(0);
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
        const Sint16 v = SDL_GameControllerGetAxis(controller, static_cast<SDL_GameControllerAxis>(a));
        if (v != 0) RecordAxis(slot, a, v);
    }
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        if (!SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(b))) continue;
        SDL_Event d{};
        d.type = SDL_CONTROLLERBUTTONDOWN;
        d.cbutton.which = instance;
        d.cbutton.button = static_cast<Uint8>(b);
        d.cbutton.state = SDL_PRESSED;
        Record(d, {}, slot);
    }
}

// An instance without a slot, such as a pad refused because all slots were taken, is ignored.
void SdlInputSource::ClosePad(SDL_JoystickID instance) {
    const int slot = SlotOf(instance);
    if (slot < 0) return;
    PadSlot& s = slots[static_cast<size_t>(slot)];
    Log::Info("input: " + PadName(s.controller) + " (game pad " + std::to_string(slot) + ") disconnected");
    SDL_GameControllerClose(s.controller);
    // The slot is free at once, so another pad may take it before the next Pump. Events already
    // queued keep their slot number and replay in order: old pad's input, removal, new pad's
    // arrival.
    s = PadSlot{};
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = instance;
    Record(e, {}, slot);
}

void SdlInputSource::HandleEvent(const SDL_Event* event) {
    if (!event) return;
    const SDL_Event& e = *event;
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Key repeats are dropped; the state hears only of real presses and releases.
        if (e.key.repeat == 0) Record(e);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
            Record(e, WindowPointToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y),
                                          windowSize, pixelSize));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Buttons without an index are dropped here, so Pump passes on only 0, 1 or 2.
        if (e.button.which != SDL_TOUCH_MOUSEID && MouseButtonIndex(e.button.button) >= 0)
            Record(e, WindowPointToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y),
                                          windowSize, pixelSize));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        if (!FromIndirectDevice(e.tfinger.touchId))
            Record(e, TouchPointToScreen(e.tfinger.x, e.tfinger.y, pixelSize));
        break;
    // For an arrival SDL puts a device index in which, for a removal an instance id; hence the
    // different parameters of OpenPad and ClosePad.
    case SDL_CONTROLLERDEVICEADDED: OpenPad(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: ClosePad(e.cdevice.which); break;
    case SDL_CONTROLLERAXISMOTION:
        if (const int slot = SlotOf(e.caxis.which); slot >= 0) {
            Record(e, {}, slot);
            // Keeping fedAxes in step stops CatchUpPadAxes from queuing the same value again; the
            // test guards the array index.
            if (e.caxis.axis < SDL_CONTROLLER_AXIS_MAX)
                slots[static_cast<size_t>(slot)].fedAxes[e.caxis.axis] = e.caxis.value;
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (const int slot = SlotOf(e.cbutton.which); slot >= 0) Record(e, {}, slot);
        break;
    case SDL_WINDOWEVENT:
        if (windowId != 0 && e.window.windowID != windowId) break;
        // Queued rather than acted on at once, to keep its place in the order: a key pressed
        // before the loss is let go, one pressed after it stays down.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            Record(e);
        else
            RefreshSize(); // a resize, a move to another screen, being shown...
        break;
    default: break;
    }
}

// Makes up a motion event so that values read directly take the same path through Pump as SDL's
// own. Slot and axis index arrays unchecked, so both must be in range.
void SdlInputSource::RecordAxis(int slot, int axis, int16_t value) {
    PadSlot& pad = slots[static_cast<size_t>(slot)];
    SDL_Event m{};
    m.type = SDL_CONTROLLERAXISMOTION;
    m.caxis.which = pad.instance;
    m.caxis.axis = static_cast<Uint8>(axis);
    m.caxis.value = value;
    Record(m, {}, slot);
    pad.fedAxes[static_cast<size_t>(axis)] = value;
}

// If an axis was last fed 0 and SDL now reads 12000, one motion event is queued and 12000
// remembered; the next call finds them equal and adds nothing.
void SdlInputSource::CatchUpPadAxes() {
    for (size_t s = 0; s < slots.size(); ++s) {
        if (!slots[s].controller) continue;
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
            const Sint16 v =
                SDL_GameControllerGetAxis(slots[s].controller, static_cast<SDL_GameControllerAxis>(a));
            if (v != slots[s].fedAxes[static_cast<size_t>(a)]) RecordAxis(static_cast<int>(s), a, v);
        }
    }
}

void SdlInputSource::Pump(InputState& state) {
    // Runs before the replay, so what it finds reaches the state in this same Pump, after the
    // events that were already waiting.
    if (catchUpPadAxes) CatchUpPadAxes();
    // By index over copies: a pad handler may pump the window, which records more.
    for (size_t i = 0; i < pending.size(); ++i) {
        // The copy matters: recording during a handler can reallocate pending and would leave a
        // reference dangling. The loop rereads the size, so such late events are replayed too.
        const Pending p = pending[i];
        const SDL_Event& e = p.event;
        switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: state.FeedKey(e.key.keysym.scancode, e.type == SDL_KEYDOWN); break;
        case SDL_MOUSEMOTION: state.FeedMouseMove(p.position); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            state.FeedMouseButton(MouseButtonIndex(e.button.button), e.type == SDL_MOUSEBUTTONDOWN,
                                  p.position);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                     : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                              : TouchPhase::Moved;
            state.FeedTouch(FingerKey(e.tfinger), phase, p.position);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // The state is updated before the handlers run, so they already see the pad as
            // connected; removal below keeps the same order.
            state.FeedPadConnected(p.slot, true);
            padConnected.Invoke(p.slot);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            state.FeedPadConnected(p.slot, false);
            padDisconnected.Invoke(p.slot);
            break;
        case SDL_CONTROLLERAXISMOTION:
            state.FeedPadAxis(p.slot, static_cast<SDL_GameControllerAxis>(e.caxis.axis),
                              AxisValue(e.caxis.value));
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            state.FeedPadButton(p.slot, static_cast<SDL_GameControllerButton>(e.cbutton.button),
                                e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        // HandleEvent queues window events only for lost focus, so the kind needs no second test.
        case SDL_WINDOWEVENT: state.ReleaseAll(); break;
        default: break;
        }
    }
    pending.clear();
}

} // namespace platform
