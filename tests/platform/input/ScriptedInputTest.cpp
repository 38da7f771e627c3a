/*
 * Plays JSON scripts through a real Engine and InputSystem and reads the result through the static
 * Input calls, as a game would. Parse turns the events into actions bound to frame numbers, and
 * each Engine::Frame lets the source feed the actions of the next frame, starting at 0. Reads must
 * therefore come after the Frame call they belong to. Errors are collected while parsing: a bad
 * event is skipped and counted, and a script that cannot be read at all becomes one without
 * actions.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"

namespace {

using namespace platform;

// "frames" gives the first and last frame, both included, and "frame" a single one. The axis
// "Vertical" with player 1 drives "Vertical1". Several events overlap on purpose, so that keys, an
// axis, a pad, touches and the mouse are active together.
constexpr const char* kScript = R"({
  "version": 1,
  "events": [
    { "frames": [2, 20], "key": "Up" },
    { "frame": 5, "key": "Right" },
    { "frames": [8, 12], "axis": "Vertical", "player": 1, "value": -0.5 },
    { "frames": [3, 6], "padAxis": "lefty", "pad": 0, "value": -1 },
    { "frame": 4, "padButton": "start" },
    { "frames": [10, 14], "pointer": 0, "action": "drag", "from": [100, 50], "to": [500, 50] },
    { "frame": 12, "pointer": 1, "action": "tap", "at": [900, 60] },
    { "frame": 16, "pointer": "mouse", "action": "down", "at": [30, 40] },
    { "frames": [17, 19], "pointer": "mouse", "action": "move", "from": [30, 40], "to": [60, 40] },
    { "frame": 20, "pointer": "mouse", "action": "up" }
  ]
})";

// Plays a script through a fresh engine and writes down what the game would read each frame.
std::vector<std::string> Play(const char* script, int frames) {
    // A new engine for each run keeps held keys and touches of an earlier run out of the trace.
    Engine engine;
    auto* input = engine.AddSystem(std::make_unique<InputSystem>());
    input->AddSource(ScriptedInput::Parse(script, "test-script"));
    std::vector<std::string> trace;
    for (int f = 0; f < frames; ++f) {
        engine.Frame(1.0 / 60);
        std::ostringstream line;
        line << "f" << f << " v0=" << Input::GetAxis("Vertical0") << " v1=" << Input::GetAxis("Vertical1")
             << " h0=" << Input::GetAxis("Horizontal0") << " up=" << Input::GetKey(SDL_SCANCODE_UP)
             << " right=" << Input::GetKeyDown(SDL_SCANCODE_RIGHT) << Input::GetKeyUp(SDL_SCANCODE_RIGHT)
             << " pause=" << Input::GetButtonDown("Pause") << " mouse=" << Input::GetMouseButton(0) << "@"
             << Input::MousePosition().x << "," << Input::MousePosition().y << " touches=";
        // The index order and the phase go into the trace as well, so a touch that changes its
        // place or its phase between two runs shows up as a difference.
        for (int i = 0; i < Input::TouchCount(); ++i) {
            const Touch t = Input::GetTouch(i);
            line << t.fingerId << ":" << static_cast<int>(t.phase) << "@" << t.position.x << ","
                 << t.position.y << ";";
        }
        trace.push_back(line.str());
    }
    return trace;
}

TEST(ScriptedInputTest, ReplayRepeatsExactly) {
    // 30 frames cover the whole script, which is over after frame 21, and some idle frames behind
    // it.
    const std::vector<std::string> first = Play(kScript, 30);
    const std::vector<std::string> second = Play(kScript, 30);
    EXPECT_EQ(first, second);
}

TEST(ScriptedInputTest, EventsHappenOnTheirFrames) {
    Engine engine;
    auto* input = engine.AddSystem(std::make_unique<InputSystem>());
    ScriptedInput* script = input->AddSource(ScriptedInput::Parse(kScript, "test-script"));
    EXPECT_EQ(script->ErrorCount(), 0);
    // The last events end on frame 20, and the held Up key needs one more frame for its release.
    EXPECT_EQ(script->LastFrame(), 21);
    std::vector<int> upHeld, rightDown, pauseDown, touchPhases;
    std::vector<float> v1, stick;
    std::vector<Vector2> finger0;
    for (int f = 0; f < 24; ++f) {
        engine.Frame(1.0 / 60);
        if (Input::GetKey(SDL_SCANCODE_UP)) upHeld.push_back(f);
        if (Input::GetKeyDown(SDL_SCANCODE_RIGHT)) rightDown.push_back(f);
        if (Input::GetButtonDown("Pause")) pauseDown.push_back(f);
        v1.push_back(Input::GetAxis("Vertical1"));
        // The stick is read straight from the pad state, before any binding or dead zone, so the
        // scripted value must appear unchanged.
        stick.push_back(Input::State().PadAxis(0, SDL_CONTROLLER_AXIS_LEFTY));
        // The tap of pointer 1 falls into the drag of pointer 0. Picking by finger id keeps it out
        // of the recorded path.
        for (int i = 0; i < Input::TouchCount(); ++i)
            if (Input::GetTouch(i).fingerId == 0) finger0.push_back(Input::GetTouch(i).position);
    }
    EXPECT_EQ(upHeld.front(), 2);
    EXPECT_EQ(upHeld.back(), 20);
    // Frames 2 to 20 with both ends included: 20 - 2 + 1 = 19.
    EXPECT_EQ(upHeld.size(), 19u);
    EXPECT_EQ(rightDown, (std::vector<int>{5}));
    EXPECT_EQ(pauseDown, (std::vector<int>{4}));
    // The frames just outside and just inside the range from 8 to 12. The value is there in full
    // at once and gone at once, without the ramp of a key.
    EXPECT_FLOAT_EQ(v1[7], 0.0f);
    EXPECT_FLOAT_EQ(v1[8], -0.5f);
    EXPECT_FLOAT_EQ(v1[12], -0.5f);
    EXPECT_FLOAT_EQ(v1[13], 0.0f);
    EXPECT_FLOAT_EQ(stick[2], 0.0f);
    EXPECT_FLOAT_EQ(stick[3], -1.0f);
    EXPECT_FLOAT_EQ(stick[6], -1.0f);
    EXPECT_FLOAT_EQ(stick[7], 0.0f);
    // The drag: down at 100, three steps, up at 500 (the ended touch is still seen that frame).
    EXPECT_EQ(finger0, (std::vector<Vector2>{{100, 50}, {200, 50}, {300, 50}, {400, 50}, {500, 50}}));
    // 24 frames were run, which is past the last action on frame 21.
    EXPECT_TRUE(script->Finished());
}

TEST(ScriptedInputTest, BadEventsAreReportedAndSkippedDamagedScriptsDoNothing) {
    Log::StartCapture();
    // The first six events each hold one error and the seventh is good, which gives the error
    // count below and shows that reading goes on after a bad event.
    auto script = ScriptedInput::Parse(R"({ "version": 1, "events": [
        { "frame": 1, "key": "Nope" },
        { "frames": [5, 2], "key": "Up" },
        { "frame": 3, "pointer": "mouse", "action": "cancel" },
        { "frame": 3, "pointer": 0, "action": "wiggle", "at": [1, 1] },
        { "frame": 3, "axis": "Vertical0", "value": 3 },
        { "frame": 3 },
        { "frame": 7, "key": "Down" }
    ] })",
                                       "script.json");
    const std::string log = Log::StopCapture();
    EXPECT_EQ(script->ErrorCount(), 6);
    // Frame 7 presses the key and frame 8 releases it.
    EXPECT_EQ(script->LastFrame(), 8); // only the good event is left
    for (const char* says :
         {"script.json: events[0]: key: unknown key name \"Nope\"",
          "events[1]: frames: the last frame comes before the first",
          "events[2]: action: \"cancel\" is for touches only", "events[3]: action: unknown action \"wiggle\"",
          "events[4]: value: must be between", "events[5]: no \"key\""})
        EXPECT_NE(log.find(says), std::string::npos) << says << "\n" << log;

    Log::StartCapture();
    // A script cut off in the middle still yields an object, so the caller need not test for null.
    // It has no actions: it is finished from the start and its last frame is -1.
    auto damaged = ScriptedInput::Parse("{ \"version\": 1, \"events\": [ { \"frame\": 1, ", "broken.json");
    EXPECT_NE(Log::StopCapture().find("broken.json: damaged input script"), std::string::npos);
    EXPECT_TRUE(damaged->Finished());
    EXPECT_EQ(damaged->LastFrame(), -1);
    Log::StartCapture();
    auto missing = ScriptedInput::Load("/nonexistent/script.json");
    EXPECT_NE(Log::StopCapture().find("cannot be read"), std::string::npos);
    EXPECT_TRUE(missing->Finished());
}

// A few bytes of script must not ask for gigabytes or overflow a frame number.
TEST(ScriptedInputTest, FramesAndActionsHaveBounds) {
    struct Case {
        const char* event;
        const char* says;
    };
    // The first event exceeds the highest frame number. The second stays below it, but a drag
    // needs a step for each of its ten million frames and so runs into the limit on actions. The
    // others use the largest signed and unsigned 64-bit numbers, where adding a frame for the
    // release would overflow or the value does not even fit a signed type.
    const Case cases[] = {
        {R"({ "frames": [0, 100000000], "pointer": "mouse", "action": "move", "from": [0, 0], "to": [9, 9] })",
         "frames[1]: not a frame number (0 to 10000000)"},
        {R"({ "frames": [0, 9999999], "pointer": 0, "action": "drag", "from": [0, 0], "to": [9, 9] })",
         "the script would hold more than 200000 actions"},
        {R"({ "frame": 9223372036854775807, "key": "Up" })", "frame: not a frame number"},
        {R"({ "frame": 18446744073709551615, "key": "Up" })", "frame: not a frame number"},
        {R"({ "frames": [0, 9223372036854775807], "axis": "Vertical0", "value": 1 })",
         "frames[1]: not a frame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        Log::StartCapture();
        // The good event comes after the refused one, so it also shows that a refusal leaves room
        // for later events.
        auto script = ScriptedInput::Parse(std::string(R"({ "version": 1, "events": [)") + c.event +
                                               R"(, { "frame": 7, "key": "Down" } ] })",
                                           "hostile.json");
        const std::string log = Log::StopCapture();
        EXPECT_NE(log.find(std::string("hostile.json: events[0]: ") + c.says), std::string::npos) << log;
        EXPECT_EQ(script->ErrorCount(), 1);
        EXPECT_EQ(script->LastFrame(), 8); // the good event is kept
    }
    // The largest frame allowed still has room for its release.
    auto last =
        ScriptedInput::Parse(R"({ "version": 1, "events": [ { "frame": 10000000, "key": "Up" } ] })", "x");
    // The release lies one frame beyond the highest number that a script may name.
    EXPECT_EQ(last->LastFrame(), 10000001);
}

TEST(ScriptedInputTest, ADeviceIsRefusedAtOnce) {
    Log::StartCapture();
    // /dev/zero never reports an end, so reading it until the end would not return. The kind of
    // file has to be checked before its content is read.
    auto script = ScriptedInput::Load("/dev/zero");
    const std::string log = Log::StopCapture();
    EXPECT_NE(log.find("/dev/zero: the input script is not a regular file"), std::string::npos) << log;
    EXPECT_TRUE(script->Finished());
}

} // namespace
