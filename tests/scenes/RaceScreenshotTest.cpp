// Pictures of the race screen drawn with the software renderer, checked where it matters: each
// player's car inside that player's half, the rope between a car and its hook, the HUD clock
// where its rectangle is, the win screen lines in their players' colours.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/camera/FollowRig.h"
#include "game/flow/GameManager.h"
#include "game/hook/ThrowHook.h"
#include "game/race/Tracker.h"
#include "game/ui/HUD.h"
#include "game/ui/IngameMenu.h"
#include "game/ui/WinScreen.h"
#include "platform/app/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiOverlay.h"
#include "scenes/HeadlessGame.h"
#include "scenes/TrackScene.h"
#include "scenes/track/TrackFile.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Runs a two-player race on a fixture track with a software renderer and reads pixels back, so the
// tests judge what is drawn and not only the state behind it. Where to look comes from the game: a
// player's own camera projects world points, and UI rectangles bound the texts. Colours are judged
// by which channel leads, which leaves room for blending. Pixels show the last frame run, so
// changes need a frame before they are read.
const fs::path kSource = TR_TEST_SOURCE_DIR;
constexpr int kWidth = 960, kHeight = 540;

class RaceScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::SetStore(nullptr);
        PlayerPrefs::DeleteAll();
        scenes::HeadlessGame::AddSystems(engine);
        renderer = engine.AddSystem(Renderer::CreateSoftware(kWidth, kHeight));
        ASSERT_NE(renderer, nullptr);
        renderer->AddOverlay(&ui);
        // Has to match the renderer's size, since the tests use ScreenRect's numbers as pixel
        // positions.
        Canvas::SetScreenSize({static_cast<float>(kWidth), static_cast<float>(kHeight)});
        scenes::HeadlessGame::Boot(engine);
        std::string error;
        fixture = *scenes::TrackFile::Load(kSource / "tests/fixtures/tracks/square.json",
                                           kSource / "tests/fixtures/assets", &error);
        const int index = engine.Scenes().Register("Fixture", [this](World& w, int) {
            return scenes::TrackScene::Build(w, fixture, "Fixture Square", "") != nullptr;
        });
        Frames(2);
        manager = game::GameManager::Instance.Get();
        manager->SetPlayerNumber(2);
        // Each colour has one strong channel: red leads blue by 0.85 in the first and trails it by
        // 0.85 in the second, well above the margins the tests ask for.
        manager->SetPlayerColors({{0.95f, 0.1f, 0.1f, 1}, {0.1f, 0.2f, 0.95f, 1}}, {"Red", "Blue"}, {0, 1},
                                 {0, 1});
        manager->SetCurrentMapName("Fixture Square");
        manager->SetLapCount(1);
        manager->LoadScene(index - manager->mainMenuSceneIndex - 1);
        Frames(30);
    }
    void TearDown() override {
        // The overlay is a member declared after the engine, so it is destroyed first. Without
        // this call the renderer would be left with a dangling pointer.
        renderer->RemoveOverlay(&ui);
        PlayerPrefs::DeleteAll();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60.0);
    }
    Camera* CameraOfPlayer(size_t k) {
        return manager->curCamerRigs[k]->gameObject()->GetComponentInChildren<Camera>(true);
    }
    // Each half has its own camera, so a point must go through the camera of the player whose half
    // is looked at. The result is in pixels of the whole picture, not of the half.
    Vector2 OnScreen(size_t player, Vector3 world) {
        return CameraOfPlayer(player)->WorldToScreen(world.XY(), kWidth, kHeight);
    }
    // The most saturated colour within a few pixels of p.
    Color Near(Vector2 p, int radius = 3) {
        Color best = renderer->ReadPixel(static_cast<int>(p.x), static_cast<int>(p.y));
        float bestSpread = -1;
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                Color c = renderer->ReadPixel(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy);
                // The spread is 0 for white, grey and black and 0.85 for a colour such as (0.95,
                // 0.1, 0.1), so a player's colour wins over a dull surround. A radius of 3
                // searches 49 pixels.
                float spread = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
                if (spread > bestSpread) {
                    bestSpread = spread;
                    best = c;
                }
            }
        return best;
    }

    Engine engine;
    Renderer* renderer = nullptr;
    UiOverlay ui;
    game::GameManager* manager = nullptr;
    scenes::TrackData fixture;
};

TEST_F(RaceScreenshotTest, EachCarIsDrawnInItsOwnHalfPlayerZeroOnTheRight) {
    ASSERT_EQ(manager->curPlayerTrackers.size(), 2u);
    const Vector2 car0 = OnScreen(0, manager->curPlayerTrackers[0]->transform()->Position());
    const Vector2 car1 = OnScreen(1, manager->curPlayerTrackers[1]->transform()->Position());
    EXPECT_GE(car0.x, kWidth / 2.0f);
    EXPECT_LT(car0.x, static_cast<float>(kWidth));
    EXPECT_LT(car1.x, kWidth / 2.0f);
    const Color red = Near(car0), blue = Near(car1);
    EXPECT_GT(red.r, red.b + 0.3f) << red.r << " " << red.g << " " << red.b;
    EXPECT_GT(blue.b, blue.r + 0.3f) << blue.r << " " << blue.g << " " << blue.b;
    renderer->SaveScreenshot(fs::temp_directory_path() / "tr-race-halves.png");
}

TEST_F(RaceScreenshotTest, AThrownRopeIsDrawnBetweenTheCarAndTheHook) {
    auto* hook = manager->curPlayerTrackers[0]->GetComponent<game::ThrowHook>();
    ASSERT_NE(hook, nullptr);
    hook->DoMoveCrossHair(5.0f);
    Frames(2);
    hook->DoThrowHook();
    Frames(3);
    ASSERT_TRUE(hook->hasRopes);
    // The first rope's line: from the hook to the car's throw point, in the player's colour.
    platform::LineRenderer* line = nullptr;
    for (const auto& rope : hook->ropes)
        if (rope && rope->LineRenderer()) line = rope->LineRenderer();
    ASSERT_NE(line, nullptr);
    ASSERT_GE(line->PositionCount(), 2);
    const Vector3 a = line->GetPosition(0), b = line->GetPosition(line->PositionCount() - 1);
    Frames(1);
    // The middle is sampled to stay clear of the car and the hook at the ends, whose colours could
    // pass for the rope's. A radius of 2 keeps the search to 25 pixels.
    const Vector2 mid = OnScreen(0, (a + b) * 0.5f);
    const Color c = Near(mid, 2);
    EXPECT_GT(c.r, c.b + 0.2f) << c.r << " " << c.g << " " << c.b;
    renderer->SaveScreenshot(fs::temp_directory_path() / "tr-race-rope.png");
}

TEST_F(RaceScreenshotTest, TheClockIsDrawnInsideItsRectangle) {
    Text* clock = manager->hud->timeText.Get();
    ASSERT_NE(clock, nullptr);
    auto* rect = clock->gameObject()->GetComponent<RectTransform>();
    const Rectangle r = rect->ScreenRect(); // origin lower-left
    int bright = 0;
    // ReadPixel counts rows from the top, the rectangle from the bottom: with r.y at 490 and a
    // height of 40, rows 10 to 49 are read.
    for (int y = static_cast<int>(kHeight - r.y - r.height); y < static_cast<int>(kHeight - r.y); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); x += 2) {
            Color c = renderer->ReadPixel(x, y);
            if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++bright;
        }
    EXPECT_GT(bright, 20); // white digits in the clock's box
    EXPECT_LT(r.y + r.height, kHeight + 1.0f);
    EXPECT_GT(r.y, kHeight * 0.7f); // at the top of the screen
}

TEST_F(RaceScreenshotTest, TheWinScreenShowsItsLinesInThePlayersColours) {
    auto* menu = manager->inGameMenu.Get();
    auto* win = menu->winScreen.Get();
    // The arguments are the place counted from 0, the player and the seconds. Place 0 with player
    // 1 becomes "1 - Blue", and 61.5 becomes one minute, one second and 50 hundredths. Both times
    // are exact as floats, so rounding cannot shift the hundredths.
    manager->InvokePlayerFinished(0, 1, 61.5f); // Blue won
    manager->InvokePlayerFinished(1, 0, 64.25f);
    menu->SetHasFinishedRace();
    Frames(2);
    ASSERT_GE(win->entryTexts.size(), 2u);
    EXPECT_EQ(win->entryTexts[0]->GetText(), "1 - Blue - 01:01:50");
    EXPECT_EQ(win->entryTexts[1]->GetText(), "2 - Red - 01:04:25");
    // Counts clearly red and clearly blue pixels in a text's rectangle; a pixel that passes
    // neither test, such as a white one, is left out.
    auto colourIn = [&](Text* t) {
        const Rectangle r = t->gameObject()->GetComponent<RectTransform>()->ScreenRect();
        float reds = 0, blues = 0;
        for (int y = static_cast<int>(kHeight - r.y - r.height); y < static_cast<int>(kHeight - r.y); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                Color c = renderer->ReadPixel(x, y);
                if (c.r > 0.6f && c.b < 0.4f && c.g < 0.4f) ++reds;
                if (c.b > 0.6f && c.r < 0.4f && c.g < 0.5f) ++blues;
            }
        return std::pair<float, float>{reds, blues};
    };
    auto [r0, b0] = colourIn(win->entryTexts[0].Get());
    auto [r1, b1] = colourIn(win->entryTexts[1].Get());
    // The lead of 10 keeps a few stray pixels from deciding. The finishing order reverses the
    // player order, so lines coloured by player index would fail here.
    EXPECT_GT(b0, r0 + 10) << "first line should be blue";
    EXPECT_GT(r1, b1 + 10) << "second line should be red";
    renderer->SaveScreenshot(fs::temp_directory_path() / "tr-race-win.png");
}

} // namespace
