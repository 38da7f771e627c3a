#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/audio/PlayUISliderSound.h"
#include "game/audio/SliderDelegateSound.h"
#include "platform/app/Engine.h"
#include "platform/core/Event.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

using namespace platform;

namespace {

// Stand-ins for the audio players: a sound player logs its place when it plays or stops.
struct FakeSoundPlayer : Component {
    int place = 0;
    std::vector<std::string>* log = nullptr;
    void Play() { log->push_back("play" + std::to_string(place)); }
    void Stop() { log->push_back("stop" + std::to_string(place)); }
};
struct FakeSliderSoundPlayer : Component {
    std::vector<Ref<FakeSoundPlayer>> SliderSoundPlayers;
};
struct FakeMenuSoundPlayer : FakeSliderSoundPlayer {
    static inline Ref<FakeMenuSoundPlayer> Instance;
};

using Log = std::vector<std::string>;

// A slider from -6 to 6 over 600 px with a grab handle, its sound events and sound playing,
// sounding through a three-place player of a race car. Frames are 50 ms.
class SliderSoundsTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.05;

    void SetUp() override {
        Canvas::SetScreenSize({1920, 1080});
        events = engine.AddSystem(std::make_unique<EventSystem>(world));
        GameObject* root = world.CreateGameObject("Canvas");
        root->AddComponent<Canvas>();
        RectTransform::Ensure(root);

        carPlayer = MakePlayer<FakeSliderSoundPlayer>("car sounds");
        GameObject* go = Rect("slider", root, {0, 0}, {0, 0}, {100, 100}, {600, 80});
        go->AddComponent<Image>();
        GameObject* area = Rect("area", go, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        GameObject* handleObject = Rect("handle", area, {0.5f, 0}, {0.5f, 1}, {0, 0}, {40, 0});
        handleObject->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
        handleObject->AddComponent<Image>();
        handle = handleObject->AddComponent<Button>();
        slider = go->AddComponent<Slider>([&](Slider& s) {
            s.handleRect = handleObject->GetComponent<RectTransform>();
            s.SetMinValue(-6);
            s.SetMaxValue(6);
        });
        sounds = go->AddComponent<game::SliderDelegateSound>([&](game::SliderDelegateSound& s) {
            s.slider = slider;
            s.sliderHandle = handle;
        });
        play = go->AddComponent<game::PlayUISliderSound>([&](game::PlayUISliderSound& p) {
            p.sliderDelegate = sounds;
            p.isPlayerSliderDelegate = true;
        });
        play->SetSliderSoundPlayer(carPlayer);
        sounds->DragSliderSound.Add(this, &SliderSoundsTest::Drag);
        Frames(1); // the sound player subscribes before its first frame
        log.clear();
    }

    GameObject* Rect(const char* name, GameObject* parent, Vector2 aMin, Vector2 aMax, Vector2 pos,
                     Vector2 size) {
        GameObject* go = world.CreateGameObject(name, parent->transform());
        go->AddComponent<RectTransform>([&](RectTransform& rt) {
            rt.anchorMin = aMin;
            rt.anchorMax = aMax;
            rt.pivot = {0, 0};
            rt.anchoredPosition = pos;
            rt.sizeDelta = size;
        });
        return go;
    }
    template <typename P> P* MakePlayer(const char* name) {
        GameObject* go = world.CreateGameObject(name);
        P* p = go->AddComponent<P>();
        for (int place = 0; place < 3; ++place) {
            p->SliderSoundPlayers.emplace_back(go->AddComponent<FakeSoundPlayer>([&](FakeSoundPlayer& s) {
                s.place = place;
                s.log = &log;
            }));
        }
        return p;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    void Drag() { ++dragEvents; }
    // The user moving the slider to a value.
    void UserMoves(float value) { slider->SetValue(value); }

    Engine engine;
    World& world = engine.GetWorld();
    EventSystem* events = nullptr;
    FakeSliderSoundPlayer* carPlayer = nullptr;
    Slider* slider = nullptr;
    Button* handle = nullptr;
    game::SliderDelegateSound* sounds = nullptr;
    game::PlayUISliderSound* play = nullptr;
    Log log;
    int dragEvents = 0;
};

TEST_F(SliderSoundsTest, GrabAtOnceDragSoundAfterTheDelayReleaseAtTheEnd) {
    UserMoves(1.0f);
    EXPECT_EQ(log, (Log{"play0"}));
    UserMoves(2.0f); // further changes while sounding do nothing
    Frames(5);       // 0.25 s
    EXPECT_EQ(log, (Log{"play0"}));
    Frames(2); // 0.35 s
    EXPECT_EQ(log, (Log{"play0", "play1"}));
    sounds->OnSliderRelease();
    EXPECT_EQ(log, (Log{"play0", "play1", "stop1", "play2"}));
    EXPECT_FALSE(play->hasClicked);
}

TEST_F(SliderSoundsTest, ReleasingBeforeTheDelayGivesGrabAndReleaseButNoDragSound) {
    UserMoves(3.0f);
    Frames(5); // 0.25 s
    sounds->OnSliderRelease();
    Frames(10);
    EXPECT_EQ(log, (Log{"play0", "stop1", "play2"}));
}

TEST_F(SliderSoundsTest, TheDragSoundWaitsForRealTimeWhilePaused) {
    engine.GetTime().timeScale = 0.0;
    UserMoves(-2.0f);
    Frames(7);
    EXPECT_EQ(log, (Log{"play0", "play1"}));
}

TEST_F(SliderSoundsTest, AValueAlreadyReportedDoesNotSound) {
    UserMoves(2.0f);
    EXPECT_EQ(dragEvents, 1);
    sounds->OnDragSlider(); // the same value, read again
    sounds->UserDragSlider();
    sounds->DOOnDragSliderSound();
    events->PointerDown(0, {640, 140}); // at 4.8 ...
    events->PointerUp(0, {640, 140});
    EXPECT_EQ(dragEvents, 2); // ... is a change; its pointer-up value check is not
    EXPECT_FLOAT_EQ(sounds->lastValue, 4.8f);
}

TEST_F(SliderSoundsTest, SystemSetChangesAreFollowedSilently) {
    sounds->SetSystemSet(true, true);
    EXPECT_TRUE(log.empty());
    for (float v : {1.0f, 2.0f, 3.0f}) UserMoves(v);
    EXPECT_EQ(dragEvents, 0);
    EXPECT_FLOAT_EQ(sounds->lastValue, 3.0f);
    sounds->SetSystemSet(false, false);
    sounds->OnDragSlider(); // still 3: nothing new
    EXPECT_EQ(dragEvents, 0);
    EXPECT_TRUE(log.empty());
    UserMoves(4.0f);
    EXPECT_EQ(dragEvents, 1);
    EXPECT_EQ(log, (Log{"play0"}));
}

TEST_F(SliderSoundsTest, TheHookTakingOverDuringADragEndsItWithTheReleaseSound) {
    // As the race build wires the hook thrower's events.
    Event<bool, bool> onReload;
    Event<> onAbortNinjaRope;
    onReload.Add(sounds, &game::SliderDelegateSound::SetSystemSet);
    onAbortNinjaRope.Add(sounds, &game::SliderDelegateSound::OnAbortSound);

    UserMoves(2.0f);
    onReload.Invoke(true, false);
    EXPECT_EQ(log, (Log{"play0", "stop1", "play2"}));
    Frames(10);
    EXPECT_EQ(log.size(), 3u); // the pending drag sound was stopped
    EXPECT_TRUE(sounds->isSystemSet);

    log.clear();
    onReload.Invoke(true, true); // a reset: only the flag
    onAbortNinjaRope.Invoke();
    EXPECT_EQ(log, (Log{"stop1"}));
    onReload.Invoke(false, false); // ready again: silent, but the slider sounds again
    EXPECT_FALSE(sounds->isSystemSet);
    UserMoves(-1.0f);
    EXPECT_EQ(log, (Log{"stop1", "play0"}));
}

TEST_F(SliderSoundsTest, AbortCutsTheDragSoundWithoutARelease) {
    sounds->OnAbortSound(); // idle: only the silent drag place is stopped
    EXPECT_EQ(log, (Log{"stop1"}));
    log.clear();
    UserMoves(2.0f);
    Frames(7);
    sounds->OnAbortSound();
    Frames(10);
    EXPECT_EQ(log, (Log{"play0", "play1", "stop1"}));
    sounds->OnSliderRelease(); // the drag is over already: no release sound
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(SliderSoundsTest, TwoQuickDragsEachGetTheirOwnDelay) {
    UserMoves(1.0f);
    Frames(2); // 0.10 s
    sounds->OnSliderRelease();
    Frames(1); // 0.15 s
    UserMoves(2.0f);
    Frames(4); // 0.35 s: the first drag's delay would be over, the second's is not
    EXPECT_EQ(log, (Log{"play0", "stop1", "play2", "play0"}));
    Frames(3); // 0.50 s: 0.35 s after the second grab
    EXPECT_EQ(log, (Log{"play0", "stop1", "play2", "play0", "play1"}));
}

TEST_F(SliderSoundsTest, AClickOnTheHandleGivesTheReleaseSoundEvenWithoutADrag) {
    events->PointerDown(0, {400, 140}); // the handle stands at the middle
    events->PointerUp(0, {400, 140});
    EXPECT_EQ(log, (Log{"stop1", "play2"}));
    EXPECT_EQ(dragEvents, 0);
}

TEST_F(SliderSoundsTest, ADragByFingerSoundsFromFirstChangeToRelease) {
    events->PointerDown(3, {150, 140});
    events->PointerMove(3, {300, 140});
    events->PointerMove(3, {500, 140});
    EXPECT_EQ(log, (Log{"play0"}));
    Frames(7);
    events->PointerUp(3, {550, 140});
    EXPECT_EQ(log, (Log{"play0", "play1", "stop1", "play2"}));
}

TEST_F(SliderSoundsTest, MenuSlidersSoundThroughTheMenuPlayerAndLetGoWhenDestroyed) {
    auto* menuPlayer = MakePlayer<FakeMenuSoundPlayer>("menu sounds");
    FakeMenuSoundPlayer::Instance = menuPlayer;
    game::PlayUISliderSound::UseMenuSoundPlayer<FakeMenuSoundPlayer>();
    GameObject* go = world.CreateGameObject("menu slider sound");
    auto* menuSound = go->AddComponent<game::PlayUISliderSound>([&](game::PlayUISliderSound& p) {
        p.sliderDelegate = sounds;
        p.isPlayerSliderDelegate = false;
    });
    Frames(1);
    EXPECT_EQ(menuSound->sliderSoundPlayer.player.Get(), menuPlayer);
    EXPECT_EQ(sounds->AbortSound.HandlerCount(), 2u);

    UserMoves(2.0f);
    sounds->OnSliderRelease();
    // Both players sound the same slider here: the menu's places log as well as the car's.
    EXPECT_EQ(log, (Log{"play0", "play0", "stop1", "play2", "stop1", "play2"}));

    world.DestroyImmediate(go);
    EXPECT_EQ(sounds->AbortSound.HandlerCount(), 1u);
}

TEST_F(SliderSoundsTest, DestroyingTheSoundPlayerRemovesItsHandlers) {
    EXPECT_EQ(sounds->DragSliderSound.HandlerCount(), 2u); // the player and this test
    world.DestroyImmediate(play);
    EXPECT_EQ(sounds->DragSliderSound.HandlerCount(), 1u);
    EXPECT_EQ(sounds->EndSliderSound.HandlerCount(), 0u);
    EXPECT_EQ(sounds->EndSliderSoundAlways.HandlerCount(), 0u);
    EXPECT_EQ(sounds->AbortSound.HandlerCount(), 0u);
    // Nor does a gone car's sound player break a slider that still sounds.
    world.DestroyImmediate(carPlayer->gameObject());
    GameObject* go = world.CreateGameObject("late");
    auto* late = go->AddComponent<game::PlayUISliderSound>([&](game::PlayUISliderSound& p) {
        p.sliderDelegate = sounds;
        p.isPlayerSliderDelegate = true;
    });
    Frames(1);
    UserMoves(5.0f);
    Frames(8);
    sounds->OnSliderRelease();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(late->hasClicked);
}

} // namespace
