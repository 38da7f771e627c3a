#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/audio/SliderDelegateSound.h"
#include "game/input/KeyBoardInput.h"
#include "game/input/SliderDelegate.h"
#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputConfig.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Slider.h"

using namespace platform;

namespace {

// Two players' sliders (-6 .. 6) and controls, a keyboard input at 12 slider units per second,
// thresholds 0.5 (horizontal) and 0.1 (vertical). The axes are scripted.
class KeyBoardInputTest : public ::testing::Test {
protected:
    static constexpr double kDt = 0.05;

    void SetUp() override {
        input = engine.AddSystem(std::make_unique<InputSystem>(InputConfig::Defaults()));
        GameObject* go = world.CreateGameObject("keyboard");
        for (int k = 0; k < 2; ++k) {
            GameObject* s = world.CreateGameObject("slider" + std::to_string(k));
            sliders.push_back(s->AddComponent<Slider>([](Slider& sl) {
                sl.SetMinValue(-6);
                sl.SetMaxValue(6);
            }));
            controls.push_back(s->AddComponent<game::SliderDelegate>([&](game::SliderDelegate& d) {
                d.playerID = k;
                d.throwHookSlider = sliders.back();
            }));
            controls.back()->DragSlider.Add(this, &KeyBoardInputTest::OnDrag);
            controls.back()->EndSlider.Add(this, &KeyBoardInputTest::OnEnd);
            controls.back()->FlipBUtton.Add(this, &KeyBoardInputTest::OnFlip);
            sounds.push_back(s->AddComponent<game::SliderDelegateSound>(
                [&](game::SliderDelegateSound& w) { w.slider = sliders.back(); }));
            sounds.back()->DragSliderSound.Add(this, &KeyBoardInputTest::OnDragSound);
            sounds.back()->EndSliderSound.Add(this, &KeyBoardInputTest::OnEndSound);
        }
        keyboard = go->AddComponent<game::KeyBoardInput>([&](game::KeyBoardInput& k) {
            for (int i = 0; i < 2; ++i) {
                k.throwHookSlider.emplace_back(sliders[static_cast<size_t>(i)]);
                k.sliderDelegate.emplace_back(controls[static_cast<size_t>(i)]);
                k.sliderDelegateSound.emplace_back(sounds[static_cast<size_t>(i)]);
            }
            k.verticalMulti = 12.0f;
            k.horizontalTreshhold = 0.5f;
            k.verticalTreshhold = 0.1f;
        });
    }
    void Axis(const std::string& name, float value) { input->State().SetAxisOverride(name, value); }
    void Frame() {
        log.clear();
        sound.clear();
        engine.Frame(kDt);
    }
    void OnDrag(int player, float value) {
        log.push_back("drag" + std::to_string(player) + "=" + Num(value));
    }
    void OnEnd(int player) { log.push_back("throw" + std::to_string(player)); }
    void OnFlip(int player) { log.push_back("flip" + std::to_string(player)); }
    // What the sliders' sound watchers raised, kept apart from the requests.
    void OnDragSound() { sound += "drag "; }
    void OnEndSound() { sound += "end "; }
    static std::string Num(float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", v);
        return buf;
    }

    Engine engine;
    World& world = engine.GetWorld();
    InputSystem* input = nullptr;
    std::vector<Slider*> sliders;
    std::vector<game::SliderDelegate*> controls;
    std::vector<game::SliderDelegateSound*> sounds;
    game::KeyBoardInput* keyboard = nullptr;
    std::vector<std::string> log;
    std::string sound;
};

TEST_F(KeyBoardInputTest, DoesNothingBeforeTheFirstRace) {
    Axis("Vertical0", 1.0f);
    Axis("Horizontal0", 1.0f);
    Frame();
    EXPECT_TRUE(log.empty());
    EXPECT_FLOAT_EQ(sliders[0]->Value(), 0.0f);
}

TEST_F(KeyBoardInputTest, ThresholdsAndDirections) {
    struct Case {
        float horizontal, vertical;
        float slider;         // player 0's slider after one frame
        const char* requests; // what player 0's control raised, in order
    } cases[] = {
        {0.0f, 0.1f, 0.0f, ""}, // exactly at the vertical threshold: nothing
        {0.0f, -0.1f, 0.0f, ""},
        {0.0f, 0.5f, 0.3f, "drag0=0.30 "}, // 0.5 x 12 x 0.05; the explicit drag after the change
        {0.0f, -1.0f, -0.6f, "drag0=-0.60 "},
        {0.5f, 0.0f, 0.0f, ""}, // exactly at the horizontal threshold: nothing
        {-0.5f, 0.0f, 0.0f, ""},
        {0.6f, 0.0f, 0.0f, "flip0 "},
        {-0.6f, 0.0f, 0.0f, "throw0 "},
        {1.0f, 1.0f, 0.6f, "drag0=0.60 flip0 "}, // aim before flip in one frame
    };
    keyboard->SetPlayerNumber(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "h " << c.horizontal << " v " << c.vertical);
        sliders[0]->SetValueWithoutNotify(0.0f);
        Axis("Horizontal0", c.horizontal);
        Axis("Vertical0", c.vertical);
        Frame();
        EXPECT_NEAR(sliders[0]->Value(), c.slider, 1e-5f);
        std::string got;
        // The slider's own value change is not wired here, so each request shows once.
        for (const std::string& l : log) got += l + " ";
        EXPECT_EQ(got, c.requests);
    }
}

TEST_F(KeyBoardInputTest, AimStopsAtTheEndOfTheSliderAndStillConfirms) {
    keyboard->SetPlayerNumber(1);
    sliders[0]->SetValueWithoutNotify(5.9f);
    Axis("Vertical0", 1.0f);
    Frame();
    EXPECT_FLOAT_EQ(sliders[0]->Value(), 6.0f);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"drag0=6.00"}));
}

TEST_F(KeyBoardInputTest, AHeldFlipIsSentEveryFrame) {
    keyboard->SetPlayerNumber(1);
    Axis("Horizontal0", 1.0f);
    int flips = 0;
    for (int f = 0; f < 4; ++f) {
        Frame();
        flips += static_cast<int>(std::count(log.begin(), log.end(), "flip0"));
    }
    EXPECT_EQ(flips, 4);
}

TEST_F(KeyBoardInputTest, AHeldThrowIsOnePressAndAPressMadeWhileStoppedWaitsForTheClock) {
    // The hook keeps a release pressed during its cool-down, so a key held on after a throw must
    // not read as a second press.
    keyboard->SetPlayerNumber(1);
    struct Step {
        float horizontal;
        double timeScale;
        int throws;
    } steps[] = {
        {-1.0f, 1.0, 1}, {-1.0f, 1.0, 0}, {-1.0f, 1.0, 0}, // held: one press
        {0.0f, 1.0, 0},  {-0.6f, 1.0, 1},                  // let go, pressed again
        {0.0f, 1.0, 0},  {-1.0f, 0.0, 1}, {-1.0f, 0.0, 1}, // pressed while stopped: asked each frame,
        {-1.0f, 1.0, 1}, {-1.0f, 1.0, 0},                  // the router drops those; counts when it runs
    };
    int i = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(i++);
        engine.GetTime().timeScale = step.timeScale;
        Axis("Horizontal0", step.horizontal);
        Frame();
        EXPECT_EQ(std::count(log.begin(), log.end(), "throw0"), step.throws);
    }
}

TEST_F(KeyBoardInputTest, TheKeysDoNotAimALockedSlider) {
    // While the hook reloads the slider is locked and shows the reload, as it does for a finger.
    keyboard->SetPlayerNumber(1);
    sliders[0]->SetValueWithoutNotify(2.0f);
    sliders[0]->SetInteractable(false);
    Axis("Vertical0", 1.0f);
    Frame();
    EXPECT_FLOAT_EQ(sliders[0]->Value(), 2.0f);
    EXPECT_TRUE(log.empty());
    sliders[0]->SetInteractable(true);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"drag0=2.60"}));
}

TEST_F(KeyBoardInputTest, TheAimKeySoundsTheSliderAsAFingerWould) {
    // Pressed: the value changes (the grab, then the drag sound while it keeps changing); let go:
    // the end of the drag (its release sound). A key held against the slider's end changes nothing,
    // a press on a locked slider neither, and a key let go after the lock ends nothing twice.
    keyboard->SetPlayerNumber(2);
    struct Step {
        float vertical;
        bool interactable;
        const char* sounds; // what player 0's sound watcher raised in the frame
    } steps[] = {
        {0.0f, true, ""},      {1.0f, true, "drag "}, {1.0f, true, "drag "},
        {0.0f, true, "end "},  {0.0f, true, ""},      {-1.0f, true, "drag "},
        {1.0f, false, "end "}, {0.0f, true, ""},      {1.0f, true, "drag "},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i);
        sliders[0]->SetInteractable(steps[i].interactable);
        Axis("Vertical0", steps[i].vertical);
        Frame();
        EXPECT_EQ(sound, steps[i].sounds);
    }
    // Held on to the slider's end (0.6 a frame from 1.2 to 6, and one more frame): there the key moves
    // nothing and sounds nothing until it is let go.
    for (int i = 0; i < 9; ++i) Frame();
    ASSERT_FLOAT_EQ(sliders[0]->Value(), 6.0f);
    Frame();
    EXPECT_EQ(sound, "");
    Axis("Vertical0", 0.0f);
    Frame();
    EXPECT_EQ(sound, "end ");
}

TEST_F(KeyBoardInputTest, OnePlayerNeverReadsTheSecondPlayersAxes) {
    // A configuration without the second player's axes: reading one would be reported.
    InputConfig onePlayer;
    onePlayer.axes.resize(2);
    onePlayer.axes[0].name = "Horizontal0";
    onePlayer.axes[1].name = "Vertical0";
    input->State().SetBindings(onePlayer);
    keyboard->SetPlayerNumber(1);
    Log::StartCapture();
    Frame();
    Frame();
    const std::string reported = Log::StopCapture();
    EXPECT_EQ(reported.find("Horizontal1"), std::string::npos) << reported;
    EXPECT_EQ(reported.find("Vertical1"), std::string::npos) << reported;

    // Scripted axes of index 1 reach nobody either.
    Axis("Horizontal1", 1.0f);
    Axis("Vertical1", 1.0f);
    Frame();
    EXPECT_TRUE(log.empty());
    EXPECT_FLOAT_EQ(sliders[1]->Value(), 0.0f);
}

TEST_F(KeyBoardInputTest, PlayerZerosRequestsComeFirstInAFrame) {
    keyboard->SetPlayerNumber(2);
    Axis("Horizontal1", -1.0f);
    Axis("Vertical1", 1.0f);
    Axis("Horizontal0", 1.0f);
    Axis("Vertical0", -1.0f);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"drag0=-0.60", "flip0", "drag1=0.60", "throw1"}));
}

TEST_F(KeyBoardInputTest, WithTheClockStoppedTheAimStaysButRequestsAreStillMade) {
    keyboard->SetPlayerNumber(1);
    engine.GetTime().timeScale = 0.0;
    Axis("Vertical0", 1.0f);
    Axis("Horizontal0", -1.0f);
    Frame();
    EXPECT_FLOAT_EQ(sliders[0]->Value(), 0.0f);
    EXPECT_FLOAT_EQ(keyboard->deltaTime, 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"drag0=0.00", "throw0"})); // the router drops them
}

TEST_F(KeyBoardInputTest, MissingOrGoneControlsAreSkipped) {
    keyboard->SetPlayerNumber(2);
    keyboard->sliderDelegate.resize(1);
    Axis("Horizontal1", 1.0f);
    Axis("Horizontal0", 1.0f);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"flip0"}));
    world.DestroyImmediate(sliders[0]->gameObject());
    Frame();
    EXPECT_TRUE(log.empty());
    // The count is kept until the next race writes it.
    EXPECT_EQ(keyboard->GetPlayerNumber(), 2);
}

} // namespace
