/*
 * Sends made-up SDL events and virtual pads through a real window and engine and checks what
 * reaches the InputState. A test pushes events or changes a pad and then calls Frame, which pumps
 * the SDL queue, lets the source translate the events and starts a new input frame; nothing is
 * visible before that call. SDL's queue, event filter and pad list are shared by the whole
 * process, so whatever a test attaches or installs has to be undone before the next one. The last
 * test needs no window and checks only the conversions.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/app/Window.h"
#include "platform/app/WindowSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/input/SdlInputSource.h"
#include "platform/ui/Canvas.h"

using namespace platform;

namespace {

// A 320 x 240 window on SDL's dummy video driver, pumped by an engine whose input system reads it
// through an SdlInputSource. Events go in through SDL's own queue, as a real device's would.
class SdlInputSourceTest : public ::testing::Test {
protected:
    static constexpr float kWidth = 320, kHeight = 240;

    void SetUp() override {
        // Has to be set before the window is opened, because SDL picks its video driver when video
        // starts. The final 0 keeps a driver that the environment already names.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        // The dummy window never has the keyboard focus, and SDL drops pad input of unfocused
        // programs.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        WindowDef def;
        def.allowInvisibleDriver = true; // the tests' windows live on the dummy driver
        def.width = static_cast<int>(kWidth);
        def.height = static_cast<int>(kHeight);
        window = Window::Open(def);
        // A failure here skips the test body but still runs TearDown, which copes with an empty
        // engine, an empty window and an empty pad list.
        ASSERT_NE(window, nullptr);
        engine = std::make_unique<Engine>();
        engine->AddSystem(std::make_unique<WindowSystem>(*window));
        input = engine->AddSystem(std::make_unique<InputSystem>());
        source = input->AddSource(std::make_unique<SdlInputSource>(*window));
        // The source calls back into the fixture, which is fine for its whole life, since TearDown
        // destroys the engine while the fixture still exists.
        source->padConnected.Add(this, &SdlInputSourceTest::OnConnected);
        source->padDisconnected.Add(this, &SdlInputSourceTest::OnDisconnected);
        Frame(); // whatever SDL had queued
    }
    void TearDown() override {
        // A pad left attached would turn up in the next test and take slot 0 there. The index is
        // looked up anew for each pad, since removing one shifts those behind it.
        for (int device : virtualPads) SDL_JoystickDetachVirtual(DeviceIndexOf(device));
        // The window system and the input source were given a reference to the window, so the
        // engine that owns them goes first.
        engine.reset();
        window.reset();
        Canvas::SetScreenSize({1920, 1080}); // the window set it to its own size
    }

    void Frame() { engine->Frame(1.0 / 60.0); }
    const InputState& State() const { return input->State(); }

    // Takes a copy so that it can be stamped with the current time. SDL_PushEvent returns 1 only
    // if the event was queued, not if a filter dropped it. A failed ASSERT leaves this helper and
    // not the calling test.
    void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void Key(SDL_Scancode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(window->Sdl());
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = key;
        Push(e);
    }
    // SDL gives touch positions as fractions of the window, from 0 to 1 with y counted downwards.
    // The fixed touchId makes all fingers belong to one touch device.
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.pressure = 1.0f;
        Push(e);
    }
    // `which` names the mouse. SDL_TOUCH_MOUSEID there marks an event that SDL derived from a
    // touch.
    void MouseButton(bool down, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(window->Sdl());
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    void WindowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(window->Sdl());
        e.window.event = static_cast<Uint8>(id);
        Push(e);
    }

    // A virtual game pad with every controller axis and button; returns its instance id.
    SDL_JoystickID AttachPad() {
        // The tests use controller axis and button values as joystick indices, so the virtual pad
        // gets as many of each as the controller enums define.
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        EXPECT_GE(index, 0) << SDL_GetError();
        // The device index is only a position in SDL's current list, while the instance id stays
        // with the pad. Therefore the id is what gets stored.
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
        virtualPads.push_back(id);
        return id;
    }
    void DetachPad(SDL_JoystickID id) {
        ASSERT_EQ(SDL_JoystickDetachVirtual(DeviceIndexOf(id)), 0) << SDL_GetError();
        // Taken off the list so that TearDown does not detach it a second time.
        std::erase(virtualPads, id);
    }
    // Turns the lasting id back into the current position, or -1 if the pad is no longer listed.
    // Use the result at once, as the next attach or detach can change it.
    static int DeviceIndexOf(SDL_JoystickID id) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
        return -1;
    }
    // The pad's joystick as the source opened it.
    static SDL_Joystick* Joystick(SDL_JoystickID id) { return SDL_JoystickFromInstanceID(id); }

    void OnConnected(int slot) { connected.push_back(slot); }
    void OnDisconnected(int slot) { disconnected.push_back(slot); }

    std::unique_ptr<Window> window; // outlives the engine, as in the game
    // Declared after the window and so destroyed before it, even without the resets in TearDown.
    std::unique_ptr<Engine> engine;
    // This pointer and `source` only borrow: the engine owns the input system, which owns the
    // source. Both dangle once the engine is reset.
    InputSystem* input = nullptr;
    SdlInputSource* source = nullptr;
    std::vector<SDL_JoystickID> virtualPads;
    // The slots in the order in which the signals reported them, so a test can check the sequence
    // and not just the final state.
    std::vector<int> connected, disconnected;
};

TEST_F(SdlInputSourceTest, KeysArriveWithTheirEdges) {
    Key(SDL_SCANCODE_A, true);
    Frame();
    EXPECT_TRUE(State().GetKeyDown(SDL_SCANCODE_A));
    EXPECT_TRUE(State().GetKey(SDL_SCANCODE_A));
    // The raw value does not ramp, so one frame is enough to see the key act on its axis.
    EXPECT_NE(State().GetAxisRaw("Horizontal1"), 0.0f); // A is one of player 1's keys
    Frame();
    EXPECT_FALSE(State().GetKeyDown(SDL_SCANCODE_A));
    EXPECT_TRUE(State().GetKey(SDL_SCANCODE_A));
    Key(SDL_SCANCODE_A, false);
    Frame();
    EXPECT_TRUE(State().GetKeyUp(SDL_SCANCODE_A));
    EXPECT_FALSE(State().GetKey(SDL_SCANCODE_A));
}

TEST_F(SdlInputSourceTest, TwoFingersAreTwoTouchesInScreenPixelsFromTheLowerLeft) {
    Finger(SDL_FINGERDOWN, 101, 0.25f, 0.25f);
    Finger(SDL_FINGERDOWN, 102, 0.75f, 0.75f);
    Frame();
    ASSERT_EQ(State().TouchCount(), 2);
    const Touch a = State().GetTouch(0), b = State().GetTouch(1);
    EXPECT_NE(a.fingerId, b.fingerId);
    EXPECT_EQ(a.phase, TouchPhase::Began);
    // From fractions to pixels with y turned over: 0.25 x 320 = 80 and (1 - 0.25) x 240 = 180. The
    // second finger lands on (240, 60) in the same way.
    EXPECT_EQ(a.position, (Vector2{80, 180}));
    EXPECT_EQ(b.position, (Vector2{240, 60}));
    const auto& downs = State().FramePointerEvents();
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].kind, InputState::PointerEventKind::Down);
    EXPECT_EQ(downs[1].kind, InputState::PointerEventKind::Down);
    EXPECT_NE(downs[0].pointerId, downs[1].pointerId);

    // The first finger drags while the second lifts.
    Finger(SDL_FINGERMOTION, 101, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 102, 0.75f, 0.75f);
    Frame();
    ASSERT_EQ(State().TouchCount(), 2);
    EXPECT_EQ(State().GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(State().GetTouch(0).position, (Vector2{160, 120}));
    // From (80, 180) to (160, 120). The finger moved down the window, which is a negative step in
    // screen coordinates.
    EXPECT_EQ(State().GetTouch(0).deltaPosition, (Vector2{80, -60}));
    EXPECT_EQ(State().GetTouch(1).phase, TouchPhase::Ended);
    Frame();
    // The lifted finger was listed as Ended for one frame and is now gone; the one still down had
    // no new event and rests.
    ASSERT_EQ(State().TouchCount(), 1);
    EXPECT_EQ(State().GetTouch(0).fingerId, a.fingerId);
    EXPECT_EQ(State().GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(SdlInputSourceTest, TheMouseIsReadButMouseEventsMadeFromTouchesAreNot) {
    // If such an event were taken in, one finger would act twice, as a touch and as a mouse click.
    MouseButton(true, 10, 20, SDL_TOUCH_MOUSEID);
    Frame();
    EXPECT_FALSE(State().GetMouseButton(0));
    EXPECT_TRUE(State().FramePointerEvents().empty());

    MouseButton(true, 10, 20);
    Frame();
    EXPECT_TRUE(State().GetMouseButtonDown(0));
    // The centre of the pixel under the pointer, counted from the bottom.
    EXPECT_EQ(State().MousePosition(), (Vector2{10.5f, kHeight - 20.5f}));
    MouseButton(false, 10, 20);
    Frame();
    EXPECT_TRUE(State().GetMouseButtonUp(0));
}

TEST_F(SdlInputSourceTest, LosingTheFocusLetsGoOfEverything) {
    std::vector<bool> focus;
    struct Recorder {
        std::vector<bool>* out;
        void On(bool f) { out->push_back(f); }
    } recorder{&focus};
    // The recorder is a local object and the window lives on until TearDown, so it has to be
    // removed again at the end of the test.
    window->focusChanged.Add(&recorder, &Recorder::On);
    Key(SDL_SCANCODE_UP, true);
    Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    Frame();
    ASSERT_TRUE(State().GetKey(SDL_SCANCODE_UP));

    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); // told twice, reported once
    Frame();
    EXPECT_FALSE(window->HasFocus());
    // No key-up or finger-up event was pushed. The release comes from the loss of focus alone,
    // since a program without focus may never hear of the real one.
    EXPECT_TRUE(State().GetKeyUp(SDL_SCANCODE_UP));
    ASSERT_EQ(State().TouchCount(), 1);
    // Canceled and not Ended, so that an interrupted touch can be told from a finger that was
    // lifted.
    EXPECT_EQ(State().GetTouch(0).phase, TouchPhase::Canceled);

    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frame();
    EXPECT_TRUE(window->HasFocus());
    // Two loss events and one gain give just two entries, because only a change of state is passed
    // on.
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    window->focusChanged.Remove(&recorder, &Recorder::On);
}

TEST_F(SdlInputSourceTest, AVirtualPadMovesItsSlotAndUnpluggingItIsReported) {
    const SDL_JoystickID pad = AttachPad();
    // The source learns of the pad and opens it during this frame, so the pad can be looked up
    // only afterwards.
    Frame();
    EXPECT_EQ(connected, (std::vector<int>{0}));
    EXPECT_TRUE(State().PadConnected(0));
    EXPECT_FALSE(State().PadConnected(1));

    SDL_Joystick* joystick = Joystick(pad);
    // SDL finds a joystick by its id only while it is open, so a null here would mean that the
    // source has not opened the pad.
    ASSERT_NE(joystick, nullptr);
    // Half of the 16-bit range upwards: -16384 / 32768 = -0.5.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -16384);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    Frame();
    EXPECT_NEAR(State().PadAxis(0, SDL_CONTROLLER_AXIS_LEFTY), -0.5f, 0.01f);
    EXPECT_TRUE(State().PadButton(0, SDL_CONTROLLER_BUTTON_A));
    // The default bindings: pad 0 aims player 0 with the left stick (up is negative in SDL).
    EXPECT_GT(State().GetAxis("Vertical0"), 0.3f);

    DetachPad(pad);
    Frame();
    EXPECT_EQ(disconnected, (std::vector<int>{0}));
    EXPECT_FALSE(State().PadConnected(0));
    // Button A was never let go. Unplugging the pad has to clear it, or it would stay pressed for
    // good.
    EXPECT_FALSE(State().PadButton(0, SDL_CONTROLLER_BUTTON_A));
    EXPECT_EQ(source->ConnectedPadCount(), 0);
}

TEST_F(SdlInputSourceTest, PadsArePlayersInOrderOfArrivalAndAFreedSlotIsReused) {
    const SDL_JoystickID first = AttachPad();
    // A frame between the two attachments makes the order of arrival certain.
    Frame();
    const SDL_JoystickID second = AttachPad();
    Frame();
    EXPECT_EQ(connected, (std::vector<int>{0, 1}));

    DetachPad(first);
    Frame();
    EXPECT_EQ(disconnected, (std::vector<int>{0}));
    EXPECT_FALSE(State().PadConnected(0));
    // Slots do not close up: if the second pad moved to slot 0, its player would change in the
    // middle of a game.
    EXPECT_TRUE(State().PadConnected(1));

    // The second pad keeps being player 1; its input stays in its slot.
    SDL_JoystickSetVirtualButton(Joystick(second), SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
    Frame();
    EXPECT_TRUE(State().PadButton(1, SDL_CONTROLLER_BUTTON_B));
    EXPECT_FALSE(State().PadButton(0, SDL_CONTROLLER_BUTTON_B));

    // A new pad takes the freed slot.
    AttachPad();
    Frame();
    // The third report is slot 0 again, the lowest free one, and not a new slot 2.
    EXPECT_EQ(connected, (std::vector<int>{0, 1, 0}));
    EXPECT_TRUE(State().PadConnected(0));
    EXPECT_EQ(source->ConnectedPadCount(), 2);
}

// The browser's SDL reports no motion for the first value of a pad's axis (it takes it as the rest
// position), so there the source reads the axes itself. Here SDL's axis events are filtered out to
// stand for that.
TEST_F(SdlInputSourceTest, APadAxisThatMovedWithoutAnEventIsCaughtUpWhereAsked) {
    const SDL_JoystickID pad = AttachPad();
    Frame();
    // SDL drops an event when the filter returns 0 and keeps it on 1, so only axis motion is lost
    // while the news of pads still passes. The plus sign turns the lambda into the plain function
    // pointer that SDL expects.
    SDL_SetEventFilter(
        +[](void*, SDL_Event* e) {
            return e->type == SDL_JOYAXISMOTION || e->type == SDL_CONTROLLERAXISMOTION ? 0 : 1;
        },
        nullptr);
    // Removes the filter however the test ends. Left in place, it would swallow the axis events of
    // every later test.
    struct Unfilter {
        ~Unfilter() { SDL_SetEventFilter(nullptr, nullptr); }
    } unfilter;

    // The counter-check comes first: with catching up switched off the value must stay 0, which
    // proves that the filter works and that the later value cannot come from an event.
    source->catchUpPadAxes = false;
    SDL_JoystickSetVirtualAxis(Joystick(pad), SDL_CONTROLLER_AXIS_LEFTY, -16384);
    Frame();
    EXPECT_EQ(State().PadAxis(0, SDL_CONTROLLER_AXIS_LEFTY), 0.0f)
        << "the motion should be unheard without catching up";

    // The stick is not moved again. It still stands at -16384, and the next frame has to find that
    // by reading the pad.
    source->catchUpPadAxes = true;
    Frame();
    EXPECT_NEAR(State().PadAxis(0, SDL_CONTROLLER_AXIS_LEFTY), -0.5f, 0.01f);
    // The bound leaves room for the dead zone: (0.5 - 0.19) / 0.81 is about 0.38.
    EXPECT_GT(State().GetAxis("Vertical0"), 0.3f);
    // Back to the middle, and another axis, both without events.
    SDL_JoystickSetVirtualAxis(Joystick(pad), SDL_CONTROLLER_AXIS_LEFTY, 0);
    SDL_JoystickSetVirtualAxis(Joystick(pad), SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    Frame();
    EXPECT_EQ(State().PadAxis(0, SDL_CONTROLLER_AXIS_LEFTY), 0.0f);
    EXPECT_NEAR(State().PadAxis(0, SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 1.0f, 0.01f);
}

TEST(SdlInputSourceConversionTest, WindowAndTouchPointsBecomeScreenPixels) {
    // A mouse position names a whole window coordinate, so its centre is taken, scaled to pixels
    // and turned over. For the last row the scale is 2: (100 + 0.5) x 2 = 201 and 480 - (50 + 0.5)
    // x 2 = 379.
    const struct {
        Vector2 window, pixels, point, want;
    } mouse[] = {
        {{320, 240}, {320, 240}, {0, 0}, {0.5f, 239.5f}},
        {{320, 240}, {320, 240}, {319, 239}, {319.5f, 0.5f}},
        {{320, 240}, {640, 480}, {0, 0}, {1, 479}}, // high-DPI: two pixels per window coordinate
        {{320, 240}, {640, 480}, {100, 50}, {201, 379}},
    };
    for (const auto& c : mouse)
        EXPECT_EQ(SdlInputSource::WindowPointToScreen(c.point.x, c.point.y, c.window, c.pixels), c.want)
            << c.point.x << "," << c.point.y;
    // Touches are already fractions and get no half-pixel shift: 0.5 x 640 = 320 and (1 - 0.25) x
    // 480 = 360.
    EXPECT_EQ(SdlInputSource::TouchPointToScreen(0.5f, 0.25f, {640, 480}), (Vector2{320, 360}));
    EXPECT_EQ(SdlInputSource::TouchPointToScreen(0.0f, 1.0f, {640, 480}), (Vector2{0, 0}));
    // The very top right edge stays on the screen's last pixel.
    EXPECT_EQ(SdlInputSource::TouchPointToScreen(1.0f, 0.0f, {640, 480}), (Vector2{639.5f, 479.5f}));
    EXPECT_FLOAT_EQ(SdlInputSource::AxisValue(32767), 1.0f);
    // The 16-bit range reaches one step further down than up, yet both ends must give exactly 1 in
    // size, which a plain division by a single number cannot do.
    EXPECT_FLOAT_EQ(SdlInputSource::AxisValue(-32768), -1.0f);
    EXPECT_FLOAT_EQ(SdlInputSource::AxisValue(0), 0.0f);
    // SDL numbers the right button 3 and the middle one 2, while the input state uses 1 for the
    // right. Extra buttons have no index and give -1.
    EXPECT_EQ(SdlInputSource::MouseButtonIndex(SDL_BUTTON_RIGHT), 1);
    EXPECT_EQ(SdlInputSource::MouseButtonIndex(SDL_BUTTON_X1), -1);
}

} // namespace
