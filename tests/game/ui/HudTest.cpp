/*
 * Runs the race display components in a real engine and world, with FakeGameFlow in place of the
 * game manager. HudTest covers the per-player display: MakeDisplay builds one, and a test then
 * calls it directly or lets events and frames reach it. SharedHudTest adds the HUD with the clock
 * and split-screen images, which subscribes to the race tracker through the flow while it is being
 * created. The flow and its tracker must therefore exist first. Engine time moves when a test
 * steps frames, so font sizes and countdowns follow from the number of steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FakeGameFlow.h"
#include "game/race/GameConstants.h"
#include "game/race/RaceTracker.h"
#include "game/race/Tracker.h"
#include "game/race/WrongWayDetector.h"
#include "game/ui/HUD.h"
#include "game/ui/PlayerHUD.h"
#include "game/ui/UIColor.h"
#include "game/vehicle/RespawnTimer.h"
#include "platform/app/Engine.h"
#include "platform/render/Sprite.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

using namespace platform;
using game::PlayerHUD;

constexpr float kFrame = 1.0f / 60.0f;

// GameFlow::Instance is static and is taken by a flow when it wakes. A test that adds a second
// flow must put the instance back if it relies on this one.
class HudTest : public ::testing::Test {
protected:
    HudTest() {
        tweens = engine.AddSystem(std::make_unique<TweenSystem>());
        GameObject* go = world.CreateGameObject("Flow");
        flow = go->AddComponent<uitest::FakeGameFlow>();
        // Needed before a HUD is created: SetupRaceTrackerHUD subscribes nothing while raceTracker
        // is null.
        flow->raceTracker = go->AddComponent<game::RaceTracker>();
    }

    // A display with its two texts and the road and flip images, like the prefab's, in small.
    PlayerHUD* MakeDisplay() {
        GameObject* root = world.CreateGameObject("Player");
        auto* rank = world.CreateGameObject("Rank", root->transform())->AddComponent<Text>();
        rank->fontSize = 60.0f;
        auto* lap = world.CreateGameObject("Lap", root->transform())->AddComponent<Text>();
        lap->fontSize = 40.0f;
        auto* road = world.CreateGameObject("Road", root->transform())->AddComponent<Image>();
        road->color = Color::White();
        auto* roadLabel = world.CreateGameObject("RoadLabel", road->transform())->AddComponent<Text>();
        auto* flip = world.CreateGameObject("Flip", root->transform())->AddComponent<Image>();
        GameObject* sign = world.CreateGameObject("WrongWay", root->transform());
        GameObject* countdown = world.CreateGameObject("Countdown", root->transform());
        auto* countdownText = world.CreateGameObject("Caption", countdown->transform())->AddComponent<Text>();
        return root->AddComponent<PlayerHUD>([&](PlayerHUD& p) {
            p.rankText = rank;
            p.lapText = lap;
            p.onRoadSprite = road;
            p.onRoadLabel = roadLabel;
            p.wrongWaySign = sign;
            p.respawnCountdown = countdown;
            p.respawnCountdownText = countdownText;
            p.carFlipSprite = flip;
            p.thisPlayerHUDGameObject = root;
            // Up sizes lie above the base size and down sizes below it (100 and 30 around 60, 70
            // and 20 around 40), so a font size tells which swell is running.
            p.rankUpSize = 100.0f;
            p.rankDownSize = 30.0f;
            p.lapUpSize = 70.0f;
            p.lapDownSize = 20.0f;
            p.rankAnimationDuration = 0.2f;
        });
    }

    // Steps whole frames until their sum reaches the given time. Run(kFrame) is exactly one frame,
    // while Run(0.1f) is six or seven depending on float rounding, so mid-swell sizes are checked
    // as ranges.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) engine.Frame(kFrame);
    }

    // Must stay ahead of world, which is initialised from it: members are initialised in
    // declaration order.
    Engine engine;
    World& world = engine.GetWorld();
    TweenSystem* tweens = nullptr;
    uitest::FakeGameFlow* flow = nullptr;
};

TEST_F(HudTest, RankAndLapTextsAreOneBasedOrdinals) {
    PlayerHUD* display = MakeDisplay();
    struct Case {
        int value;
        const char* rank;
        const char* lap;
    };
    // Values count from zero, the texts from one. The suffix depends on the last two digits: 20
    // becomes "21st", but 10 and 110 become "11th" and "111th".
    const Case cases[] = {{0, "1st", "1st Lap"},    {1, "2nd", "2nd Lap"},    {2, "3rd", "3rd Lap"},
                          {3, "4th", "4th Lap"},    {10, "11th", "11th Lap"}, {11, "12th", "12th Lap"},
                          {12, "13th", "13th Lap"}, {20, "21st", "21st Lap"}, {110, "111th", "111th Lap"}};
    for (const Case& c : cases) {
        display->UpdateRankText(c.value);
        display->UpdateLapText(c.value);
        EXPECT_EQ(display->rankText->text, c.rank) << c.value;
        EXPECT_EQ(display->lapText->text, c.lap) << c.value;
    }
}

TEST_F(HudTest, TrackerEventsReachTheDisplayAndLeaveWithTheTeardown) {
    PlayerHUD* display = MakeDisplay();
    auto* tracker = world.CreateGameObject("Car")->AddComponent<game::Tracker>();
    tracker->SetupOnChangedLap(display, nullptr); // the reset publishes rank 0 and lap 0
    EXPECT_EQ(display->rankText->text, "1st");
    EXPECT_EQ(display->lapText->text, "1st Lap");
    tracker->SetPlayerRank(1);
    EXPECT_EQ(display->rankText->text, "2nd");
    // No frame has run yet, so the rank event itself must start the swell, not a later update.
    EXPECT_TRUE(tweens->IsActive(display->rankAnimation)); // rankDown swells the text
    tracker->UnlinkOnChangedLap(display, nullptr);
    EXPECT_EQ(display->rankText->text, "1st"); // the teardown's reset still reaches the display
    // With the listener still linked this would show "2nd", as the same call did above; the
    // unchanged "1st" proves the unlinking.
    tracker->SetPlayerRank(1);
    EXPECT_EQ(display->rankText->text, "1st");
}

// The loop's sixty frames make one second, well over the 0.2 s up and the way back, so it sees
// both the peak and the rest.
TEST_F(HudTest, SwellGrowsThenReturnsToTheBaseSize) {
    PlayerHUD* display = MakeDisplay();
    Text* rank = display->rankText.Get();
    EXPECT_FLOAT_EQ(display->rankBaseSize, 60.0f);
    display->RankUpAnimation();
    float largest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        engine.Frame(kFrame);
        largest = std::max(largest, rank->fontSize);
    }
    // The size is sampled once per frame, so the swell has to land on its peak and not turn back
    // between two frames.
    EXPECT_NEAR(largest, 100.0f, 0.01f);
    EXPECT_FLOAT_EQ(rank->fontSize, 60.0f);
    EXPECT_FALSE(tweens->IsActive(display->rankAnimation));
}

TEST_F(HudTest, RankDownMidSwellTurnsFromWhereTheTextIsAndEndsAtTheBaseSize) {
    PlayerHUD* display = MakeDisplay();
    Text* rank = display->rankText.Get();
    display->RankUpAnimation();
    Run(0.1f); // half way up
    const float interrupted = rank->fontSize;
    ASSERT_GT(interrupted, 75.0f);
    ASSERT_LT(interrupted, 100.0f);
    display->RankDownAnimation();
    engine.Frame(kFrame);
    // No jump back to the base size: the new swell starts where the first one stopped.
    EXPECT_LT(rank->fontSize, interrupted);
    // The size was above 75 and the base is 60, so a jump to the base would drop it by more than
    // 15 and fail here.
    EXPECT_GT(rank->fontSize, interrupted - 15.0f);
    float smallest = rank->fontSize;
    for (int i = 0; i < 60; ++i) {
        engine.Frame(kFrame);
        smallest = std::min(smallest, rank->fontSize);
    }
    EXPECT_NEAR(smallest, 30.0f, 0.01f);
    EXPECT_FLOAT_EQ(rank->fontSize, 60.0f);
    EXPECT_EQ(tweens->ActiveCount(), 0u);
}

// The lap swell is replaced twice with no frame between. Each text must still settle at its own
// base size, not at a size picked up in mid-swell.
TEST_F(HudTest, LapAndRankSwellIndependently) {
    PlayerHUD* display = MakeDisplay();
    display->LapUpAnimation();
    Run(0.1f);
    display->RankDownAnimation();
    display->LapDownAnimation();
    display->LapUpAnimation();
    Run(1.0f);
    EXPECT_FLOAT_EQ(display->lapText->fontSize, 40.0f);
    EXPECT_FLOAT_EQ(display->rankText->fontSize, 60.0f);
}

TEST_F(HudTest, ADisplayDestroyedMidSwellLeavesNoAnimationBehind) {
    PlayerHUD* display = MakeDisplay();
    Text* rank = display->rankText.Get();
    display->RankUpAnimation();
    Run(0.1f);
    world.DestroyImmediate(display);
    // Checked before another frame runs, so the display must end its swell while it is being
    // destroyed.
    EXPECT_EQ(tweens->ActiveCount(), 0u);
    const float size = rank->fontSize;
    Run(0.5f);
    EXPECT_FLOAT_EQ(rank->fontSize, size);
}

// The road detector starts off the road and publishes only changes (and nothing at all for a car
// that starts off the road); this stands in for it.
struct FakeRoadDetector {
    Event<bool> changedOnRoad;
    Event<const std::shared_ptr<Sprite>&> changedCarSideSprite;
    bool isOnRoad = false;
    // Passes on changes alone: the readings false, false, true invoke the event once, and a lone
    // false not at all.
    void Detect(bool onRoad) {
        if (onRoad == isOnRoad) return;
        isOnRoad = onRoad;
        changedOnRoad.Invoke(onRoad);
    }
};

TEST_F(HudTest, RoadIndicatorFollowsTheDetectorFromTheStart) {
    struct Case {
        std::vector<bool> ground; // what the detector reads, frame after frame
        Color expected;
    };
    const Color onRoad = game::GameConstants::roadColors[0];
    const Color offRoad = game::GameConstants::roadColors[1];
    const Case cases[] = {
        {{true}, onRoad},              // a start on the road: white
        {{false}, offRoad},            // a start off the road publishes nothing
        {{true, false}, offRoad},      // leaving the road
        {{true, false, true}, onRoad}, // and back
        {{false, false, true}, onRoad},
    };
    // A new display per case keeps one case's colour out of the next. MakeDisplay paints the image
    // white, so in the {false} case, where no event arrives, the display must have set the
    // off-road colour itself when created.
    for (const Case& c : cases) {
        PlayerHUD* display = MakeDisplay();
        FakeRoadDetector detector;
        detector.changedOnRoad.Add(display, &PlayerHUD::UpdateOnRoadColor);
        for (bool ground : c.ground) detector.Detect(ground);
        EXPECT_EQ(display->onRoadSprite->color, c.expected) << c.ground.size();
        // The word says the same as the colour, in a colour that stands out from the plate.
        EXPECT_EQ(display->onRoadLabel->GetText(), c.expected == onRoad ? "ROAD" : "DIRT");
        EXPECT_NE(display->onRoadLabel->color, display->onRoadSprite->color);
    }
    EXPECT_EQ(onRoad, Color::White());
}

// A car with the parts the display reads; the tracker switches its object off, which keeps the
// parts from running: the tests set what they report.
struct DisplayedCar {
    // The tracker comes last because it switches the object off. All three share one object, since
    // SetCar receives the tracker alone and the display still has to find the other two.
    explicit DisplayedCar(World& world) {
        GameObject* go = world.CreateGameObject("Car");
        timer = go->AddComponent<game::RespawnTimer>();
        wrongWay = go->AddComponent<game::WrongWayDetector>();
        tracker = go->AddComponent<game::Tracker>();
    }
    Ref<game::RespawnTimer> timer;
    Ref<game::WrongWayDetector> wrongWay;
    Ref<game::Tracker> tracker;
};

TEST_F(HudTest, ADeadCarsDisplayCountsDownToItsReturnInTenths) {
    PlayerHUD* display = MakeDisplay();
    DisplayedCar car(world);
    display->SetCar(car.tracker.Get());
    Run(kFrame);
    EXPECT_FALSE(display->respawnCountdown->ActiveSelf());

    struct Case {
        float secondsLeft;
        const char* text; // rounded up: the car is never shown as due while it is still away
    };
    // Rounding to the nearest tenth would turn 1.43 into 1.4 and 0.04 into 0.0; rounding up gives
    // 1.5 and 0.1. An exact 2.0 stays as it is.
    const Case cases[] = {
        {2.0f, "BACK IN 2.0"}, {1.43f, "BACK IN 1.5"}, {0.96f, "BACK IN 1.0"}, {0.04f, "BACK IN 0.1"}};
    car.timer->isRespawning = true;
    for (const Case& c : cases) {
        // The coming frame moves the clock on by kFrame before the display reads it; adding that
        // step leaves exactly secondsLeft at the reading.
        car.timer->respawnAtTime = Time::GameTime() + kFrame + c.secondsLeft;
        engine.Frame(kFrame);
        EXPECT_TRUE(display->respawnCountdown->ActiveSelf());
        EXPECT_EQ(display->respawnCountdownText->GetText(), c.text) << c.secondsLeft;
    }
    car.timer->isRespawning = false;
    engine.Frame(kFrame);
    EXPECT_FALSE(display->respawnCountdown->ActiveSelf());
}

TEST_F(HudTest, TheWrongWaySignShowsWhileTheDetectorSaysSoAndTheCarLives) {
    PlayerHUD* display = MakeDisplay();
    DisplayedCar car(world);
    display->SetCar(car.tracker.Get());
    struct Case {
        bool wrongWay, dead, sign;
    };
    // The sign needs a wrong way and a living car. The rows run in turn on one display, so they
    // also test the changes: the sign goes at the death and is back in the last row.
    const Case cases[] = {{false, false, false},
                          {true, false, true},
                          {true, true, false},
                          {false, true, false},
                          {true, false, true}};
    for (const Case& c : cases) {
        car.wrongWay->isWrongWay = c.wrongWay;
        car.timer->isRespawning = c.dead;
        engine.Frame(kFrame);
        EXPECT_EQ(display->wrongWaySign->ActiveSelf(), c.sign) << c.wrongWay << c.dead;
    }
    // The last row left the sign showing, so hiding it now can come only from losing the car.
    display->SetCar(nullptr); // the race is torn down
    engine.Frame(kFrame);
    EXPECT_FALSE(display->wrongWaySign->ActiveSelf());
}

TEST_F(HudTest, FlipControlShowsTheSidePictureTheDetectorSends) {
    PlayerHUD* display = MakeDisplay();
    FakeRoadDetector detector;
    detector.changedCarSideSprite.Add(display, &PlayerHUD::UpdateCarFlipSprite);
    auto side = std::make_shared<Sprite>();
    detector.changedCarSideSprite.Invoke(side);
    EXPECT_EQ(display->carFlipSprite->GetSprite(), side);
    EXPECT_EQ(display->GetThisPlayerHUDGameObject(), display->gameObject());
}

class SharedHudTest : public HudTest {
protected:
    game::HUD* MakeHud() {
        GameObject* go = world.CreateGameObject("HUD");
        auto* clock = world.CreateGameObject("Clock", go->transform())->AddComponent<Text>();
        auto* divider = world.CreateGameObject("Divider", go->transform())->AddComponent<Image>();
        auto* edge = world.CreateGameObject("Edge", go->transform())->AddComponent<Image>();
        return go->AddComponent<game::HUD>([&](game::HUD& h) {
            h.timeText = clock;
            h.splitScreenImages = {divider, edge};
            // Set inside the callback, not after AddComponent returns: creation already calls
            // SetupRaceTrackerHUD, which needs flow->hud to subscribe the clock.
            flow->hud = &h;
        });
    }
};

TEST_F(SharedHudTest, CreationSubscribesTheClockAndHidesTheSplitScreenImages) {
    game::HUD* hud = MakeHud();
    EXPECT_EQ(flow->hudCalls, 1);
    EXPECT_EQ(flow->raceTracker->timeChanged.CountOf(hud, &game::HUD::UpdateDisplayTime), 1u);
    for (const auto& image : hud->splitScreenImages) EXPECT_FALSE(image->IsEnabled());

    flow->raceTracker->ResetTime();
    EXPECT_EQ(hud->timeText->text, "00:00:00");
    // Minutes, seconds and hundredths: 83.456 s is 1 min 23.456 s, and the rest is cut off, since
    // rounding would give 46.
    flow->raceTracker->timeChanged.Invoke(83.456f);
    EXPECT_EQ(hud->timeText->text, "01:23:45");
    // There is no field for hours, so 6000 s reads as 100 minutes, in three digits.
    flow->raceTracker->timeChanged.Invoke(6000.0f);
    EXPECT_EQ(hud->timeText->text, "100:00:00");
}

TEST_F(SharedHudTest, MiddleGroundImagesFollowTheSplitScreen) {
    game::HUD* hud = MakeHud();
    hud->SetMiddleGroundImage(true);
    for (const auto& image : hud->splitScreenImages) EXPECT_TRUE(image->IsEnabled());
    hud->SetMiddleGroundImage(false);
    for (const auto& image : hud->splitScreenImages) EXPECT_FALSE(image->IsEnabled());
}

// The request carries the opposite of the HUD's enabled state: false while enabled, true once
// disabled.
TEST_F(SharedHudTest, OptionRequestTellsWhetherTheHudIsLive) {
    game::HUD* hud = MakeHud();
    hud->SetOptionMenuGameObject();
    hud->SetEnabled(false);
    hud->SetOptionMenuGameObject();
    EXPECT_EQ(flow->optionRequests, (std::vector<bool>{false, true}));
}

TEST_F(SharedHudTest, PreferTheDesignersGameManagerOverTheInstance) {
    GameObject* other = world.CreateGameObject("OtherFlow");
    auto* second = other->AddComponent<uitest::FakeGameFlow>();
    // Without this, the field and the instance would both lead to second and the test could not
    // tell them apart.
    game::GameFlow::Instance = flow; // the second one took the instance when it woke
    GameObject* go = world.CreateGameObject("HUD");
    go->AddComponent<game::HUD>([&](game::HUD& h) { h.gameManager = second; });
    EXPECT_EQ(second->hudCalls, 1);
    EXPECT_EQ(flow->hudCalls, 0);
}

// The null between the two images must be skipped without ending the loop, since b comes after it
// and must turn red.
TEST_F(HudTest, ColourElementPaintsEveryImageAtOnce) {
    GameObject* go = world.CreateGameObject("Colour");
    auto* a = world.CreateGameObject("A", go->transform())->AddComponent<Image>();
    auto* b = world.CreateGameObject("B", go->transform())->AddComponent<Image>();
    auto* colour = go->AddComponent<game::UIColor>([&](game::UIColor& c) { c.images = {a, nullptr, b}; });
    const Color red{0.9f, 0.1f, 0.1f, 1.0f};
    colour->SetColor(red);
    EXPECT_EQ(a->color, Color::White()); // stored, not applied
    colour->DOColor();
    EXPECT_EQ(a->color, red);
    EXPECT_EQ(b->color, red);
}

} // namespace
