#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/audio/PlayUISliderSound.h"
#include "game/audio/SliderDelegateSound.h"
#include "game/audio/SliderSoundPlayer.h"
#include "game/audio/SoundPlayer.h"
#include "game/audio/UISoundPlayer.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngineSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Event.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

using namespace platform;

namespace {

using Log = std::vector<std::string>;

// A sound player that logs each start, tagged with its place; its source shows whether it sounds.
struct LoggingSoundPlayer : game::SoundPlayer {
    std::string tag;
    Log* log = nullptr;
    void Play() override {
        log->push_back("play" + tag);
        game::SoundPlayer::Play();
    }
};

// A slider from -6 to 6 over 600 px with a grab handle, its sound events and sound playing,
// sounding through the three-place player of a race car (the drag sound loops), with audio on the
// loopback device. Frames are 50 ms.
class SliderSoundsTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.05;

    void SetUp() override {
        AudioSystemDef audio;
        audio.forceLoopback = true;
        engine.AddSystem(std::make_unique<AudioEngineSystem>(audio));
        Canvas::SetScreenSize({1920, 1080});
        events = engine.AddSystem(std::make_unique<EventSystem>(world));
        GameObject* root = world.CreateGameObject("Canvas");
        root->AddComponent<Canvas>();
        RectTransform::Ensure(root);

        carPlayer = MakePlayer<game::SliderSoundPlayer>("car sounds", "");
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
    // A slider sound player whose places log "play<prefix><place>".
    template <typename P> P* MakePlayer(const char* name, const std::string& prefix) {
        GameObject* go = world.CreateGameObject(name);
        P* p = go->AddComponent<P>();
        for (int place = 0; place < 3; ++place) {
            auto* source = go->AddComponent<AudioSource>([&](AudioSource& a) {
                a.clip = Tone(place == 1 ? 1.0f : 0.2f);
                a.loop = place == 1;
            });
            p->SliderSoundPlayers.emplace_back(
                go->AddComponent<LoggingSoundPlayer>([&](LoggingSoundPlayer& s) {
                    s.audioSource = source;
                    s.tag = prefix + std::to_string(place);
                    s.log = &log;
                }));
        }
        return p;
    }
    static std::shared_ptr<const AudioClip> Tone(float seconds) {
        std::vector<float> samples(static_cast<size_t>(seconds * 22050.0f));
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.2f * std::sin(6.2831853f * 440.0f * static_cast<float>(i) / 22050.0f);
        return AudioClip::FromSamples("tone", samples, 1, 22050);
    }
    // Whether the drag sound of the car's slider sound player is playing.
    bool DragSounding() const { return carPlayer->SliderSoundPlayers[1]->audioSource->IsPlaying(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    void Drag() { ++dragEvents; }
    // The user moving the slider to a value.
    void UserMoves(float value) { slider->SetValue(value); }

    Engine engine;
    World& world = engine.GetWorld();
    EventSystem* events = nullptr;
    game::SliderSoundPlayer* carPlayer = nullptr;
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
    EXPECT_TRUE(play->hasClicked);
    UserMoves(2.0f); // further changes while sounding do nothing
    Frames(5);       // 0.25 s
    EXPECT_EQ(log, (Log{"play0"}));
    Frames(2); // 0.35 s
    EXPECT_EQ(log, (Log{"play0", "play1"}));
    EXPECT_TRUE(DragSounding());
    sounds->OnSliderRelease();
    EXPECT_EQ(log, (Log{"play0", "play1", "play2"}));
    EXPECT_FALSE(DragSounding());
    EXPECT_FALSE(play->hasClicked);
}

TEST_F(SliderSoundsTest, ReleasingBeforeTheDelayGivesGrabAndReleaseButNoDragSound) {
    UserMoves(3.0f);
    Frames(5); // 0.25 s
    sounds->OnSliderRelease();
    Frames(10);
    EXPECT_EQ(log, (Log{"play0", "play2"}));
    EXPECT_FALSE(DragSounding());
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
    EXPECT_EQ(log, (Log{"play0", "play2"}));
    Frames(10);
    EXPECT_EQ(log.size(), 2u); // the pending drag sound was stopped
    EXPECT_TRUE(sounds->isSystemSet);

    log.clear();
    onReload.Invoke(true, true); // a reset: only the flag
    onAbortNinjaRope.Invoke();
    EXPECT_TRUE(log.empty());
    onReload.Invoke(false, false); // ready again: silent, but the slider sounds again
    EXPECT_FALSE(sounds->isSystemSet);
    EXPECT_TRUE(log.empty());
    UserMoves(-1.0f);
    EXPECT_EQ(log, (Log{"play0"}));
}

TEST_F(SliderSoundsTest, AbortCutsTheDragSoundWithoutARelease) {
    sounds->OnAbortSound(); // idle: plays nothing
    EXPECT_TRUE(log.empty());
    UserMoves(2.0f);
    Frames(7);
    ASSERT_TRUE(DragSounding());
    sounds->OnAbortSound();
    EXPECT_FALSE(DragSounding());
    Frames(10);
    EXPECT_EQ(log, (Log{"play0", "play1"}));
    sounds->OnSliderRelease(); // the drag is over already: no release sound
    EXPECT_EQ(log, (Log{"play0", "play1"}));
}

TEST_F(SliderSoundsTest, TwoQuickDragsEachGetTheirOwnDelay) {
    UserMoves(1.0f);
    Frames(2); // 0.10 s
    sounds->OnSliderRelease();
    Frames(1); // 0.15 s
    UserMoves(2.0f);
    Frames(4); // 0.35 s: the first drag's delay would be over, the second's is not
    EXPECT_EQ(log, (Log{"play0", "play2", "play0"}));
    Frames(3); // 0.50 s: 0.35 s after the second grab
    EXPECT_EQ(log, (Log{"play0", "play2", "play0", "play1"}));
    Frames(10);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(SliderSoundsTest, AClickOnTheHandleGivesTheReleaseSoundEvenWithoutADrag) {
    events->PointerDown(0, {400, 140}); // the handle stands at the middle
    events->PointerUp(0, {400, 140});
    EXPECT_EQ(log, (Log{"play2"}));
    EXPECT_EQ(dragEvents, 0);
}

TEST_F(SliderSoundsTest, ADragByFingerSoundsFromFirstChangeToRelease) {
    events->PointerDown(3, {150, 140});
    events->PointerMove(3, {300, 140});
    events->PointerMove(3, {500, 140});
    EXPECT_EQ(log, (Log{"play0"}));
    Frames(7);
    EXPECT_TRUE(DragSounding());
    events->PointerUp(3, {550, 140});
    EXPECT_EQ(log, (Log{"play0", "play1", "play2"}));
    EXPECT_FALSE(DragSounding());
}

TEST_F(SliderSoundsTest, MenuSlidersSoundThroughTheMenuSoundPlayer) {
    auto* menuPlayer = MakePlayer<game::UISoundPlayer>("menu sounds", "menu");
    ASSERT_EQ(game::UISoundPlayer::Instance.Get(), menuPlayer);
    GameObject* go = world.CreateGameObject("menu slider sound");
    auto* menuSound = go->AddComponent<game::PlayUISliderSound>([&](game::PlayUISliderSound& p) {
        p.sliderDelegate = sounds;
        p.isPlayerSliderDelegate = false;
    });
    menuSound->SetSliderSoundPlayer(carPlayer); // replaced by the menu player at its first frame
    Frames(1);
    EXPECT_EQ(menuSound->sliderSoundPlayer.Get(), menuPlayer);
    UserMoves(2.0f);
    sounds->OnSliderRelease();
    // Here both players sound the same slider: the car's places and the menu's.
    EXPECT_EQ(log, (Log{"play0", "playmenu0", "play2", "playmenu2"}));
}

// A menu slider (endsOnRelease): a keyboard step sounds as a grab and a release at once and leaves
// no drag sound running; a finger held on the slider and lifted without a drag (no end of drag
// follows) still ends the drag sound, which would otherwise loop on.
TEST_F(SliderSoundsTest, AMenuSliderStepGrabsAndReleasesAndALiftedFingerAlwaysEnds) {
    sounds->endsOnRelease = true;
    UserMoves(2.0f); // no pointer holds the slider: a key or pad step
    EXPECT_EQ(log, (Log{"play0", "play2"}));
    Frames(10);
    EXPECT_FALSE(DragSounding());
    log.clear();
    events->PointerDown(0, {160, 140}); // a tap beside the handle: the value jumps there
    Frames(10);
    EXPECT_TRUE(DragSounding()); // held there: the drag sound has started
    events->PointerUp(0, {160, 140});
    EXPECT_EQ(log.back(), "play2");
    EXPECT_FALSE(DragSounding());
    EXPECT_FALSE(play->hasClicked);
}

TEST_F(SliderSoundsTest, DestroyingTheSoundPlayerRemovesItsHandlers) {
    EXPECT_EQ(sounds->DragSliderSound.HandlerCount(), 2u); // the player and this test
    world.DestroyImmediate(play);
    EXPECT_EQ(sounds->DragSliderSound.HandlerCount(), 1u);
    EXPECT_EQ(sounds->EndSliderSound.HandlerCount(), 0u);
    EXPECT_EQ(sounds->EndSliderSoundAlways.HandlerCount(), 0u);
    EXPECT_EQ(sounds->AbortSound.HandlerCount(), 0u);

    // A slider whose car is gone still runs through its states, silently.
    GameObject* go = world.CreateGameObject("late");
    auto* late = go->AddComponent<game::PlayUISliderSound>([&](game::PlayUISliderSound& p) {
        p.sliderDelegate = sounds;
        p.isPlayerSliderDelegate = true;
    });
    late->SetSliderSoundPlayer(carPlayer);
    world.DestroyImmediate(carPlayer->gameObject());
    Frames(1);
    UserMoves(5.0f);
    EXPECT_TRUE(late->hasClicked);
    Frames(8);
    sounds->OnSliderRelease();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(late->hasClicked);
}

} // namespace
