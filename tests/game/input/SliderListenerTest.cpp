#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/input/AbstractSliderListener.h"
#include "game/input/SliderListener.h"
#include "platform/app/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

using namespace platform;

namespace {

struct RecordingMenu : game::AbstractSliderListener {
    std::vector<int> calls;
    void OnSliderMove(int sliderId) override { calls.push_back(sliderId); }
};

// A menu slider 800 px wide at the bottom left, reporting as slider 3.
class SliderListenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Canvas::SetScreenSize({1920, 1080});
        events = engine.AddSystem(std::make_unique<EventSystem>(world));
        GameObject* root = world.CreateGameObject("Canvas");
        root->AddComponent<Canvas>();
        RectTransform::Ensure(root);
        menu = world.CreateGameObject("menu")->AddComponent<RecordingMenu>();
        GameObject* go = world.CreateGameObject("laps", root->transform());
        go->AddComponent<RectTransform>([](RectTransform& rt) {
            rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
            rt.sizeDelta = {800, 100};
        });
        go->AddComponent<Image>();
        slider = go->AddComponent<Slider>([](Slider& s) {
            s.SetMaxValue(8);
            s.SetWholeNumbers(true);
        });
        go->AddComponent<game::SliderListener>([&](game::SliderListener& l) {
            l.abstractSliderListener = menu;
            l.sliderId = 3;
        });
    }

    Engine engine;
    World& world = engine.GetWorld();
    EventSystem* events = nullptr;
    RecordingMenu* menu = nullptr;
    Slider* slider = nullptr;
};

TEST_F(SliderListenerTest, ADragReportsTwiceATapOnce) {
    events->PointerDown(0, {50, 50});
    events->PointerMove(0, {300, 50});
    events->PointerMove(0, {600, 50});
    EXPECT_TRUE(menu->calls.empty()); // nothing while the finger is down
    events->PointerUp(0, {600, 50});
    EXPECT_EQ(menu->calls, (std::vector<int>{3, 3}));
    EXPECT_FLOAT_EQ(slider->Value(), 6.0f); // the menu refreshes from the value already set

    menu->calls.clear();
    events->PointerDown(-1, {200, 50});
    events->PointerUp(-1, {200, 50});
    EXPECT_EQ(menu->calls, (std::vector<int>{3}));
    EXPECT_FLOAT_EQ(slider->Value(), 2.0f);
}

// A keyboard or pad step moves the slider with no pointer on it: the menu hears it at once, once
// per step; a step against the end of the range changes nothing and is not reported.
TEST_F(SliderListenerTest, AKeyboardStepReportsAtOnce) {
    events->SetSelectedGameObject(slider->gameObject());
    events->Move(MoveDirection::Right);
    events->Move(MoveDirection::Right);
    EXPECT_EQ(menu->calls, (std::vector<int>{3, 3}));
    EXPECT_FLOAT_EQ(slider->Value(), 2.0f);
    menu->calls.clear();
    slider->SetValue(8.0f);
    menu->calls.clear();
    events->Move(MoveDirection::Right);
    EXPECT_TRUE(menu->calls.empty());
}

TEST_F(SliderListenerTest, AGoneMenuIsNotCalled) {
    world.DestroyImmediate(menu->gameObject());
    events->PointerDown(0, {50, 50});
    events->PointerMove(0, {600, 50});
    events->PointerUp(0, {600, 50});
    SUCCEED();
}

} // namespace
