/*
 * Plays scripted touches and a key press through a complete engine and checks what reaches two
 * sliders and a button. The fixture adds the input system and the event system to one engine, so a
 * single Frame call takes an action from its source to the UI. Both sliders report to the same
 * log, which makes the order of events across fingers checkable. Expected values depend on the
 * number of frames run, so an extra Frame call shifts every later expectation in its test.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"

namespace uitest {
namespace {

// The whole road headless: a script feeds touches into the input state, the event system turns
// the frame's pointer events into UI notifications, two sliders follow two fingers.
class PointerInputTest : public ::testing::Test {
protected:
    PointerInputTest() {
        Canvas::SetScreenSize({1920, 1080});
        // The engine takes ownership of each system; the raw pointers kept here are for reaching
        // them from the tests.
        input = engine.AddSystem(std::make_unique<InputSystem>());
        events = engine.AddSystem(std::make_unique<EventSystem>(world));
        GameObject* root = world.CreateGameObject("Canvas");
        root->AddComponent<Canvas>();
        RectTransform::Ensure(root);
        left = Slider("left", root, 0);
        right = Slider("right", root, 1000);
    }
    // Inside this class the helper's name hides the component type, hence the qualified
    // platform::Slider.
    platform::Slider* Slider(const char* name, GameObject* root, float x) {
        GameObject* go = world.CreateGameObject(name, root->transform());
        go->AddComponent<RectTransform>([&](RectTransform& rt) {
            // With anchors and pivot at the lower-left corner, x is the slider's left edge: the
            // two cover 0 to 800 and 1000 to 1800 and never overlap.
            rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
            rt.anchoredPosition = {x, 0};
            rt.sizeDelta = {800, 100};
        });
        go->AddComponent<Image>();
        go->AddComponent<PointerRecorder>([&](PointerRecorder& r) {
            r.tag = name;
            r.log = &log;
        });
        return go->AddComponent<platform::Slider>();
    }

    Engine engine;
    // Bound from engine, so engine must stay declared above it.
    World& world = engine.GetWorld();
    InputSystem* input = nullptr;
    EventSystem* events = nullptr;
    platform::Slider* left = nullptr;
    platform::Slider* right = nullptr;
    std::vector<std::string> log;
};

TEST_F(PointerInputTest, ScriptedFingersDragTheirOwnSliders) {
    input->AddSource(ScriptedInput::Parse(R"({ "version": 1, "events": [
        { "frames": [1, 5], "pointer": 0, "action": "drag", "from": [0, 50], "to": [400, 50] },
        { "frames": [2, 9], "pointer": 1, "action": "drag", "from": [1790, 50], "to": [1200, 80] }
    ] })",
                                          "two-fingers"));
    // Runs frames 0 to 4. The drag steps leave no log entries, because PointerRecorder has no drag
    // handler between begin and end.
    for (int f = 0; f < 5; ++f) engine.Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(left->Value(), 0.375f); // frame 4: 300 of 800
    // Actions of one frame keep the script's order: finger 0's step before finger 1's landing.
    EXPECT_EQ(log,
              (std::vector<std::string>{"left.down#0", "left.begin#0", "right.down#1", "right.begin#1"}));
    engine.Frame(1.0 / 60); // frame 5: finger 0 lifts at 400
    EXPECT_FLOAT_EQ(left->Value(), 0.5f);
    EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()),
              (std::vector<std::string>{"left.up#0", "left.end#0"}));
    for (int f = 6; f < 10; ++f) engine.Frame(1.0 / 60);
    // Finger 1 ends at x = 1200: (1200 - 1000) / 800 = 0.25. Its change in y has no effect on a
    // horizontal slider.
    EXPECT_FLOAT_EQ(right->Value(), 0.25f);
    EXPECT_FLOAT_EQ(left->Value(), 0.5f);
    EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()),
              (std::vector<std::string>{"right.up#1", "right.end#1"}));
    EXPECT_EQ(Input::TouchCount(), 1); // finger 1's end is still seen this frame
    engine.Frame(1.0 / 60);
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(PointerInputTest, NavigationButtonsFromTheKeyboard) {
    GameObject* root = left->transform()->Parent()->gameObject();
    GameObject* go = world.CreateGameObject("ok", root->transform());
    go->AddComponent<RectTransform>();
    go->AddComponent<Image>();
    auto* ok = go->AddComponent<Button>();
    // A lambda turned into a plain function pointer cannot capture, so the counter is static; it
    // is reset because it would survive a repeated run in the same process.
    static int clicks = 0;
    clicks = 0;
    ok->onClick.Add(+[] { ++clicks; });
    events->SetSelectedGameObject(go);
    input->State().FeedKey(SDL_SCANCODE_RETURN, true);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(clicks, 1);
    engine.Frame(1.0 / 60); // held: no repeat of the submit
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace uitest
