// InputState: what the keyboard, mouse, touch screen and game pads are doing, frame by frame.
//
// Feeding and reading are split by BeginFrame. The window layer (from SDL events) and input
// sources (ScriptedInput) feed changes as they happen; BeginFrame(unscaledDelta) then makes them
// this frame's state: keys and buttons held, the edges (went down / went up since the previous
// BeginFrame; a press and release between two BeginFrames reads as both edges and not held), the
// touches with their phases, the pointer events for the UI, and the axes, which move towards their
// targets by the given time. Reads during the frame see that state only, so every component of a
// frame sees the same input.
//
// Positions are screen pixels, origin at the lower-left corner, y up; WindowToScreen converts SDL
// window coordinates (origin top left). Keys are SDL scancodes; pads are slots 0..7 in the order
// the window assigns them (FeedPadConnected), axes and buttons SDL game-controller ones, stick
// values from -1 to 1. Touch finger ids may be any 64-bit value (SDL's); the state hands out small
// ids (see Touch). The window layer should not feed the mouse events SDL synthesises from touches
// (SDL_TOUCH_MOUSEID), or a finger would be seen twice.
#pragma once

#include <SDL_gamecontroller.h>
#include <SDL_scancode.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/input/InputConfig.h"
#include "platform/input/Touch.h"

namespace platform {

class InputState {
public:
    static constexpr int kMouseButtons = 3; // 0 primary, 1 secondary, 2 middle
    static constexpr int kMousePointerId = -1;

    enum class PointerEventKind { Down, Move, Up, Cancel };
    struct PointerEvent {
        PointerEventKind kind;
        int pointerId; // kMousePointerId for the primary mouse button, else the touch's finger id
        Vector2 position;
        bool operator==(const PointerEvent&) const = default;
    };

    InputState();
    explicit InputState(InputConfig config);

    void SetBindings(InputConfig config);
    const InputConfig& Bindings() const { return config; }

    // Feeding.
    void FeedKey(SDL_Scancode key, bool down);
    void FeedMouseMove(Vector2 screenPosition);
    void FeedMouseButton(int button, bool down, Vector2 screenPosition);
    // Began, Moved, Ended or Canceled (Stationary is ignored). A Moved or Ended for a finger that
    // never began is ignored; a Began for a finger already down restarts it.
    void FeedTouch(int64_t finger, TouchPhase phase, Vector2 screenPosition);
    void FeedPadConnected(int pad, bool connected);
    void FeedPadAxis(int pad, SDL_GameControllerAxis axis, float value);
    void FeedPadButton(int pad, SDL_GameControllerButton button, bool down);
    // Everything lets go (the window lost focus): keys, buttons, pads, the mouse; touches cancel.
    void ReleaseAll();
    // A scripted value for an axis until cleared; it replaces what the devices say (raw and smoothed).
    void SetAxisOverride(std::string_view axis, float value);
    void ClearAxisOverride(std::string_view axis);

    // Makes the fed changes this frame's state and moves the axes by dt seconds.
    void BeginFrame(float unscaledDeltaTime);
    uint64_t FrameCount() const { return frame; }

    // Reading (this frame's state).
    bool GetKey(SDL_Scancode key) const;
    bool GetKeyDown(SDL_Scancode key) const;
    bool GetKeyUp(SDL_Scancode key) const;
    // Unknown names read 0 / false (reported once through Log).
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector2 MousePosition() const { return mousePosition; }
    int TouchCount() const { return static_cast<int>(touches.size()); }
    // Out of range gives a default Touch.
    Touch GetTouch(int index) const;
    bool PadConnected(int pad) const;
    float PadAxis(int pad, SDL_GameControllerAxis axis) const;
    bool PadButton(int pad, SDL_GameControllerButton button) const;
    const std::vector<PointerEvent>& FramePointerEvents() const { return pointerEvents; }
    // Whether a person did anything since the last frame: a key, mouse or pad button pressed, the
    // mouse moved, a touch began or a pad stick pushed past kActivityStick. Scripted axis
    // overrides (computer drivers) are not people and do not count.
    bool AnyActivity() const { return activity; }
    static constexpr float kActivityStick = 0.5f;

    static Vector2 WindowToScreen(float windowX, float windowY, float windowHeight) {
        return {windowX, windowHeight - windowY};
    }

private:
    // One digital input: live (as fed) and this frame's view.
    struct Digital {
        bool live = false;
        bool wentDown = false; // since the last BeginFrame
        bool wentUp = false;
        bool held = false;
        bool down = false;
        bool up = false;
        void Feed(bool d);
        void Commit();
    };
    struct Pad {
        bool connected = false;
        std::array<float, SDL_CONTROLLER_AXIS_MAX> liveAxes{};
        std::array<float, SDL_CONTROLLER_AXIS_MAX> axes{};
        std::array<Digital, SDL_CONTROLLER_BUTTON_MAX> buttons{};
    };
    struct LiveTouch {
        int64_t finger = 0;
        int fingerId = 0;
        Vector2 position;
        Vector2 reported; // position at the last BeginFrame
        bool began = false;
        bool moved = false;
        bool ended = false;
        bool reportedEnd = false;
        TouchPhase endPhase = TouchPhase::Ended;
    };
    struct AxisState {
        float digital = 0.0f; // the smoothed key / pad-button part
        float value = 0.0f;
        float raw = 0.0f;
    };
    struct ButtonState {
        bool held = false, down = false, up = false;
    };

    bool AnyHeld(const std::vector<SDL_Scancode>& keys, int pad,
                 const std::vector<SDL_GameControllerButton>& b) const;
    bool AnyWentDown(const InputConfig::Button& b) const;
    float StickValue(const InputConfig::Axis& a) const;
    int AxisIndex(std::string_view name) const;
    int ButtonIndex(std::string_view name) const;
    const float* Override(std::string_view name) const;
    void WarnUnknown(std::string_view kind, std::string_view name) const;
    bool ValidPad(int pad) const { return pad >= 0 && pad < InputConfig::kMaxPads; }

    InputConfig config;
    uint64_t frame = 0;
    std::array<Digital, SDL_NUM_SCANCODES> keys{};
    std::array<Digital, kMouseButtons> mouseButtons{};
    std::array<Pad, InputConfig::kMaxPads> pads{};
    Vector2 liveMousePosition;
    Vector2 mousePosition;
    std::vector<LiveTouch> liveTouches;
    std::vector<Touch> touches;
    std::vector<PointerEvent> pendingPointerEvents;
    std::vector<PointerEvent> pointerEvents;
    std::vector<AxisState> axisStates;     // parallel to config.axes
    std::vector<ButtonState> buttonStates; // parallel to config.buttons
    std::vector<std::pair<std::string, float>> overrides;
    mutable std::vector<std::string> warned;
    bool liveActivity = false; // since the last BeginFrame
    bool activity = false;     // this frame's
};

} // namespace platform
