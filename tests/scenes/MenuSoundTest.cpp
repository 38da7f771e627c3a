// What the menus and the race's sliders sound like, heard on the loopback device of the booted
// game: the menu music on "Music", a menu click and a menu slider drag on "Sound", and a race
// player's slider drag on "Sound" from that player's car; the options page's volume of 0 on a
// group silences it. Each check mutes the other groups through the options page first, so what
// is heard comes from the group under test.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/audio/PlayUISliderSound.h"
#include "game/audio/SliderDelegateSound.h"
#include "game/flow/GameManager.h"
#include "game/input/SliderDelegate.h"
#include "game/input/UIInput.h"
#include "game/ui/LevelSelection.h"
#include "game/ui/MainMenu.h"
#include "game/ui/OptionMenu.h"
#include "game/ui/PlayerSlider.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "scenes/HeadlessGame.h"
#include "scenes/RaceRunner.h"

using namespace platform;

namespace {

constexpr float kAudible = 0.005f; // RMS of a plain click or tone at the menus' volumes is well above
constexpr float kSilent = 1e-5f;

GameObject* FindNamed(GameObject* root, const std::string& name) {
    std::vector<Transform*> all;
    root->transform()->CollectHierarchy(all);
    for (Transform* t : all)
        if (t->gameObject()->name == name) return t->gameObject();
    return nullptr;
}

class MenuSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::SetStore(nullptr);
        PlayerPrefs::DeleteAll();
        input = scenes::HeadlessGame::AddSystems(engine, {}, false);
        scenes::HeadlessGame::Boot(engine);
        Frames(3);
        manager = game::GameManager::Instance.Get();
        ASSERT_NE(manager, nullptr);
        options = manager->optionMenu.Get();
        audio = AudioSystem::Current();
        ASSERT_TRUE(audio && audio->IsLoopback());
        // The options page is opened and closed once, as a player would, so its sliders are awake.
        options->SetOptionMenuGameObject();
        Frames(1);
        ASSERT_TRUE(options->isMenuOpen);
        options->SetOptionMenuGameObject();
        Frames(1);
        ASSERT_EQ(manager->mainMenu->CurrentMenu(), 0);
    }
    void TearDown() override { PlayerPrefs::DeleteAll(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60.0);
    }
    // RMS of both channels over the next seconds of sound.
    float Render(float seconds) {
        const int frames = static_cast<int>(seconds * static_cast<float>(audio->Frequency()));
        std::vector<float> buffer(static_cast<size_t>(frames) * 2);
        EXPECT_TRUE(audio->RenderLoopback(buffer.data(), frames));
        double sum = 0.0;
        for (float v : buffer) sum += static_cast<double>(v) * v;
        return static_cast<float>(std::sqrt(sum / static_cast<double>(buffer.size())));
    }
    // The options page's volume slider of a group, moved as a player lets it go.
    void SetVolume(game::PlayerSlider* slider, float value) {
        slider->GetSlider()->SetValue(value);
        Frames(1);
    }
    // Lets every one-shot sound that is playing run out.
    void Drain() {
        for (int i = 0; i < 4; ++i) Render(0.5f);
    }
    // Stops every source of the game (engine hum, wind, music) so only what starts next is heard.
    void StopEverySource() {
        std::vector<AudioSource*> sources;
        engine.GetWorld().FindObjectsOfType(sources, true);
        for (AudioSource* s : sources) s->Stop();
        Render(0.05f);
    }
    // A finger drag from a slider's handle along the slider by d screen pixels over the given
    // frames, played by a script that starts on the next frame.
    void DragSlider(Slider* slider, float d, int frames) {
        Canvas::ForceUpdateCanvases(engine.GetWorld());
        const Vector2 from = slider->handleRect->ScreenRect().Center();
        const bool across = slider->GetAxis() == RectTransform::Axis::Horizontal;
        const Vector2 to = across ? Vector2{from.x + d, from.y} : Vector2{from.x, from.y + d};
        const std::string json = "{\"version\":1,\"events\":[{\"frames\":[0," + std::to_string(frames) +
                                 "],\"pointer\":0,\"action\":\"drag\",\"from\":[" + std::to_string(from.x) +
                                 "," + std::to_string(from.y) + "],\"to\":[" + std::to_string(to.x) + "," +
                                 std::to_string(to.y) + "]}]}";
        input->AddSource(ScriptedInput::Parse(json, "drag.json"));
    }

    Engine engine;
    InputSystem* input = nullptr;
    AudioSystem* audio = nullptr;
    game::GameManager* manager = nullptr;
    game::OptionMenu* options = nullptr;
};

TEST_F(MenuSoundTest, TheMenuMusicPlaysOnTheMusicGroupUntilItsVolumeIsZero) {
    SetVolume(options->soundSlider.Get(), 0.0f);
    SetVolume(options->atmoSlider.Get(), 0.0f);
    Drain();
    EXPECT_GT(Render(0.3f), kAudible);
    SetVolume(options->musicSlider.Get(), 0.0f);
    EXPECT_LT(Render(0.3f), kSilent);
    // Back up: the music source is switched on again and heard.
    SetVolume(options->musicSlider.Get(), 0.5f);
    EXPECT_GT(Render(0.3f), kAudible);
}

TEST_F(MenuSoundTest, AMenuClickAndAMenuSliderDragSoundOnTheSoundGroup) {
    SetVolume(options->musicSlider.Get(), 0.0f);
    SetVolume(options->atmoSlider.Get(), 0.0f);
    Drain();
    ASSERT_LT(Render(0.2f), kSilent);
    game::MainMenu* menu = manager->mainMenu.Get();
    auto press = [&](int page, const char* name) {
        FindNamed(menu->menus[static_cast<size_t>(page)].Get(), name)->GetComponent<Button>()->Press();
        Frames(1);
    };
    press(0, "Play");
    EXPECT_GT(Render(0.1f), kAudible) << "the click";
    Drain();
    press(1, "Start");
    Drain();
    ASSERT_EQ(menu->CurrentMenu(), 2);

    // A finger drags the laps slider: grab at once, the drag sound while it moves.
    Slider* laps = menu->menus[2]->GetComponent<game::LevelSelection>()->lapsSlider->GetSlider();
    DragSlider(laps, 300.0f, 40);
    Frames(30);
    EXPECT_GT(Render(0.2f), kAudible) << "the drag";
    Frames(15);
    Drain();
    EXPECT_LT(Render(0.2f), kSilent) << "the drag sound ends with the drag";

    // Sound at 0: clicks and drags are silent.
    SetVolume(options->soundSlider.Get(), 0.0f);
    Drain();
    press(2, "Back");
    EXPECT_LT(Render(0.1f), kSilent);
    press(1, "Start");
    DragSlider(laps, -300.0f, 40);
    Frames(30);
    EXPECT_LT(Render(0.2f), kSilent);
    Frames(15);
}

TEST_F(MenuSoundTest, ARacePlayersSliderSoundsFromTheirCarOnTheSoundGroup) {
    std::string error;
    ASSERT_TRUE(scenes::RaceRunner::Start({0, 1, 1}, &error)) << error;
    Frames(5);
    ASSERT_TRUE(manager->isInGame);
    Slider* slider = manager->uiInput->sliderDelegates[0]->throwHookSlider.Get();
    ASSERT_NE(slider, nullptr);
    SetVolume(options->musicSlider.Get(), 0.0f);
    SetVolume(options->atmoSlider.Get(), 0.0f);

    auto heardDuringDrag = [&](float dx) {
        Frames(180); // the hook is ready: the slider is the player's, not the reload gauge
        StopEverySource();
        Drain();
        DragSlider(slider, dx, 40);
        Frames(30);
        const float heard = Render(0.2f);
        Frames(20);
        return heard;
    };
    EXPECT_GT(heardDuringDrag(150.0f), kAudible);
    SetVolume(options->soundSlider.Get(), 0.0f);
    EXPECT_LT(heardDuringDrag(-150.0f), kSilent);
}

} // namespace
