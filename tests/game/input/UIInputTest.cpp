#include <gtest/gtest.h>

#include "ControlsTestKit.h"

namespace controlstest {
namespace {

class UIInputTest : public ControlsFixture {
protected:
    void SetUp() override {
        MakeCluster(0);
        MakeCluster(1);
    }
};

TEST_F(UIInputTest, DragAndReleaseAimsWithTheFinalValueThenThrowsForThatPlayerOnly) {
    SetupRace(2);
    Drag(7, At(1, -4.5f), At(1, 3.0f));

    EXPECT_FLOAT_EQ(clusters[1].slider->Value(), 3.0f);
    const std::vector<Request> mine = RequestsOf(1);
    ASSERT_GE(mine.size(), 3u);
    EXPECT_EQ(mine.back(), (Request{1, "throw"}));
    // The pointer-up confirms the final aim right before the throw.
    EXPECT_EQ(mine[mine.size() - 2], (Request{1, "aim", 3.0f}));
    for (size_t i = 0; i + 1 < mine.size(); ++i) EXPECT_EQ(mine[i].what, "aim");
    EXPECT_TRUE(RequestsOf(0).empty());
    EXPECT_FLOAT_EQ(clusters[0].slider->Value(), 0.0f);
}

TEST_F(UIInputTest, ATapAimsAtTheTappedValueAndThrowsNothing) {
    SetupRace(2);
    Tap(0, At(0, 4.5f));
    EXPECT_EQ(RequestsOf(0), (std::vector<Request>{{0, "aim", 4.5f}, {0, "aim", 4.5f}}));
}

TEST_F(UIInputTest, AFlipButtonClickFlipsThatPlayersCar) {
    SetupRace(2);
    Tap(3, {140, 430}); // player 1's flip button
    clusters[0].control->OnFlipCarClicked();
    EXPECT_EQ(requests, (std::vector<Request>{{1, "flip"}, {0, "flip"}}));
}

TEST_F(UIInputTest, WhilePausedTheSliderMovesButNothingReachesTheCar) {
    SetupRace(2);
    router->SetIsRaceOnGoing(false);
    Drag(0, At(0, -4.0f), At(0, 2.0f));
    Tap(0, {140, 230}); // the flip button
    clusters[0].control->OnSliderRelease();
    EXPECT_FLOAT_EQ(clusters[0].slider->Value(), 2.0f);
    EXPECT_TRUE(requests.empty());

    router->SetIsRaceOnGoing(true);
    Drag(0, At(0, 4.0f), At(0, -3.0f));
    const std::vector<Request> after = RequestsOf(0);
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after.front().what, "aim");
    EXPECT_EQ(after[after.size() - 2], (Request{0, "aim", -3.0f}));
    EXPECT_EQ(after.back(), (Request{0, "throw"}));
}

TEST_F(UIInputTest, AfterAThrowTheSliderIsLockedAndFollowsTheReloadFeedback) {
    SetupRace(2);
    throwers[0]->lockOnThrow = true;
    Drag(0, At(0, -4.0f), At(0, 5.0f));
    ASSERT_EQ(requests.back(), (Request{0, "throw"}));
    EXPECT_FALSE(clusters[0].slider->IsInteractable());
    EXPECT_FALSE(clusters[0].handle->IsInteractable());
    EXPECT_TRUE(clusters[1].slider->IsInteractable());

    // Touch goes through a locked slider: no value change, nothing sent.
    requests.clear();
    Drag(0, At(0, -5.0f), At(0, -1.0f));
    Tap(0, At(0, 5.0f)); // on the handle
    EXPECT_FLOAT_EQ(clusters[0].slider->Value(), 5.0f);
    EXPECT_TRUE(requests.empty());

    // The reload gauge is written into the slider; as any value change of the slider it is passed
    // on as the aim, so the marker slides back with the gauge.
    throwers[0]->OnSetSliderValue.Invoke(0, 2.5f);
    EXPECT_FLOAT_EQ(clusters[0].slider->Value(), 2.5f);
    EXPECT_EQ(requests, (std::vector<Request>{{0, "aim", 2.5f}}));
    throwers[0]->OnSetSliderValue.Invoke(0, 40.0f); // the slider keeps its range
    EXPECT_FLOAT_EQ(clusters[0].slider->Value(), 6.0f);

    throwers[0]->OnReloaded.Invoke(0, true);
    EXPECT_TRUE(clusters[0].slider->IsInteractable());
    EXPECT_TRUE(clusters[0].handle->IsInteractable());
    requests.clear();
    Drag(0, At(0, -4.0f), At(0, -2.0f));
    EXPECT_FLOAT_EQ(clusters[0].slider->Value(), -2.0f);
    EXPECT_EQ(requests.back(), (Request{0, "throw"}));
}

TEST_F(UIInputTest, FeedbackIsAppliedWhilePaused) {
    SetupRace(1);
    router->SetIsRaceOnGoing(false);
    throwers[0]->OnReloaded.Invoke(0, false);
    throwers[0]->OnSetSliderValue.Invoke(0, -1.5f);
    EXPECT_FALSE(clusters[0].slider->IsInteractable());
    EXPECT_FLOAT_EQ(clusters[0].slider->Value(), -1.5f);
    EXPECT_TRUE(requests.empty());
}

TEST_F(UIInputTest, RequestsOfAPlayerWithoutACarAreIgnored) {
    SetupRace(1);
    ASSERT_TRUE(clusters[1].slider->gameObject()->ActiveInHierarchy()); // every control is on
    Drag(1, At(1, -4.0f), At(1, 4.0f));
    Tap(1, {140, 430});
    EXPECT_FLOAT_EQ(clusters[1].slider->Value(), 4.0f);

    struct Call {
        const char* what;
        int player;
    };
    for (const Call& call : {Call{"aim", 1}, Call{"throw", 1}, Call{"flip", 1}, Call{"aim", -1},
                             Call{"throw", 9}, Call{"flip", -3}}) {
        SCOPED_TRACE(std::string(call.what) + " " + std::to_string(call.player));
        const std::string what = call.what;
        if (what == "aim") router->DoMoveSlider(call.player, 1.0f);
        if (what == "throw") router->DoThrowHook(call.player);
        if (what == "flip") router->OnFlipButton(call.player);
    }
    router->SetReloaded(5, false);
    router->SetSliderValue(-1, 2.0f);
    EXPECT_TRUE(requests.empty());

    // A car destroyed under the router stops receiving, without harm.
    world.DestroyImmediate(throwers[0]->gameObject());
    router->DoMoveSlider(0, 1.0f);
    router->DoThrowHook(0);
    router->OnFlipButton(0);
    EXPECT_TRUE(requests.empty());
}

TEST_F(UIInputTest, BeforeTheFirstSetupRequestsAreIgnoredAndTheControlsAreOff) {
    EXPECT_FALSE(clusters[0].slider->gameObject()->ActiveInHierarchy());
    router->DoMoveSlider(0, 1.0f);
    router->DoThrowHook(0);
    router->OnFlipButton(0);
    clusters[0].control->OnDragSlider(); // not awake: nobody listens yet
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(clusters[0].control->DragSlider.HandlerCount(), 0u);
    // Feedback reaches the slider even so.
    router->SetSliderValue(0, 1.0f);
    EXPECT_FLOAT_EQ(clusters[0].slider->Value(), 1.0f);
}

TEST_F(UIInputTest, ControlsSubscribeOnceWhenFirstSwitchedOnAndSetupReplacesTheCars) {
    SetupRace(2);
    game::SliderDelegate* control = clusters[1].control;
    EXPECT_EQ(control->DragSlider.CountOf(router, &game::UIInput::DoMoveSlider), 1u);
    EXPECT_EQ(control->EndSlider.CountOf(router, &game::UIInput::DoThrowHook), 1u);
    EXPECT_EQ(control->FlipBUtton.CountOf(router, &game::UIInput::OnFlipButton), 1u);

    std::vector<FakeThrower*> firstRace = throwers;
    SetupRace(1); // the next race: one player
    EXPECT_EQ(control->DragSlider.CountOf(router, &game::UIInput::DoMoveSlider), 1u);
    clusters[0].control->OnSliderRelease();
    clusters[1].control->OnSliderRelease();
    EXPECT_EQ(requests, (std::vector<Request>{{0, "throw"}}));
    EXPECT_EQ(router->throwHooks[0].target.Get(), throwers[0]);
    EXPECT_NE(router->throwHooks[0].target.Get(), firstRace[0]);
}

TEST_F(UIInputTest, SetupTakesRefsAsWellAsPointers) {
    SetupRace(1);
    std::vector<Ref<FakeThrower>> hooks{throwers[0]};
    std::vector<Ref<game::FrictionDetection>> flips{detectors[0]};
    router->Setup(hooks, flips);
    router->DoMoveSlider(0, 2.0f);
    router->OnFlipButton(0);
    EXPECT_EQ(requests, (std::vector<Request>{{0, "aim", 2.0f}, {0, "flip"}}));
}

TEST_F(UIInputTest, SliderMaxValueIsTheFirstControlsMaximum) {
    EXPECT_FLOAT_EQ(router->GetSliderMaxValue(), 6.0f);
    clusters[0].slider->SetMaxValue(4.0f);
    EXPECT_FLOAT_EQ(router->GetSliderMaxValue(), 4.0f);
    router->sliderDelegates.clear();
    EXPECT_FLOAT_EQ(router->GetSliderMaxValue(), 0.0f);
}

TEST_F(UIInputTest, AControlWokenWithoutARouterStaysQuiet) {
    game::UIInput::Instance = nullptr;
    SetupRace(1);
    clusters[0].control->OnDragSlider();
    clusters[0].control->OnSliderRelease();
    EXPECT_TRUE(requests.empty());
}

} // namespace
} // namespace controlstest
