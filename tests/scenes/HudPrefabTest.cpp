#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/input/SliderScaller.h"
#include "game/race/GameConstants.h"
#include "game/race/Tracker.h"
#include "game/ui/FakeGameFlow.h"
#include "game/ui/HUD.h"
#include "game/ui/PlayerHUD.h"
#include "game/ui/UIColor.h"
#include "game/ui/UiLayoutCheck.h"
#include "platform/app/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/ControlClusterPrefab.h"
#include "scenes/HudPrefab.h"

namespace {

using namespace platform;
using scenes::ControlClusterPrefab;
using scenes::HudPrefab;

class HudPrefabTest : public ::testing::Test {
protected:
    HudPrefabTest() {
        Canvas::SetScreenSize({1920, 1080});
        engine.AddSystem(std::make_unique<TweenSystem>());
        GameObject* flowObject = world.CreateGameObject("Flow");
        flow = flowObject->AddComponent<uitest::FakeGameFlow>();
        flow->raceTracker = flowObject->AddComponent<game::RaceTracker>();
        root = HudPrefab::Build(world, nullptr);
        hud = root->GetComponent<game::HUD>();
    }
    ~HudPrefabTest() override { Canvas::SetScreenSize({1920, 1080}); }

    Engine engine;
    World& world = engine.GetWorld();
    uitest::FakeGameFlow* flow = nullptr;
    GameObject* root = nullptr;
    game::HUD* hud = nullptr;
};

TEST_F(HudPrefabTest, TwoPlayerSlotsWiredAndSwitchedOff) {
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(flow->hudCalls, 1);
    ASSERT_EQ(hud->playerHUDS.size(), 2u);
    ASSERT_EQ(hud->GetUIColors().size(), 2u);
    for (int k = 0; k < 2; ++k) {
        game::PlayerHUD* display = hud->playerHUDS[static_cast<size_t>(k)].Get();
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(display->GetThisPlayerHUDGameObject(), HudPrefab::PlayerDisplay(root, k));
        EXPECT_FALSE(display->GetThisPlayerHUDGameObject()->ActiveSelf());
        EXPECT_TRUE(display->rankText && display->lapText && display->onRoadSprite && display->carFlipSprite);
        EXPECT_FALSE(display->carFlipSprite->raycastTarget); // the flip button under it stays reachable
        EXPECT_GT(display->rankUpSize, display->rankText->fontSize);
        EXPECT_LT(display->rankDownSize, display->rankText->fontSize);
        EXPECT_GT(display->rankAnimationDuration, 0.0f);
        ASSERT_TRUE(hud->GetUIColors()[static_cast<size_t>(k)]);
        EXPECT_FALSE(hud->GetUIColors()[static_cast<size_t>(k)]->images.empty());
    }
    ASSERT_EQ(hud->splitScreenImages.size(), 1u);
    EXPECT_FALSE(hud->splitScreenImages[0]->IsEnabled()); // one player until told otherwise
    ASSERT_TRUE(hud->timeText);
    GameObject* pause = HudPrefab::PauseButton(root);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->GetComponent<Button>()->navigation.mode, Selectable::Navigation::Mode::None);
}

TEST_F(HudPrefabTest, ARaceBuildShowsRankLapRoadAndColour) {
    // What the game manager does for player 0 of a race.
    game::PlayerHUD* display = hud->playerHUDS[0].Get();
    display->GetThisPlayerHUDGameObject()->SetActive(true);
    auto* tracker = world.CreateGameObject("Car")->AddComponent<game::Tracker>();
    tracker->SetupOnChangedLap(display, nullptr);
    const Color red{0.85f, 0.1f, 0.1f, 1.0f};
    hud->GetUIColors()[0]->SetColor(red);
    hud->GetUIColors()[0]->DOColor();

    EXPECT_EQ(display->rankText->text, "1st");
    EXPECT_EQ(display->lapText->text, "1st Lap");
    EXPECT_EQ(display->onRoadSprite->color, game::GameConstants::roadColors[1]); // nothing reported yet
    display->UpdateOnRoadColor(true);
    EXPECT_EQ(display->onRoadSprite->color, Color::White());
    for (const auto& image : hud->GetUIColors()[0]->images) EXPECT_EQ(image->color, red);
    EXPECT_FLOAT_EQ(display->rankBaseSize, display->rankText->fontSize);
}

TEST_F(HudPrefabTest, PlayerZeroOnTheRightHalfPlayerOneOnTheLeft) {
    for (int k = 0; k < 2; ++k) HudPrefab::PlayerDisplay(root, k)->SetActive(true);
    Canvas::ForceUpdateCanvases(world);
    const Rectangle right = hud->playerHUDS[0]->rankText->rectTransform()->ScreenRect();
    const Rectangle left = hud->playerHUDS[1]->rankText->rectTransform()->ScreenRect();
    EXPECT_GE(right.x, 960.0f);
    EXPECT_LE(left.x + left.width, 960.0f);
}

// Both players' displays, the clock and the pause button on screen at once, at the two screen
// sizes the game is made for (and a tall phone-like one); the longest texts of a race must fit.
TEST_F(HudPrefabTest, ReadableAtTheSupportedScreenSizes) {
    for (int k = 0; k < 2; ++k) HudPrefab::PlayerDisplay(root, k)->SetActive(true);
    hud->SetMiddleGroundImage(true);
    auto renderer = Renderer::CreateSoftware(64, 64);
    ASSERT_TRUE(renderer);
    struct Size {
        float w, h, minPixels;
    };
    for (const Size s : {Size{1920, 1080, 36}, Size{1280, 720, 24}, Size{2400, 1080, 30}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(s.w)) + "x" + std::to_string(static_cast<int>(s.h)));
        Canvas::SetScreenSize({s.w, s.h});
        scenes::HudPrefab::PlayerDisplay(root, 0);
        uitest::CheckReadable(root->GetComponent<Canvas>(), *renderer, s.minPixels,
                              {"Rank:12th", "Lap:888th Lap", "Time:188:88:88"});
        // The texts of the two displays and the clock stay apart.
        const Rectangle clock = hud->timeText->rectTransform()->ScreenRect();
        for (const auto& display : hud->playerHUDS) {
            EXPECT_FALSE(uitest::Overlap(display->rankText->rectTransform()->ScreenRect(), clock));
            EXPECT_FALSE(uitest::Overlap(display->lapText->rectTransform()->ScreenRect(), clock));
        }
    }
}

// The boxes of the top row (each display's rank-and-lap box and road plate, the clock, the pause
// button) never lie on each other, from a wide desktop to a phone held upright: on narrow screens the
// clock and the pause button move down out of the way, and back when the window widens again.
TEST_F(HudPrefabTest, TheTopRowStaysApartOnEveryScreenShape) {
    for (int k = 0; k < 2; ++k) HudPrefab::PlayerDisplay(root, k)->SetActive(true);
    auto rectOf = [](Transform* t) {
        EXPECT_NE(t, nullptr);
        return t ? t->gameObject()->GetComponent<RectTransform>()->ScreenRect() : Rectangle{};
    };
    struct Size {
        float w, h;
    };
    for (const Size s : {Size{1920, 1080}, Size{1280, 720}, Size{960, 1080}, Size{1080, 1080},
                         Size{720, 1280}, Size{390, 844}, Size{1080, 2400}, Size{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(s.w)) + "x" + std::to_string(static_cast<int>(s.h)));
        Canvas::SetScreenSize({s.w, s.h});
        engine.Frame(1.0 / 60.0);
        std::vector<std::pair<std::string, Rectangle>> boxes{
            {"clock", rectOf(root->transform()->Find("Clock"))},
            {"pause", rectOf(root->transform()->Find("PauseButton"))}};
        for (int k = 0; k < 2; ++k) {
            Transform* display = HudPrefab::PlayerDisplay(root, k)->transform();
            boxes.emplace_back("info " + std::to_string(k), rectOf(display->Find("Info")));
            boxes.emplace_back("road " + std::to_string(k), rectOf(display->Find("RoadIndicator")));
        }
        for (size_t a = 0; a < boxes.size(); ++a) {
            EXPECT_TRUE(uitest::Inside(boxes[a].second, {0, 0, s.w, s.h})) << boxes[a].first;
            for (size_t b = a + 1; b < boxes.size(); ++b)
                EXPECT_FALSE(uitest::Overlap(boxes[a].second, boxes[b].second))
                    << boxes[a].first << " on " << boxes[b].first;
        }
    }
}

// A player's notices (the wrong-way sign, the countdown of a dead car's return) never lie on its
// controls (aim slider, flip button, the side picture above it) nor on the top row's boxes, in one
// view and in each half of a split screen, from a wide desktop to a phone held upright.
TEST_F(HudPrefabTest, TheNoticesStayClearOfTheControlsAndTheTopRow) {
    const ControlClusterPrefab::SliderArea controls =
        ControlClusterPrefab::BuildSliderArea(world, root->transform(), ControlClusterPrefab::Settings{});
    auto rectOf = [](const GameObject* g) {
        EXPECT_NE(g, nullptr);
        return g ? g->GetComponent<RectTransform>()->ScreenRect() : Rectangle{};
    };
    auto rectIn = [&](Transform* display, const char* name) {
        Transform* t = display->Find(name);
        return rectOf(t ? t->gameObject() : nullptr);
    };
    struct Size {
        float w, h;
    };
    for (const bool split : {false, true}) {
        const int players = split ? 2 : 1;
        hud->SetMiddleGroundImage(split);
        controls.sliderScaller->SetSplitScreen(split);
        for (int k = 0; k < 2; ++k) {
            HudPrefab::PlayerDisplay(root, k)->SetActive(k < players);
            // Both shown at once (a display shows one at a time; with no car it would hide both).
            game::PlayerHUD* display = hud->playerHUDS[static_cast<size_t>(k)].Get();
            display->SetEnabled(false);
            display->wrongWaySign->SetActive(true);
            display->respawnCountdown->SetActive(true);
        }
        // Two players share a phone held upright only on the larger phones: a half of a 390-wide
        // screen is narrower than the wrong-way sign.
        std::vector<Size> sizes{Size{1920, 1080}, Size{1280, 720}, Size{2400, 1080}, Size{1080, 1080},
                                Size{720, 1280}};
        if (!split) sizes.push_back(Size{390, 844});
        for (const Size s : sizes) {
            SCOPED_TRACE(std::to_string(static_cast<int>(s.w)) + "x" + std::to_string(static_cast<int>(s.h)) +
                         (split ? " split" : " one view"));
            Canvas::SetScreenSize({s.w, s.h});
            engine.Frame(1.0 / 60.0);
            std::vector<std::pair<std::string, Rectangle>> fixed{
                {"clock", rectIn(root->transform(), "Clock")},
                {"pause", rectIn(root->transform(), "PauseButton")}};
            for (int k = 0; k < players; ++k) {
                Transform* display = HudPrefab::PlayerDisplay(root, k)->transform();
                const ControlClusterPrefab::Cluster& c = controls.clusters[static_cast<size_t>(k)];
                const std::string tag = " " + std::to_string(k);
                fixed.emplace_back("info" + tag, rectIn(display, "Info"));
                fixed.emplace_back("road" + tag, rectIn(display, "RoadIndicator"));
                fixed.emplace_back("side picture" + tag, rectIn(display, "FlipPicture"));
                fixed.emplace_back("slider" + tag, rectOf(c.sliderObject.Get()));
                fixed.emplace_back("flip" + tag, rectOf(c.flipButton->gameObject()));
            }
            for (int k = 0; k < players; ++k) {
                const game::PlayerHUD* display = hud->playerHUDS[static_cast<size_t>(k)].Get();
                for (const auto& [name, notice] : {std::pair{"wrong way", display->wrongWaySign.Get()},
                                                   std::pair{"countdown", display->respawnCountdown.Get()}}) {
                    const Rectangle r = rectOf(notice);
                    EXPECT_TRUE(uitest::Inside(r, {0, 0, s.w, s.h})) << name << " " << k;
                    for (const auto& [what, box] : fixed)
                        EXPECT_FALSE(uitest::Overlap(r, box)) << name << " " << k << " on " << what;
                }
            }
        }
    }
}

TEST_F(HudPrefabTest, ThePauseButtonTakesTheFingerNotTheDisplays) {
    auto* events = engine.AddSystem(std::make_unique<EventSystem>(world));
    for (int k = 0; k < 2; ++k) HudPrefab::PlayerDisplay(root, k)->SetActive(true);
    int presses = 0;
    struct Counter {
        int* n;
        void Count() { ++*n; }
    } counter{&presses};
    HudPrefab::PauseButton(root)->GetComponent<Button>()->onClick.Add(&counter, &Counter::Count);
    const Vector2 pauseAt =
        HudPrefab::PauseButton(root)->GetComponent<RectTransform>()->ScreenRect().Center();
    events->PointerDown(3, pauseAt);
    events->PointerUp(3, pauseAt);
    EXPECT_EQ(presses, 1);
    // Everything else of the HUD lets pointers through to the controls and the game.
    for (const auto& display : hud->playerHUDS) {
        for (Graphic* g :
             {static_cast<Graphic*>(display->rankText.Get()), static_cast<Graphic*>(display->lapText.Get()),
              static_cast<Graphic*>(display->onRoadSprite.Get()),
              static_cast<Graphic*>(display->carFlipSprite.Get())}) {
            EXPECT_EQ(events->Raycast(g->rectTransform()->ScreenRect().Center()), nullptr)
                << g->gameObject()->name;
        }
    }
}

} // namespace
