/*
 * Builds the two-player slider area in a fresh engine and checks its layout, its wiring, the
 * fallback of its settings and the road from a finger to a throw. The base fixture supplies world,
 * canvas and event system; the derived one adds a car with a hook and a recorder for each player,
 * a detector, and the router that ties them to the clusters. Pointer events enter through the
 * event system, move a slider, and reach the hook's aim through the router. Clusters, hooks and
 * detectors belong together by index, which is also the player number. The sliders stay inactive
 * until the router's Setup, so the delegates have to be handed over before that call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/audio/PlayUISliderSound.h"
#include "game/audio/SliderDelegateSound.h"
#include "game/hook/ThrowHook.h"
#include "game/input/KeyBoardInput.h"
#include "game/input/SliderDelegate.h"
#include "game/input/SliderScaller.h"
#include "game/input/UIInput.h"
#include "game/vehicle/CarSide.h"
#include "game/vehicle/FrictionDetection.h"
#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "scenes/ControlClusterPrefab.h"
#include "scenes/Tuning.h"

using namespace platform;
using scenes::ControlClusterPrefab;
using scenes::Tuning;

namespace {

// Logs the throw requests that reach a car.
struct ThrowRecorder : Component {
    int player = 0;
    std::vector<std::string>* log = nullptr;
    // Dereferences the log unchecked, so it must be set before the event can fire. Player 1 adds
    // "throw1"; the order of the entries is the order of the throws.
    void Thrown() { log->push_back("throw" + std::to_string(player)); }
};

// Gives the detector two sides, so that a flip has a second index to move to: from 0 to 1.
game::FrictionDetection* TwoSidedDetector(World& world) {
    return world.CreateGameObject("detector")
        ->AddComponent<game::FrictionDetection>([](game::FrictionDetection& d) {
            d.availableCarSides = {std::make_shared<game::CarSide>(), std::make_shared<game::CarSide>()};
        });
}

class ControlClusterTest : public ::testing::Test {
protected:
    // The screen size is set before the canvas exists, so every test starts from the same
    // 1920x1080 layout.
    void SetUp() override {
        Canvas::SetScreenSize({1920, 1080});
        // The engine takes ownership of the event system; the plain pointer kept here is valid
        // only as long as the engine lives.
        events = engine.AddSystem(std::make_unique<EventSystem>(world));
        GameObject* root = world.CreateGameObject("HUD Canvas");
        root->AddComponent<Canvas>();
        RectTransform::Ensure(root);
        canvasRoot = root;
    }
    // The screen size is static and outlives the fixture. Without this reset, a test that ends on
    // 1080x1920 would hand that size to whichever test runs next in the process.
    void TearDown() override { Canvas::SetScreenSize({1920, 1080}); }

    ControlClusterPrefab::SliderArea BuildArea(const ControlClusterPrefab::Settings& settings = {}) {
        return ControlClusterPrefab::BuildSliderArea(world, canvasRoot->transform(), settings);
    }
    static Rectangle ScreenRectOf(const Component* c) {
        return c->GetComponent<RectTransform>()->ScreenRect();
    }

    Engine engine;
    // Bound to the engine's own world, so it has to be declared after the engine: members are
    // initialised in order of declaration.
    World& world = engine.GetWorld();
    EventSystem* events = nullptr;
    GameObject* canvasRoot = nullptr;
};

TEST_F(ControlClusterTest, EachClusterHugsTheOuterEdgeOfItsPlayersHalf) {
    struct Case {
        Vector2 screen;
    } cases[] = {{{1920, 1080}}, {{1280, 720}}, {{2400, 1080}}, {{1080, 1920}}};
    // The sizes cover a full and a small landscape screen, a very wide one and an upright one,
    // where each half is only 540 wide.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        Canvas::SetScreenSize(c.screen);
        ControlClusterPrefab::SliderArea area = BuildArea();
        // Read after the screen size is set, since the factor belongs to the current size. At a
        // factor of 1 on a 1920-wide screen the margin is 48, so player 0's slider ends at 1872
        // and, when split, player 1's starts at 48.
        const float margin = 48.0f * canvasRoot->GetComponent<Canvas>()->ScaleFactor();
        const float w = c.screen.x;

        // One player: player 0's cluster at the right edge of the screen, player 1's beyond the left edge.
        area.sliderScaller->SetSplitScreen(false);
        const auto& p0 = area.clusters[0];
        const auto& p1 = area.clusters[1];
        EXPECT_NEAR(ScreenRectOf(p0.slider).Max().x, w - margin, 0.01f);
        EXPECT_LT(ScreenRectOf(p0.flipButton).Max().x, ScreenRectOf(p0.slider).Min().x); // towards the middle
        EXPECT_GT(ScreenRectOf(p0.flipButton).Min().x, w * 0.5f);
        const std::vector<const Component*> parts{p1.slider.Get(), p1.handle.Get(), p1.flipButton.Get()};
        // A right edge at or below 0 means the whole part lies off the screen, so a lone player
        // can neither see nor touch player 1's controls.
        for (const Component* part : parts) EXPECT_LE(ScreenRectOf(part).Max().x, 0.0f);

        // Split screen: each at the outer edge of its half, the flip buttons inwards.
        area.sliderScaller->SetSplitScreen(true);
        EXPECT_NEAR(ScreenRectOf(p0.slider).Max().x, w - margin, 0.01f);
        // The same cluster that was off the screen is now back, mirrored: its left edge keeps the
        // margin that player 0's keeps on the right.
        EXPECT_NEAR(ScreenRectOf(p1.slider).Min().x, margin, 0.01f);
        EXPECT_GT(ScreenRectOf(p0.flipButton).Min().x, w * 0.5f);
        EXPECT_LT(ScreenRectOf(p1.flipButton).Max().x, w * 0.5f);
        EXPECT_GT(ScreenRectOf(p1.flipButton).Min().x, ScreenRectOf(p1.slider).Max().x);
        for (const auto& cluster : area.clusters) {
            const Rectangle s = ScreenRectOf(cluster.slider);
            EXPECT_GE(s.Min().y, 0.0f);
            EXPECT_LE(s.Max().y, c.screen.y);
            EXPECT_NEAR(s.Min().y, ScreenRectOf(cluster.flipButton).Min().y,
                        0.01f); // side by side at the foot
        }
        // Removed at once, so that the next screen size is measured with one slider area under the
        // canvas and not with leftovers of this one.
        world.DestroyImmediate(area.root.Get());
    }
}

TEST_F(ControlClusterTest, ControlsAreOffUntilTheRouterSwitchesThemOnAndNeverNavigate) {
    Tuning tuning;
    // One number sets both ends of the slider: 4.5 gives the range -4.5 to 4.5, with the resting
    // value 0 in the middle.
    tuning.LoadFromString(R"({ "hook": { "sliderRange": 4.5 } })");
    ControlClusterPrefab::SliderArea area = BuildArea(ControlClusterPrefab::ReadSettings(tuning));
    for (const auto& c : area.clusters) {
        EXPECT_FALSE(c.sliderObject->ActiveInHierarchy());
        EXPECT_TRUE(c.flipButton->gameObject()->ActiveInHierarchy());
        EXPECT_FLOAT_EQ(c.slider->MinValue(), -4.5f);
        EXPECT_FLOAT_EQ(c.slider->MaxValue(), 4.5f);
        EXPECT_FLOAT_EQ(c.slider->Value(), 0.0f);
        EXPECT_EQ(c.slider->direction, Slider::Direction::BottomToTop); // up aims to the car's left
        const std::vector<const Selectable*> controls{c.slider.Get(), c.handle.Get(), c.flipButton.Get()};
        for (const Selectable* s : controls)
            EXPECT_EQ(s->navigation.mode, Selectable::Navigation::Mode::None);
        // The throw button, the sound and the drag must all refer to this cluster's own handle; a
        // mix-up between the clusters would let one player's finger act for the other.
        EXPECT_EQ(c.sliderDelegate->throwHookSliderButton.Get(), c.handle.Get());
        EXPECT_EQ(c.sliderDelegateSound->sliderHandle.Get(), c.handle.Get());
        EXPECT_EQ(c.playUISliderSound->sliderDelegate.Get(), c.sliderDelegateSound.Get());
        EXPECT_TRUE(c.playUISliderSound->isPlayerSliderDelegate);
    }
    EXPECT_EQ(area.clusters[1].sliderDelegate->playerID, 1);
    ASSERT_EQ(area.keyBoardInput->sliderDelegate.size(), 2u);
    EXPECT_EQ(area.keyBoardInput->throwHookSlider[1].Get(), area.clusters[1].slider.Get());

    auto* router = world.CreateGameObject("Input")->AddComponent<game::UIInput>();
    for (const auto& c : area.clusters) router->sliderDelegates.push_back(c.sliderDelegate);
    // Empty lists are enough here: switching the sliders on and subscribing to them does not
    // depend on there being a car.
    router->Setup(std::vector<game::ThrowHook*>{}, std::vector<game::FrictionDetection*>{});
    for (const auto& c : area.clusters) {
        EXPECT_TRUE(c.sliderObject->ActiveInHierarchy());
        // Exactly one subscription: with none a drag would go unheard, with two each drag would be
        // handled twice.
        EXPECT_EQ(c.sliderDelegate->DragSlider.CountOf(router, &game::UIInput::DoMoveSlider), 1u);
    }
    EXPECT_FLOAT_EQ(router->GetSliderMaxValue(), 4.5f);
}

TEST_F(ControlClusterTest, DamagedTuningFallsBackToBuiltInValues) {
    Tuning tuning;
    // Four of the values are refused: a negative range, a size with a negative width, a text where
    // a number belongs, and a multiplier of 0. The handle height of 900 is a usable number and
    // takes another path.
    tuning.LoadFromString(R"({ "hook": { "sliderRange": -2 },
        "controls": { "sliderSize": [-10, 500], "handleHeight": 900, "gap": "wide",
                      "keyboard": { "verticalMulti": 0 } } })");
    Log::StartCapture();
    const ControlClusterPrefab::Settings s = ControlClusterPrefab::ReadSettings(tuning);
    const std::string reported = Log::StopCapture();
    for (const char* value :
         {"hook.sliderRange", "controls.sliderSize", "controls.gap", "controls.keyboard.verticalMulti"})
        EXPECT_NE(reported.find(value), std::string::npos) << value << " in " << reported;
    EXPECT_EQ(reported.find("handleHeight"), std::string::npos); // a valid number, only capped
    const ControlClusterPrefab::Settings d;
    EXPECT_FLOAT_EQ(s.aimSliderMax, d.aimSliderMax);
    // One bad component refuses the pair: the 500 beside the -10 is not taken either.
    EXPECT_EQ(s.sliderSize, d.sliderSize);
    // The cap is the slider height in force after the fallback, so 900 comes down to the built-in
    // height and not to the refused 500.
    EXPECT_FLOAT_EQ(s.handleHeight, d.sliderSize.y); // never taller than the slider
    EXPECT_FLOAT_EQ(s.gap, d.gap);
    EXPECT_FLOAT_EQ(s.keyboardVerticalMulti, d.keyboardVerticalMulti);
}

// Two players race on a split screen; each holds a finger on an own slider at the same time.
class TwoFingersTest : public ControlClusterTest {
protected:
    void SetUp() override {
        // The base goes first, because the area needs its canvas and the later frames need its
        // event system.
        ControlClusterTest::SetUp();
        area = BuildArea();
        area.sliderScaller->SetSplitScreen(true);
        router = world.CreateGameObject("Input")->AddComponent<game::UIInput>();
        std::vector<game::ThrowHook*> hooks;
        engine.Frame(1.0 / 60); // a flip needs the game clock past its start
        std::vector<game::FrictionDetection*> flips;
        for (int k = 0; k < 2; ++k) {
            GameObject* car = world.CreateGameObject("car" + std::to_string(k));
            hooks.push_back(car->AddComponent<game::ThrowHook>());
            hooks.back()->SetPlayerID(k);
            auto* recorder = car->AddComponent<ThrowRecorder>([&](ThrowRecorder& r) {
                r.player = k;
                // The recorders keep a pointer to the fixture's list, so both cars write into one
                // log and the order between players can be checked.
                r.log = &throws;
            });
            // The tests take this event of the hook as the sign that a throw request arrived.
            hooks.back()->OnAbortNinjaRope.Add(recorder, &ThrowRecorder::Thrown);
            flips.push_back(TwoSidedDetector(world));
            // Pushed in player order, so that position k stands for the same player here as in the
            // hooks and the detectors passed to Setup.
            router->sliderDelegates.push_back(area.clusters[static_cast<size_t>(k)].sliderDelegate);
        }
        throwers = hooks;
        detectors = flips;
        router->Setup(hooks, flips);
        engine.Frame(1.0 / 60); // the hooks become ready
    }
    // A point on player k's slider at fraction t of its length (0 bottom, 1 top), on the track.
    Vector2 On(int k, float t) const {
        const Rectangle r = ScreenRectOf(area.clusters[static_cast<size_t>(k)].slider);
        // Screen y grows upwards. On a slider 400 high, t = 0.25 gives a point 100 above its lower
        // edge.
        return {r.Center().x, r.Min().y + r.height * t};
    }
    float ValueOf(int k) const { return area.clusters[static_cast<size_t>(k)].slider->Value(); }

    ControlClusterPrefab::SliderArea area;
    game::UIInput* router = nullptr;
    std::vector<game::ThrowHook*> throwers;
    std::vector<game::FrictionDetection*> detectors;
    std::vector<std::string> throws;
};

TEST_F(TwoFingersTest, EachFingerAimsOnlyItsOwnPlayersHookAndLiftingOneThrowsOnlyThatOne) {
    events->PointerDown(0, On(0, 0.05f));
    events->PointerDown(1, On(1, 0.95f));
    // The two fingers move in turns; after every move each car aims at its own slider's value,
    // which never is the other's.
    for (int step = 1; step <= 5; ++step) {
        SCOPED_TRACE(step);
        // t runs from 0.2 to 1, so finger 0 climbs from 0.19 to 0.75 of its slider while finger 1
        // sinks from 0.79 to 0.15.
        const float t = static_cast<float>(step) / 5.0f;
        events->PointerMove(0, On(0, 0.05f + 0.7f * t)); // player 0 aims up
        EXPECT_FLOAT_EQ(throwers[0]->aimValue, ValueOf(0));
        events->PointerMove(1, On(1, 0.95f - 0.8f * t)); // player 1 aims down
        EXPECT_FLOAT_EQ(throwers[1]->aimValue, ValueOf(1));
        EXPECT_FLOAT_EQ(throwers[0]->aimValue, ValueOf(0));
        EXPECT_NE(ValueOf(0), ValueOf(1));
    }
    EXPECT_GT(ValueOf(0), 2.0f);
    EXPECT_LT(ValueOf(1), -3.0f);
    EXPECT_TRUE(throws.empty());

    const float aim0 = throwers[0]->aimValue;
    // Lifted where its last move ended, so the release itself brings no new aim.
    events->PointerUp(1, On(1, 0.15f));
    EXPECT_EQ(throws, (std::vector<std::string>{"throw1"}));
    EXPECT_TRUE(throwers[1]->hasRopes);
    EXPECT_FALSE(throwers[0]->hasRopes);
    // Compared with the aim saved before the lift: the other player's throw must not disturb a
    // drag still in progress.
    EXPECT_FLOAT_EQ(throwers[0]->aimValue, aim0);

    events->PointerMove(0, On(0, 0.85f)); // the other finger keeps dragging
    EXPECT_FLOAT_EQ(throwers[0]->aimValue, ValueOf(0));
    events->PointerUp(0, On(0, 0.85f));
    EXPECT_EQ(throws, (std::vector<std::string>{"throw1", "throw0"}));
    EXPECT_TRUE(throwers[0]->hasRopes);
}

TEST_F(TwoFingersTest, GrabbingTheHandleDragsTheAimAndThrowsOnRelease) {
    const Vector2 handle = ScreenRectOf(area.clusters[0].handle).Center();
    // The pointer number 2 matches no player; the place of the press, not the number, decides
    // whose hook is aimed.
    events->PointerDown(2, handle); // the handle's button takes the press, the slider the drag
    for (int step = 1; step <= 4; ++step)
        events->PointerMove(2, handle + Vector2{0, 40.0f * static_cast<float>(step)});
    events->PointerUp(2, handle + Vector2{0, 200});
    EXPECT_GT(ValueOf(0), 1.0f);
    EXPECT_FLOAT_EQ(throwers[0]->aimValue, ValueOf(0));
    EXPECT_EQ(throws, (std::vector<std::string>{"throw0"}));
    EXPECT_TRUE(throwers[0]->hasRopes);
}

TEST_F(TwoFingersTest, ASecondFingerOnAHeldSliderDoesNotTakeIt) {
    events->PointerDown(0, On(0, 0.1f));
    events->PointerMove(0, On(0, 0.3f));
    // The point is taken from player 0's slider although the finger is number 1.
    events->PointerDown(1, On(0, 0.9f)); // another finger lands on the same slider
    events->PointerMove(1, On(0, 0.95f));
    events->PointerUp(1, On(0, 0.95f));
    EXPECT_TRUE(throws.empty());
    // The held finger rests at 0.3, below the middle, which means a negative value. Had the second
    // finger at 0.95 taken over, the value would be positive.
    EXPECT_LT(ValueOf(0), 0.0f);
    events->PointerUp(0, On(0, 0.3f));
    EXPECT_EQ(throws, (std::vector<std::string>{"throw0"}));
}

TEST_F(TwoFingersTest, TheFlipButtonsFlipTheirOwnCars) {
    const Rectangle flip1 = ScreenRectOf(area.clusters[1].flipButton);
    // Press and release at the same point make one click.
    events->PointerDown(4, flip1.Center());
    events->PointerUp(4, flip1.Center());
    // Both detectors start at side 0, so an unchanged 0 here and a 1 for the other show that the
    // click reached player 1's car alone.
    EXPECT_EQ(detectors[0]->curCarSideIndex, 0);
    EXPECT_EQ(detectors[1]->curCarSideIndex, 1);
}

} // namespace
