#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hook/HookTestKit.h"
#include "game/hook/ThrowHook.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/time/Time.h"

using namespace platform;
using game::RopeScript;
using game::ThrowHook;
using hook_test::FeedbackLog;
using hook_test::PlanePosition;
using Strings = std::vector<std::string>;

namespace {

constexpr Color kPlayer{1.0f, 0.4f, 0.2f, 1.0f};
constexpr Color kPlayerDark{0.5f, 0.2f, 0.1f, 1.0f};
constexpr Color kUntouched{0.3f, 0.3f, 0.9f, 1.0f};

class ThrowHookTest : public hook_test::HookScene {
protected:
    void SetUp() override {
        hookSettings.minCrossHairDistance = 1.0f;
        hookSettings.cooldown = 0.5f;
        hookSettings.throwPoints = {{0.9f, 0.0f}};
    }

    // A thrower on a standing car, its hook ready, wired to a feedback log as a race wires it.
    void Build() {
        MakePools();
        car = MakeCar({0.0f, 0.0f});
        hook = MakeThrower(car, kPlayer);
        feedback = world.CreateGameObject("feedback")->AddComponent<FeedbackLog>();
        hook->SetupOnSetSliderValue(feedback.Get());
        hook->OnReload.Add(feedback.Get(), &FeedbackLog::SetSystemSet);
        hook->OnAbortNinjaRope.Add(feedback.Get(), &FeedbackLog::OnAbortSound);
        Frames();
        ASSERT_TRUE(hook->isReloaded);
        feedback->log.clear();
    }

    SpriteRenderer* Marker() const { return hook->crossHairSpriteRenderer.Get(); }
    Vector3 MarkerLocal() const { return hook->crossHair->LocalPosition(); }
    RopeScript* Rope(size_t i) const { return hook->ropes[i].Get(); }

    // Waits out the cool-down that the last use started.
    void Reload() {
        Frames(static_cast<int>(hookSettings.cooldown * 60.0f) + 2);
        ASSERT_TRUE(hook->isReloaded);
    }

    platform::GameObject* car = nullptr;
    Ref<ThrowHook> hook;
    Ref<FeedbackLog> feedback;
};

TEST_F(ThrowHookTest, AnAimCountsOnlyBeyondTheMinimumDistanceOnEitherSide) {
    Build();
    struct Case {
        float aim;
        bool valid;
        bool positive;
    };
    for (const Case c : {Case{1.0f, false, true}, Case{-1.0f, false, false}, Case{1.01f, true, true},
                         Case{-1.01f, true, false}, Case{0.3f, false, true}, Case{5.0f, true, true}}) {
        SCOPED_TRACE("aim " + std::to_string(c.aim));
        hook->DoMoveCrossHair(0.5f * c.aim); // a value of its own first, so the aim is redrawn
        hook->DoMoveCrossHair(c.aim);
        EXPECT_EQ(hook->isAimValid, c.valid);
        EXPECT_EQ(hook->lastAimValid, c.valid);
        EXPECT_EQ(hook->isAimPositive, c.positive);
        EXPECT_TRUE(Marker()->IsEnabled());
        // The offset is along the y axis of the car, from the base point.
        EXPECT_FLOAT_EQ(MarkerLocal().y, hook->crossHairOrigion->LocalPosition().y + c.aim);
    }
}

TEST_F(ThrowHookTest, TheMarkerIsRecolouredOnlyWhenTheValidityChangesWhileItIsShown) {
    Build();
    struct Step {
        float aim;
        bool recoloured;
        Color colour;
    };
    // The renderer is painted a colour of its own before each step, so every write shows.
    const std::vector<Step> steps = {
        {0.5f, false, kUntouched},  // shown, still not valid as at the start
        {1.5f, true, kPlayer},      // becomes valid
        {3.0f, false, kUntouched},  // still valid
        {0.0f, false, kUntouched},  // hidden; the validity is kept
        {4.0f, false, kUntouched},  // shown again and as valid as before
        {-1.0f, true, kPlayerDark}, // other side, too small
        {-0.2f, false, kUntouched}, {-2.0f, true, kPlayer},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        Marker()->color = kUntouched;
        hook->DoMoveCrossHair(steps[i].aim);
        EXPECT_EQ(Marker()->color, steps[i].colour);
        EXPECT_EQ(Marker()->IsEnabled(), steps[i].aim != 0.0f);
    }
}

TEST_F(ThrowHookTest, AFirstAimOfExactlyOneChangesTheAimButDoesNotRedrawTheMarker) {
    Build();
    const Vector3 before = MarkerLocal();
    hook->DoMoveCrossHair(1.0f);
    EXPECT_EQ(hook->aimValue, 1.0f);
    EXPECT_EQ(MarkerLocal(), before);
    EXPECT_FALSE(Marker()->IsEnabled());
}

TEST_F(ThrowHookTest, ReadyOnTheFirstFrameThenEachUseStartsACoolDownThatDrivesTheSliderBackToZero) {
    MakePools();
    car = MakeCar({0.0f, 0.0f});
    hook = MakeThrower(car, kPlayer);
    feedback = world.CreateGameObject("feedback")->AddComponent<FeedbackLog>();
    hook->SetupOnSetSliderValue(feedback.Get());
    hook->OnReload.Add(feedback.Get(), &FeedbackLog::SetSystemSet);
    EXPECT_FALSE(hook->isReloaded);
    EXPECT_EQ(Marker()->sprite, sprites.crossHairNotReloaded);
    Frames();
    EXPECT_TRUE(hook->isReloaded);
    EXPECT_EQ(Marker()->sprite, sprites.crossHairReloaded);
    EXPECT_EQ(feedback->log, (Strings{"reload false false", "reloaded 1 true"}));

    // A throw with too small an aim is wasted, but the cool-down runs all the same.
    hook->DoMoveCrossHair(0.8f);
    feedback->log.clear();
    hook->DoThrowHook();
    EXPECT_FALSE(hook->hasRopes);
    EXPECT_EQ(feedback->log, (Strings{"reload true false", "reloaded 1 false"}));
    EXPECT_EQ(Marker()->sprite, sprites.crossHairNotReloaded);

    // Half way through the 0.5 s the slider shows half the aim.
    feedback->log.clear();
    Frames(15);
    EXPECT_NEAR(hook->sliderValue, 0.4f, 0.01f);
    EXPECT_EQ(feedback->log.size(), 15u);
    EXPECT_EQ(feedback->log.back(), "slider 1 0.40");
    Frames(16);
    EXPECT_TRUE(hook->isReloaded);
    EXPECT_EQ(hook->cooldownTimer, 0.0f);
    EXPECT_EQ(hook->aimValue, 0.0f);
    EXPECT_FALSE(Marker()->IsEnabled());
}

TEST_F(ThrowHookTest, TheCoolDownStandsStillWhileTheRaceDoesNotRun) {
    Build();
    hook->DoMoveCrossHair(2.0f);
    hook->DoThrowHook();
    hook->SetIsRaceGoingOn(false);
    Frames(60);
    EXPECT_FALSE(hook->isReloaded);
    EXPECT_EQ(hook->cooldownTimer, 0.0f);
    hook->SetIsRaceGoingOn(true);
    Frames(31);
    EXPECT_TRUE(hook->isReloaded);
}

TEST_F(ThrowHookTest, LettingGoWhileCoolingWithTheRopesOutReleasesThemOnTheFrameTheHookIsReady) {
    Build();
    hook->DoMoveCrossHair(2.0f);
    hook->DoThrowHook();
    Frames(5);
    const float timer = hook->cooldownTimer;
    const size_t nodesOut = static_cast<size_t>(nodePool->createdCount - nodePool->availableCount);
    feedback->log.clear();
    hook->DoThrowHook();
    // Nothing changes yet but the abort...
    EXPECT_EQ(feedback->log, (Strings{"abort"}));
    EXPECT_TRUE(hook->hasRopes);
    EXPECT_FALSE(hook->isReloaded);
    EXPECT_EQ(hook->cooldownTimer, timer);
    EXPECT_TRUE(Rope(0)->IsEnabled());
    EXPECT_EQ(static_cast<size_t>(nodePool->createdCount - nodePool->availableCount), nodesOut);
    // ...the release is kept, and carried out the moment the hook is ready: a new cool-down starts.
    while (!hook->isReloaded && hook->hasRopes) Frames(1);
    EXPECT_FALSE(hook->hasRopes);
    EXPECT_FALSE(hook->isReloaded);
    EXPECT_EQ(nodePool->createdCount, nodePool->availableCount);

    // Without ropes out, a press while cooling is only the abort, now and later.
    hook->DoThrowHook();
    Reload();
    EXPECT_TRUE(hook->isReloaded);
    EXPECT_FALSE(hook->hasRopes);

    // A flip (or a death) that releases the ropes first drops the kept release.
    hook->DoMoveCrossHair(2.0f);
    hook->DoThrowHook();
    Frames(2);
    hook->DoThrowHook();
    hook->DestroyRopes();
    Reload();
    EXPECT_TRUE(hook->isReloaded);
    hook->DoMoveCrossHair(-3.0f);
    hook->DoThrowHook();
    EXPECT_TRUE(hook->hasRopes);
    Reload();
    EXPECT_TRUE(hook->hasRopes); // nothing left over released the new throw
}

TEST_F(ThrowHookTest, AValidAimMovedBackToZeroStillThrowsTowardTheBasePoint) {
    Build();
    hook->DoMoveCrossHair(3.0f);
    hook->DoMoveCrossHair(0.0f);
    EXPECT_FALSE(Marker()->IsEnabled());
    EXPECT_EQ(MarkerLocal(), hook->crossHairOrigion->LocalPosition());
    EXPECT_TRUE(hook->lastAimValid);
    hook->DoThrowHook();
    ASSERT_TRUE(hook->hasRopes);
    ASSERT_NE(Rope(0), nullptr);
    EXPECT_EQ(Rope(0)->destiny, PlanePosition(hook->crossHairOrigion.Get()));
}

TEST_F(ThrowHookTest, TwoThrowPointsGiveTwoRopesAndOnlyTheFirstShowsTheColouredHook) {
    hookSettings.throwPoints = {{0.9f, 0.0f}, {-0.9f, 0.0f}};
    // Three ropes in the pool: the second throw's second rope is the first throw's first one.
    ropeSettings.ropePoolSize = 3;
    Build();
    for (float aim : {2.5f, -2.5f}) {
        SCOPED_TRACE("aim " + std::to_string(aim));
        hook->DoMoveCrossHair(aim);
        hook->DoThrowHook();
        ASSERT_TRUE(hook->hasRopes);
        ASSERT_NE(Rope(0), nullptr);
        ASSERT_NE(Rope(1), nullptr);
        EXPECT_NE(Rope(0), Rope(1));
        const Vector2 target = PlanePosition(hook->crossHair.Get());
        for (size_t i = 0; i < 2; ++i) {
            RopeScript* rope = Rope(i);
            EXPECT_TRUE(rope->IsEnabled());
            EXPECT_EQ(rope->destiny, target);
            EXPECT_EQ(rope->firstNode.Get(), hook->throwHookOrigions[i].Get());
            EXPECT_EQ(rope->firstRigidbody.Get(), car->GetComponent<Rigidbody2D>());
            EXPECT_EQ(rope->GetTransform()->Parent(), nullptr);
            EXPECT_EQ(rope->lineRenderer->startColor, kPlayer);
            EXPECT_EQ(rope->lineRenderer->endColor, kPlayerDark);
        }
        SpriteRenderer* first = Rope(0)->ThisSpriteRenderer();
        EXPECT_TRUE(first->IsEnabled());
        EXPECT_EQ(first->color, kPlayer);
        EXPECT_EQ(first->flipY, aim < 0.0f);
        EXPECT_FALSE(Rope(1)->ThisSpriteRenderer()->IsEnabled());
        // The first hook's x axis points from its throw point to the marker's base point.
        const Vector2 toBase =
            (PlanePosition(hook->crossHairOrigion.Get()) - PlanePosition(hook->throwHookOrigions[0].Get()))
                .Normalized();
        const Vector3 right = Rope(0)->GetTransform()->Right();
        EXPECT_NEAR(right.x, toBase.x, 1e-5f);
        EXPECT_NEAR(right.y, toBase.y, 1e-5f);

        Reload();
        hook->DoThrowHook(); // release
        EXPECT_FALSE(hook->hasRopes);
        EXPECT_FALSE(Rope(0)->IsEnabled());
        EXPECT_FALSE(Rope(1)->IsEnabled());
        EXPECT_EQ(Rope(0)->firstNode.Get(), nullptr);
        EXPECT_EQ(Rope(0)->firstRigidbody.Get(), nullptr);
        ExpectPoolsWhole();
        Reload();
    }
}

TEST_F(ThrowHookTest, DeathWithRopesOutReleasesThemResetsAndLocksTheSlider) {
    hookSettings.throwPoints = {{0.9f, 0.0f}, {-0.9f, 0.0f}};
    Build();
    hook->DoMoveCrossHair(4.0f);
    hook->DoThrowHook();
    Frames(40); // the ropes are laid and tied, and the hook is ready again
    ASSERT_TRUE(hook->isReloaded);
    ASSERT_GT(Rope(0)->nodes.size(), 1u);
    feedback->log.clear();

    hook->DoOnDeath();
    EXPECT_EQ(feedback->log, (Strings{"reload true true", "reloaded 1 false", "slider 1 0.00", "abort"}));
    EXPECT_FALSE(hook->hasRopes);
    EXPECT_FALSE(Rope(0)->IsEnabled());
    EXPECT_FALSE(Rope(1)->IsEnabled());
    ExpectPoolsWhole();
    EXPECT_EQ(nodePool->availableCount, nodePool->createdCount);
    EXPECT_FALSE(hook->canInput);
    EXPECT_FALSE(Marker()->IsEnabled());
    EXPECT_EQ(hook->cooldownTimer, hookSettings.cooldown);

    // Dead: no aiming, no reload.
    hook->DoMoveCrossHair(2.0f);
    EXPECT_EQ(hook->aimValue, 0.0f);
    Frames(60);
    EXPECT_FALSE(hook->isReloaded);
    feedback->log.clear();
    hook->DoThrowHook();
    EXPECT_EQ(feedback->log, (Strings{"abort"}));

    hook->DoOnRespawn();
    Frames();
    EXPECT_TRUE(hook->isReloaded);
}

TEST_F(ThrowHookTest, AFlipReleasesTheRopesAndLeavesTheCoolDownAsItWas) {
    Build();
    hook->DoMoveCrossHair(3.0f);
    hook->DoThrowHook();
    Frames(10);
    const float timer = hook->cooldownTimer;
    feedback->log.clear();
    hook->DestroyRopes();
    EXPECT_TRUE(feedback->log.empty());
    EXPECT_FALSE(hook->hasRopes);
    EXPECT_FALSE(hook->isReloaded);
    EXPECT_EQ(hook->cooldownTimer, timer);
    ExpectPoolsWhole();
    hook->DestroyRopes(); // nothing left to release
    ExpectPoolsWhole();
}

TEST_F(ThrowHookTest, TheRouterIsWiredAndUnwiredByItsOwnHandlerNames) {
    Build();
    EXPECT_EQ(hook->OnSetSliderValue.CountOf(feedback.Get(), static_cast<void (FeedbackLog::*)(int, float)>(
                                                                 &FeedbackLog::SetSliderValue)),
              1u);
    EXPECT_EQ(hook->OnReloaded.CountOf(feedback.Get(), &FeedbackLog::SetReloaded), 1u);
    hook->UnlinkOnSetSliderValue(feedback.Get());
    EXPECT_TRUE(hook->OnSetSliderValue.Empty());
    EXPECT_TRUE(hook->OnReloaded.Empty());
    hook->DoMoveCrossHair(0.5f);
    hook->DoThrowHook();
    EXPECT_EQ(feedback->log, (Strings{"abort", "reload true false"}));
}

TEST_F(ThrowHookTest, PlayerColourDarkHalvesTheColourWithFullAlpha) {
    Build();
    hook->SetPlayerColor({0.8f, 0.6f, 0.2f, 0.5f});
    EXPECT_EQ(hook->playerColorDark, Color(0.4f, 0.3f, 0.1f, 1.0f));
}

} // namespace
