// SdlInputSource: the real devices of a windowed run (keyboard, mouse, touch screen, game pads),
// read from the SDL events a Window delivers through its rawEvent and fed into the input state by
// the InputSystem at the start of each frame.
//
// Events are recorded as they arrive (positions converted then, with the window's size of that
// moment) and replayed onto the state, in arrival order, by Pump. Conversions:
//  - mouse: window coordinates to drawable pixels (high-DPI screens have more pixels than window
//    coordinates), at the centre of the pixel under the pointer, y flipped so the origin is the
//    lower-left corner. Mouse events SDL makes up from touches (SDL_TOUCH_MOUSEID) are skipped,
//    or a finger would be seen twice.
//  - touch: every finger is its own touch, so two players can drag at once; SDL's coordinates
//    (0..1 across the window) become drawable pixels, y flipped. Fingers of indirect devices
//    (track pads) move the mouse pointer already and are skipped.
//  - game pads: SDL game controllers, hot-plugged. A pad that arrives takes the lowest free slot
//    (0 = player 0), so pads are players in order of arrival and a replugged pad takes back the
//    slot its predecessor freed. Slots beyond InputConfig::kMaxPads are refused with a message.
//    Stick and trigger values are scaled to -1..1 (0..1); a pad's state when it arrives is fed
//    as if it had just moved there. padConnected / padDisconnected are raised (with the slot)
//    during Pump, when the state sees the change; a race pauses on padDisconnected.
//    Joysticks SDL has no game-controller mapping for are not used.
//  - losing the window focus lets go of everything (InputState::ReleaseAll): keys released while
//    another window has the focus never arrive.
//
// The source opens SDL's game-controller subsystem for its lifetime. It listens to the window
// through a checked handler, so either may be destroyed first.
#pragma once

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/app/Browser.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Vector2.h"
#include "platform/input/InputConfig.h"
#include "platform/input/InputSource.h"

namespace platform {

class Window;

class SdlInputSource : public InputSource, public Object {
public:
    explicit SdlInputSource(Window& window);
    ~SdlInputSource() override;

    // The most recently made source that still lives, or null (headless runs have none). Game
    // code subscribes to padDisconnected through it.
    static SdlInputSource* Current();

    // Records one SDL event (the window's rawEvent calls this). Game pads are opened or closed at
    // once; everything else waits for the next Pump.
    void HandleEvent(const SDL_Event* event);
    void Pump(InputState& state) override;

    Event<int> padConnected;
    Event<int> padDisconnected;

    // Whether each Pump also reads the pads' sticks and triggers and feeds any that moved without
    // an event. The browser's SDL takes the first value of each axis after a pad arrives as its
    // rest position and reports no motion for it, so a stick's first push would be lost there; on
    // by default in the browser build only.
    bool catchUpPadAxes = Browser::kInBrowser;

    // Slots holding a pad right now (as the source sees SDL; the state catches up at Pump).
    int ConnectedPadCount() const;
    bool SlotInUse(int slot) const;

    // A point in window coordinates (origin top left, integral SDL mouse coordinates) to screen
    // pixels (origin lower left): the centre of the drawable pixel under it.
    static Vector2 WindowPointToScreen(float x, float y, Vector2 windowSize, Vector2 pixelSize);
    // A touch point in SDL's normalised window coordinates (0..1, origin top left) to screen
    // pixels, kept on the screen.
    static Vector2 TouchPointToScreen(float x, float y, Vector2 pixelSize);
    // SDL_BUTTON_LEFT / RIGHT / MIDDLE to the state's 0 / 1 / 2; -1 for the others.
    static int MouseButtonIndex(int sdlButton);
    // SDL stick and trigger values (-32768..32767) to -1..1.
    static float AxisValue(int16_t sdlValue);

private:
    // One arrival: the SDL event, its position in screen pixels and the pad slot it belongs to.
    struct Pending {
        SDL_Event event;
        Vector2 position;
        int slot = -1;
    };
    struct PadSlot {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID instance = -1;
        // The value of each axis as last fed to the state.
        std::array<int16_t, SDL_CONTROLLER_AXIS_MAX> fedAxes{};
    };

    void RefreshSize();
    void OpenPad(int deviceIndex);
    void ClosePad(SDL_JoystickID instance);
    int SlotOf(SDL_JoystickID instance) const;
    void Record(const SDL_Event& event, Vector2 position = {}, int slot = -1);
    void RecordAxis(int slot, int axis, int16_t value);
    void CatchUpPadAxes();

    uint32_t windowId = 0;
    Vector2 windowSize{1.0f, 1.0f};
    Vector2 pixelSize{1.0f, 1.0f};
    bool controllersStarted = false;
    std::array<PadSlot, InputConfig::kMaxPads> slots{};
    std::vector<Pending> pending;
};

} // namespace platform
