/*
 * Drives an InputState by hand, with no window or device. The Feed calls collect what happened,
 * BeginFrame takes it in and advances the axes by the frame time, and the getters then answer for
 * that frame until the next BeginFrame. Edges, touch phases and pointer events therefore depend on
 * which feeds fall between two BeginFrame calls. Each test has its own InputState, which starts
 * with usable bindings.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/input/InputState.h"

namespace {

using namespace platform;

// At a rate of 3 per second an axis moves 0.3 in one such frame, which keeps the expected values
// easy to follow.
constexpr float kDt = 0.1f;

TEST(InputStateTest, KeyEdgesLastOneFrame) {
    InputState s;
    s.FeedKey(SDL_SCANCODE_W, true);
    EXPECT_FALSE(s.GetKey(SDL_SCANCODE_W)); // not before the frame begins
    s.BeginFrame(kDt);
    EXPECT_TRUE(s.GetKey(SDL_SCANCODE_W));
    EXPECT_TRUE(s.GetKeyDown(SDL_SCANCODE_W));
    s.FeedKey(SDL_SCANCODE_W, true); // a key repeat is no new press
    s.BeginFrame(kDt);
    EXPECT_TRUE(s.GetKey(SDL_SCANCODE_W));
    EXPECT_FALSE(s.GetKeyDown(SDL_SCANCODE_W));
    s.FeedKey(SDL_SCANCODE_W, false);
    s.BeginFrame(kDt);
    EXPECT_FALSE(s.GetKey(SDL_SCANCODE_W));
    EXPECT_TRUE(s.GetKeyUp(SDL_SCANCODE_W));
    s.BeginFrame(kDt);
    EXPECT_FALSE(s.GetKeyUp(SDL_SCANCODE_W));

    // A press and release between two frames is still seen, as both edges.
    s.FeedKey(SDL_SCANCODE_ESCAPE, true);
    s.FeedKey(SDL_SCANCODE_ESCAPE, false);
    s.BeginFrame(kDt);
    EXPECT_TRUE(s.GetKeyDown(SDL_SCANCODE_ESCAPE));
    EXPECT_TRUE(s.GetKeyUp(SDL_SCANCODE_ESCAPE));
    EXPECT_FALSE(s.GetKey(SDL_SCANCODE_ESCAPE));
    // Escape is bound to "Pause", and the named button shows both edges in one frame just as the
    // key does.
    EXPECT_TRUE(s.GetButtonDown("Pause"));
    EXPECT_TRUE(s.GetButtonUp("Pause"));
    // Values outside the scancode range read as not pressed. SDL_NUM_SCANCODES is one past the
    // last valid index, so it tests the upper edge.
    EXPECT_FALSE(s.GetKey(static_cast<SDL_Scancode>(-5)));
    EXPECT_FALSE(s.GetKey(SDL_NUM_SCANCODES));
}

TEST(InputStateTest, KeyAxesRampWithSensitivityAndFallWithGravity) {
    InputState s; // defaults: sensitivity 3, gravity 3, snap
    // Runs frames without feeding anything: a key stays held until its release is fed.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) s.BeginFrame(kDt);
    };
    s.FeedKey(SDL_SCANCODE_UP, true);
    frames(1);
    EXPECT_NEAR(s.GetAxis("Vertical0"), 0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(s.GetAxisRaw("Vertical0"), 1.0f);
    EXPECT_FLOAT_EQ(s.GetAxis("Vertical1"), 0.0f); // player 1's keys are W/S
    // Three frames in all give 3 x 0.3 = 0.9. The fourth would reach 1.2 and is held at 1.
    frames(2);
    EXPECT_NEAR(s.GetAxis("Vertical0"), 0.9f, 1e-5f);
    frames(1);
    EXPECT_FLOAT_EQ(s.GetAxis("Vertical0"), 1.0f); // never past the target
    s.FeedKey(SDL_SCANCODE_UP, false);
    // Gravity takes 0.3 off in each frame: 1.0, 0.7, 0.4. The raw value has no such tail and is 0
    // as soon as the key is up.
    frames(2);
    EXPECT_NEAR(s.GetAxis("Vertical0"), 0.4f, 1e-5f);
    EXPECT_FLOAT_EQ(s.GetAxisRaw("Vertical0"), 0.0f);
    // Snap: pressing the other way starts from 0, not from +0.4.
    s.FeedKey(SDL_SCANCODE_DOWN, true);
    frames(1);
    EXPECT_NEAR(s.GetAxis("Vertical0"), -0.3f, 1e-5f);
    // Both directions held cancel out and the value falls back.
    s.FeedKey(SDL_SCANCODE_UP, true);
    frames(1);
    // The fall from -0.3 by 0.3 ends on 0.
    EXPECT_NEAR(s.GetAxis("Vertical0"), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(s.GetAxisRaw("Vertical0"), 0.0f);

    // Player 1's flip and throw keys.
    s.FeedKey(SDL_SCANCODE_D, true);
    frames(4);
    EXPECT_FLOAT_EQ(s.GetAxis("Horizontal1"), 1.0f);
    EXPECT_FLOAT_EQ(s.GetAxis("Horizontal0"), 0.0f);
}

TEST(InputStateTest, SticksHaveADeadZoneAndDriveTheirOwnPlayer) {
    InputState s;
    // Values up to 0.19 count as rest, and what lies beyond is stretched over the whole range so
    // that the axis does not jump at the edge: (0.595 - 0.19) / (1 - 0.19) = 0.5. The sign is
    // turned around, since pushing the stick up must give a positive axis.
    const struct {
        float stick, axis;
    } cases[] = {{0.0f, 0.0f},  {-0.1f, 0.0f}, {-0.19f, 0.0f},  {-0.595f, 0.5f},
                 {-1.0f, 1.0f}, {1.0f, -1.0f}, {0.595f, -0.5f}, {0.15f, 0.0f}};
    for (const auto& c : cases) {
        s.FeedPadAxis(0, SDL_CONTROLLER_AXIS_LEFTY, c.stick); // SDL: stick up is negative
        s.BeginFrame(kDt);
        EXPECT_NEAR(s.GetAxis("Vertical0"), c.axis, 1e-5f) << c.stick;
        // A stick is not ramped as keys are: the smoothed and the raw value agree in the very
        // frame of the change.
        EXPECT_NEAR(s.GetAxisRaw("Vertical0"), c.axis, 1e-5f) << c.stick;
        EXPECT_FLOAT_EQ(s.GetAxis("Vertical1"), 0.0f); // pad 0 is player 0's
    }
    s.FeedPadAxis(1, SDL_CONTROLLER_AXIS_LEFTY, -1.0f);
    s.FeedPadButton(1, SDL_CONTROLLER_BUTTON_B, true); // player 1 flips
    s.BeginFrame(kDt);
    EXPECT_FLOAT_EQ(s.GetAxis("Vertical1"), 1.0f);
    EXPECT_FLOAT_EQ(s.GetAxis("Horizontal1"), 1.0f); // throw/flip axes follow their buttons at once
    EXPECT_FLOAT_EQ(s.GetAxis("Horizontal0"), 0.0f);
    // Start on any pad pauses; unplugging lets go of everything on that pad.
    s.FeedPadButton(1, SDL_CONTROLLER_BUTTON_START, true);
    s.BeginFrame(kDt);
    EXPECT_TRUE(s.GetButtonDown("Pause"));
    // No release is fed for Start, B or the stick. The disconnection alone has to produce the up
    // edge and the zero values.
    s.FeedPadConnected(1, false);
    s.BeginFrame(kDt);
    EXPECT_TRUE(s.GetButtonUp("Pause"));
    EXPECT_FLOAT_EQ(s.GetAxis("Vertical1"), 0.0f);
    EXPECT_FALSE(s.PadButton(1, SDL_CONTROLLER_BUTTON_B));
}

// "Submit" is down while at least one of its keys is, and its edges come from changes of that
// combined state. Space pressed while Return is held is therefore no second press, and letting go
// of Return alone is no release.
TEST(InputStateTest, ButtonsWithSeveralKeysPressOnceAndReleaseWhenAllAreUp) {
    InputState s;
    s.FeedKey(SDL_SCANCODE_RETURN, true);
    s.BeginFrame(kDt);
    EXPECT_TRUE(s.GetButtonDown("Submit"));
    s.FeedKey(SDL_SCANCODE_SPACE, true);
    s.BeginFrame(kDt);
    EXPECT_FALSE(s.GetButtonDown("Submit"));
    s.FeedKey(SDL_SCANCODE_RETURN, false);
    s.BeginFrame(kDt);
    EXPECT_TRUE(s.GetButton("Submit"));
    EXPECT_FALSE(s.GetButtonUp("Submit"));
    s.FeedKey(SDL_SCANCODE_SPACE, false);
    s.BeginFrame(kDt);
    EXPECT_TRUE(s.GetButtonUp("Submit"));
}

TEST(InputStateTest, TouchesGetPhasesAndSmallStableIds) {
    InputState s;
    // SDL's finger ids can be larger than 32 bits, as the first one is here. The state hands out
    // small ids of its own, the lowest free one first, and keeps them while the finger is down.
    const int64_t sdlA = 9000000001, sdlB = 77;
    s.FeedTouch(sdlA, TouchPhase::Began, {10, 10});
    s.BeginFrame(kDt);
    ASSERT_EQ(s.TouchCount(), 1);
    EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(s.GetTouch(0).fingerId, 0);
    s.FeedTouch(sdlB, TouchPhase::Began, {500, 10});
    s.FeedTouch(sdlA, TouchPhase::Moved, {15, 12});
    s.BeginFrame(kDt);
    ASSERT_EQ(s.TouchCount(), 2);
    EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Moved);
    // The movement since the frame before: (15, 12) - (10, 10).
    EXPECT_EQ(s.GetTouch(0).deltaPosition, (Vector2{5, 2}));
    EXPECT_EQ(s.GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(s.GetTouch(1).fingerId, 1);
    s.FeedTouch(sdlA, TouchPhase::Ended, {15, 12});
    s.BeginFrame(kDt);
    EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Ended);
    // The second finger is down but had no event in this frame.
    EXPECT_EQ(s.GetTouch(1).phase, TouchPhase::Stationary);
    // An ended touch stays in the list for the one frame that shows it and is gone in the next.
    // The other finger then moves to index 0 but keeps its id 1, so code that follows a finger
    // must go by id and not by index.
    s.BeginFrame(kDt);
    ASSERT_EQ(s.TouchCount(), 1);
    EXPECT_EQ(s.GetTouch(0).fingerId, 1);
    // The freed id is reused; a touch that begins and ends between frames is seen begun, then ended.
    s.FeedTouch(5, TouchPhase::Began, {1, 1});
    s.FeedTouch(5, TouchPhase::Ended, {1, 1});
    s.BeginFrame(kDt);
    ASSERT_EQ(s.TouchCount(), 2);
    EXPECT_EQ(s.GetTouch(1).fingerId, 0);
    EXPECT_EQ(s.GetTouch(1).phase, TouchPhase::Began);
    // The end was fed before the previous frame but held back, since one touch can show only one
    // phase per frame.
    s.BeginFrame(kDt);
    EXPECT_EQ(s.GetTouch(1).phase, TouchPhase::Ended);
    // Moves and ends of fingers never seen are ignored.
    s.FeedTouch(4242, TouchPhase::Moved, {3, 3});
    s.FeedTouch(4242, TouchPhase::Ended, {3, 3});
    s.BeginFrame(kDt);
    // Only the second finger is left, as the short touch has now been dropped too.
    EXPECT_EQ(s.TouchCount(), 1);
    EXPECT_EQ(s.FramePointerEvents().size(), 0u);
    EXPECT_EQ(s.GetTouch(7).fingerId, 0); // out of range: a default touch
}

// The mouse is pointer -1 and a touch uses its finger id. A button event at a new position first
// yields a Move to that place, so the press at (12, 10) is preceded by one; the release at the
// same place is not.
TEST(InputStateTest, PointerEventsForTheUiKeepTheirOrder) {
    InputState s;
    s.FeedMouseMove({10, 10});
    s.FeedMouseButton(0, true, {12, 10});
    s.FeedMouseButton(1, true, {12, 10}); // only the primary button points
    s.FeedTouch(3, TouchPhase::Began, {100, 100});
    s.FeedMouseButton(0, false, {12, 10});
    s.BeginFrame(kDt);
    using K = InputState::PointerEventKind;
    EXPECT_EQ(s.FramePointerEvents(), (std::vector<InputState::PointerEvent>{{K::Move, -1, {10, 10}},
                                                                             {K::Move, -1, {12, 10}},
                                                                             {K::Down, -1, {12, 10}},
                                                                             {K::Down, 0, {100, 100}},
                                                                             {K::Up, -1, {12, 10}}}));
    EXPECT_TRUE(s.GetMouseButtonDown(0));
    EXPECT_TRUE(s.GetMouseButton(1));
    EXPECT_EQ(s.MousePosition(), (Vector2{12, 10}));
    s.ReleaseAll(); // focus lost
    s.BeginFrame(kDt);
    // Only the touch was still pointing, so it alone is cancelled. The second mouse button gets
    // its up edge without a pointer event.
    EXPECT_EQ(s.FramePointerEvents(), (std::vector<InputState::PointerEvent>{{K::Cancel, 0, {100, 100}}}));
    EXPECT_TRUE(s.GetMouseButtonUp(1));
    // Window rows count from the top and screen rows from the bottom: 720 - 100 = 620.
    EXPECT_EQ(InputState::WindowToScreen(5, 100, 720), (Vector2{5, 620}));
}

TEST(InputStateTest, OverridesAndUnknownNames) {
    InputState s;
    s.SetAxisOverride("Vertical1", 0.75f);
    // An override beyond the range of an axis is limited to 1. Overrides also bypass the ramp, so
    // the smoothed value is there after one frame.
    s.SetAxisOverride("Horizontal0", 5.0f);
    s.BeginFrame(kDt);
    EXPECT_FLOAT_EQ(s.GetAxis("Vertical1"), 0.75f);
    EXPECT_FLOAT_EQ(s.GetAxisRaw("Vertical1"), 0.75f);
    EXPECT_FLOAT_EQ(s.GetAxis("Horizontal0"), 1.0f);
    s.ClearAxisOverride("Vertical1");
    // Clearing works at once, without another BeginFrame.
    EXPECT_FLOAT_EQ(s.GetAxis("Vertical1"), 0.0f);

    Log::StartCapture();
    // An unknown name reads as 0, or as not pressed for a button, and is asked for twice to show
    // that the second time adds no message.
    EXPECT_FLOAT_EQ(s.GetAxis("Horizontal2"), 0.0f);
    EXPECT_FLOAT_EQ(s.GetAxis("Horizontal2"), 0.0f);
    EXPECT_FALSE(s.GetButton("Jump"));
    const std::string log = Log::StopCapture();
    EXPECT_NE(log.find("\"Horizontal2\""), std::string::npos);
    EXPECT_NE(log.find("\"Jump\""), std::string::npos);
    EXPECT_EQ(log.find("Horizontal2"), log.rfind("Horizontal2")); // reported once
}

} // namespace
