/*
 * Plays simulated touches on two players' controls and checks what reaches the cars. A gesture
 * runs from slider or flip button through the control's events to the router, which picks the car
 * by player index; reload state and gauge value travel the other way, from car to slider. Tests
 * compare the recorded requests with the state of throwers, detectors and sliders. The requests
 * list grows through a test, so it is cleared where a later gesture must be judged alone.
 */
#include <gtest/gtest.h>

#include "ControlsTestKit.h"

namespace controlstest {
namespace {

// Both clusters exist before each test, whatever number of cars SetupRace makes later.
// SetupRace(1) therefore leaves player 1 with a working slider and button but no car.
class UIInputTest : public ControlsFixture {
protected:
    void SetUp() override {
        MakeCluster(0);
        MakeCluster(1);
    }
};

TEST_F(UIInputTest, DragAndReleaseAimsWithTheFinalValueThenThrowsForThatPlayerOnly) {
    SetupRace(2);
    // Lifted a little past the last move: the aim must be exact before the throw.
    Drag(7, At(1, -4.5f), At(1, 2.0f), At(1, 3.0f), 4);

    EXPECT_FLOAT_EQ(clusters[1].slider->Value(), 3.0f);
    // The recorded value shows the order: had the throw gone out before the final aim, it would
    // carry the 2.0 of the last move instead of 3.0. The 7 given to Drag differs from player 1, so
    // the player must come from the control touched.
    EXPECT_EQ(requests, (std::vector<Request>{{1, "throw", 3.0f}}));
    EXPECT_TRUE(throwers[1]->hasRopes);
    EXPECT_FLOAT_EQ(throwers[0]->aimValue, 0.0f);
    EXPECT_FALSE(throwers[0]->hasRopes);
    EXPECT_FLOAT_EQ(clusters[0].slider->Value(), 0.0f);
}

TEST_F(UIInputTest, ATapAimsAtTheTappedValueAndThrowsNothing) {
    SetupRace(2);
    Tap(0, At(0, 4.5f));
    EXPECT_FLOAT_EQ(throwers[0]->aimValue, 4.5f);
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(throwers[0]->isReloaded);
}

TEST_F(UIInputTest, ATapWhileTheRopesAreOutReleasesThem) {
    SetupRace(2);
    Drag(0, At(0, -4.0f), At(0, 5.0f));
    ASSERT_TRUE(throwers[0]->hasRopes);
    // The slider is locked until the thrower has reloaded, so a tap made sooner would be lost and
    // could not release the ropes.
    Frames(40); // reloaded, ropes still out
    ASSERT_TRUE(throwers[0]->isReloaded);
    requests.clear();
    Tap(0, At(0, 1.0f));
    // Letting the ropes go is recorded as a "throw" as well; only hasRopes turning false tells it
    // from a new throw.
    EXPECT_EQ(requests, (std::vector<Request>{{0, "throw", 1.0f}}));
    EXPECT_FALSE(throwers[0]->hasRopes);
    EXPECT_FALSE(throwers[1]->hasRopes);
    // With no ropes out a tap still only aims.
    Frames(40);
    requests.clear();
    Tap(0, At(0, 3.0f));
    EXPECT_TRUE(requests.empty());
    EXPECT_FALSE(throwers[0]->hasRopes);
}

TEST_F(UIInputTest, AFlipButtonClickFlipsThatPlayersCar) {
    SetupRace(2);
    Tap(3, Flip(1));
    EXPECT_EQ(requests, (std::vector<Request>{{1, "flip"}}));
    EXPECT_EQ(detectors[1]->curCarSideIndex, 1);
    EXPECT_EQ(detectors[0]->curCarSideIndex, 0);
}

TEST_F(UIInputTest, WhilePausedTheSliderMovesButNothingReachesTheCar) {
    SetupRace(2);
    router->SetIsRaceOnGoing(false);
    Drag(0, At(0, -4.0f), At(0, 2.0f));
    Tap(0, Flip(0));
    // Calling the control directly covers the release event even if the paused gestures above had
    // stopped earlier in the chain.
    clusters[0].control->OnSliderRelease();
    EXPECT_FLOAT_EQ(clusters[0].slider->Value(), 2.0f);
    EXPECT_FLOAT_EQ(throwers[0]->aimValue, 0.0f);
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(detectors[0]->curCarSideIndex, 0);

    router->SetIsRaceOnGoing(true);
    Drag(0, At(0, 4.0f), At(0, -3.0f));
    // A single entry, from the gesture after the pause, shows that the paused drag, flip and
    // release were dropped and not queued for later.
    EXPECT_EQ(requests, (std::vector<Request>{{0, "throw", -3.0f}}));
    EXPECT_TRUE(throwers[0]->hasRopes);
}

TEST_F(UIInputTest, AfterAThrowTheSliderIsLockedAndFollowsTheReloadFeedback) {
    SetupRace(2);
    Drag(0, At(0, -4.0f), At(0, 5.0f));
    ASSERT_EQ(requests, (std::vector<Request>{{0, "throw", 5.0f}}));
    EXPECT_FALSE(clusters[0].slider->IsInteractable());
    EXPECT_FALSE(clusters[0].handle->IsInteractable());
    EXPECT_TRUE(clusters[1].slider->IsInteractable());

    // During the cool-down the slider shows the thrower's gauge, which falls linearly towards 0
    // (the same step every frame: a value shown never comes back as an aim); touch goes through
    // the locked slider and changes nothing.
    float last = clusters[0].slider->Value();
    // The step is measured before it is compared: f = 0 only sets last, f = 1 stores the first
    // drop, and f = 2 to 9 must repeat it. The drop straight after the throw is left out of the
    // comparison.
    float step = 0.0f;
    for (int f = 0; f < 10; ++f) {
        Frames(1);
        const float shown = clusters[0].slider->Value();
        EXPECT_FLOAT_EQ(shown, throwers[0]->sliderValue);
        EXPECT_LT(shown, last);
        EXPECT_GE(shown, 0.0f);
        if (f >= 2) {
            EXPECT_NEAR(last - shown, step, 1e-4f);
        }
        if (f >= 1) step = last - shown;
        last = shown;
        // Touches are tried in each frame of the cool-down. One that got through would move the
        // shown value here or change the aim checked after the loop.
        Drag(0, At(0, -5.5f), At(0, -1.0f));
        Tap(0, At(0, shown)); // on the handle
        EXPECT_FLOAT_EQ(clusters[0].slider->Value(), shown);
    }
    EXPECT_FLOAT_EQ(throwers[0]->aimValue, 5.0f);

    Frames(30); // past the 0.5 s cool-down
    EXPECT_TRUE(throwers[0]->isReloaded);
    EXPECT_TRUE(clusters[0].slider->IsInteractable());
    EXPECT_TRUE(clusters[0].handle->IsInteractable());
    requests.clear();
    Drag(0, At(0, 4.0f), At(0, -2.0f));
    EXPECT_FLOAT_EQ(clusters[0].slider->Value(), -2.0f);
    EXPECT_EQ(requests, (std::vector<Request>{{0, "throw", -2.0f}})); // letting go again releases the ropes
    EXPECT_FALSE(throwers[0]->hasRopes);
}

TEST_F(UIInputTest, FeedbackIsAppliedWhilePaused) {
    SetupRace(1);
    router->SetIsRaceOnGoing(false);
    // The car's events are raised by hand, so no simulation is needed. Unlike requests, this
    // direction is not held back by the pause.
    throwers[0]->OnReloaded.Invoke(0, false);
    throwers[0]->OnSetSliderValue.Invoke(0, -1.5f);
    EXPECT_FALSE(clusters[0].slider->IsInteractable());
    EXPECT_FLOAT_EQ(clusters[0].slider->Value(), -1.5f);
    EXPECT_FLOAT_EQ(throwers[0]->aimValue, 0.0f); // the value change went nowhere
    throwers[0]->OnSetSliderValue.Invoke(0, 40.0f);
    EXPECT_FLOAT_EQ(clusters[0].slider->Value(), 6.0f); // the slider keeps its range
}

TEST_F(UIInputTest, RequestsOfAPlayerWithoutACarAreIgnored) {
    SetupRace(1);
    ASSERT_TRUE(clusters[1].slider->gameObject()->ActiveInHierarchy()); // every control is on
    Drag(1, At(1, -4.0f), At(1, 4.0f));
    Tap(1, Flip(1));
    // The slider did move, so the gesture arrived; the missing car is what keeps the requests
    // empty.
    EXPECT_FLOAT_EQ(clusters[1].slider->Value(), 4.0f);

    struct Call {
        const char* what;
        int player;
    };
    // The indices cover one just past the only car (1), one far past it (9) and negative ones (-1,
    // -3), since each entry point has to check its own range.
    for (const Call& call : {Call{"aim", 1}, Call{"throw", 1}, Call{"flip", 1}, Call{"aim", -1},
                             Call{"throw", 9}, Call{"flip", -3}}) {
        SCOPED_TRACE(std::string(call.what) + " " + std::to_string(call.player));
        const std::string what = call.what;
        if (what == "aim") router->DoMoveSlider(call.player, 2.0f);
        if (what == "throw") router->DoThrowHook(call.player);
        if (what == "flip") router->OnFlipButton(call.player);
    }
    // Feedback for an index that has no control is dropped in the same way.
    router->SetReloaded(5, false);
    router->SetSliderValue(-1, 2.0f);
    EXPECT_TRUE(requests.empty());
    EXPECT_FLOAT_EQ(throwers[0]->aimValue, 0.0f);

    // A car destroyed under the router stops receiving, without harm.
    world.DestroyImmediate(throwers[0]->gameObject());
    // throwers[0] now points to a destroyed component, so the checks from here on read only the
    // requests list.
    router->DoMoveSlider(0, 1.0f);
    router->DoThrowHook(0);
    router->OnFlipButton(0);
    Drag(0, At(0, -4.0f), At(0, 4.0f));
    EXPECT_TRUE(requests.empty());
}

TEST_F(UIInputTest, BeforeTheFirstSetupRequestsAreIgnoredAndTheControlsAreOff) {
    EXPECT_FALSE(clusters[0].slider->gameObject()->ActiveInHierarchy());
    router->DoMoveSlider(0, 1.0f);
    router->DoThrowHook(0);
    router->OnFlipButton(0);
    clusters[0].control->OnDragSlider(); // not awake: nobody listens yet
    EXPECT_EQ(clusters[0].control->DragSlider.HandlerCount(), 0u);
    // Feedback reaches the slider even so.
    router->SetSliderValue(0, 1.0f);
    EXPECT_FLOAT_EQ(clusters[0].slider->Value(), 1.0f);
    router->SetReloaded(0, false);
    EXPECT_FALSE(clusters[0].slider->IsInteractable());
}

TEST_F(UIInputTest, ControlsSubscribeOnceWhenFirstSwitchedOnAndSetupReplacesTheCars) {
    SetupRace(2);
    game::SliderDelegate* control = clusters[1].control;
    EXPECT_EQ(control->DragSlider.CountOf(router, &game::UIInput::DoMoveSlider), 1u);
    EXPECT_EQ(control->EndSlider.CountOf(router, &game::UIInput::DoThrowHook), 1u);
    EXPECT_EQ(control->FlipBUtton.CountOf(router, &game::UIInput::OnFlipButton), 1u);

    // The old pointers are kept just to compare addresses with the new cars; they are not
    // dereferenced.
    const std::vector<game::ThrowHook*> firstRace = throwers;
    SetupRace(1); // the next race: one player
    // A second subscription would turn one release into two throws, so the count must stay at 1
    // when the next race is set up.
    EXPECT_EQ(control->DragSlider.CountOf(router, &game::UIInput::DoMoveSlider), 1u);
    clusters[0].control->OnSliderRelease();
    clusters[1].control->OnSliderRelease();
    EXPECT_EQ(requests, (std::vector<Request>{{0, "throw", 0.0f}}));
    EXPECT_EQ(router->throwHooks[0].Get(), throwers[0]);
    EXPECT_NE(router->throwHooks[0].Get(), firstRace[0]);
}

TEST_F(UIInputTest, SetupTakesRefsAsWellAsPointers) {
    SetupRace(1);
    std::vector<Ref<game::ThrowHook>> hooks{throwers[0]};
    std::vector<Ref<game::FrictionDetection>> flips{detectors[0]};
    router->Setup(hooks, flips);
    router->DoMoveSlider(0, 2.0f);
    router->OnFlipButton(0);
    EXPECT_FLOAT_EQ(throwers[0]->aimValue, 2.0f);
    // The aim leaves no entry in requests, so the flip stands alone although DoMoveSlider ran
    // first.
    EXPECT_EQ(requests, (std::vector<Request>{{0, "flip"}}));
}

TEST_F(UIInputTest, SliderMaxValueIsTheFirstControlsMaximum) {
    EXPECT_FLOAT_EQ(router->GetSliderMaxValue(), 6.0f);
    // The maximum is read from the slider at each call, not remembered: 6 becomes 4 at once, and
    // an empty control list gives 0.
    clusters[0].slider->SetMaxValue(4.0f);
    EXPECT_FLOAT_EQ(router->GetSliderMaxValue(), 4.0f);
    router->sliderDelegates.clear();
    EXPECT_FLOAT_EQ(router->GetSliderMaxValue(), 0.0f);
}

TEST_F(UIInputTest, AControlWokenWithoutARouterStaysQuiet) {
    // The router has to be gone before SetupRace, because controls subscribe when they are first
    // switched on; clearing Instance afterwards would be too late.
    game::UIInput::Instance = nullptr;
    SetupRace(1);
    clusters[0].control->OnDragSlider();
    clusters[0].control->OnSliderRelease();
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(clusters[0].control->EndSlider.HandlerCount(), 0u);
}

} // namespace
} // namespace controlstest
