/*
 * Builds a small running game around the options page and checks how slider moves, play-state
 * changes and the quit reach the quality level, the mixer, the looping sources and the stored
 * preferences. A test moves a slider, tells the menu its id, and then reads the result from
 * Application, the mixer or the sources. Application and PlayerPrefs hold process-wide state, so
 * the fixture resets both around each test and attaches a store before a game is built. The last
 * test plays two games in a row on one preference file, where the quit of the first must come
 * before the set-up of the second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "FakeGameFlow.h"
#include "game/persistence/SaveManager.h"
#include "game/ui/OptionMenu.h"
#include "game/ui/PlayerSlider.h"
#include "platform/app/Application.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngineSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

using namespace platform;
using game::OptionMenu;
using game::PlayerSlider;

// The level of a volume of 0, since 20 * log10(0) is minus infinity. It is compared with EXPECT_EQ
// because a tolerance check would subtract infinity from infinity and get NaN.
constexpr float kMinusInfinity = -std::numeric_limits<float>::infinity();

// One game's worth of the options page: the game manager stand-in with its save manager, the page
// with four sliders and three looping sources, set up the way the game manager does it.
class OptionsGame {
public:
    OptionsGame() {
        AudioSystemDef def;
        def.forceLoopback = true;
        audio = engine.AddSystem(std::make_unique<AudioEngineSystem>(def));
        // 4410 samples at 44100 per second last a tenth of a second, so a source plays on past
        // that only because it loops.
        std::vector<float> tone(4410, 0.25f);
        clip = AudioClip::FromSamples("tone", tone, 1, 44100);

        GameObject* flowObject = world.CreateGameObject("Flow");
        flow = flowObject->AddComponent<uitest::FakeGameFlow>();
        saves = flowObject->AddComponent<game::SaveManager>();

        GameObject* holder = world.CreateGameObject("OptionMenu");
        panel = world.CreateGameObject("Panel", holder->transform());
        // The ranges set the expected defaults: 6 is the top quality and 1 is full volume.
        quality = MakeSlider("Quality", 0, 6);
        music = MakeSlider("Music", 0, 1);
        sound = MakeSlider("Sound", 0, 1);
        atmo = MakeSlider("Atmo", 0, 1);
        for (int i = 0; i < 3; ++i) {
            // The order in this list matters: source 0 follows the music slider, source 1 the
            // sound slider and source 2 the atmo slider.
            sources.push_back(world.CreateGameObject("Source", holder->transform())
                                  ->AddComponent<AudioSource>([&](AudioSource& s) {
                                      s.clip = clip;
                                      s.loop = true;
                                      s.playOnAwake = true;
                                  }));
        }
        menu = holder->AddComponent<OptionMenu>([&](OptionMenu& o) {
            o.optionMenuGameObject = panel;
            o.qualitySlider = quality;
            o.musicSlider = music;
            o.soundSlider = sound;
            o.atmoSlider = atmo;
            o.audioSources = {sources[0], sources[1], sources[2]};
            // With no fade time the mix reaches a snapshot at once, so a test can read
            // SnapshotLevel without running frames first.
            o.snapShotTransitionTime = 0.0f;
        });
        // The flow needs the menu before any open or close request, because the answer to a
        // request goes to the menu stored here.
        flow->optionMenu = menu;
        // The game manager's set-up.
        menu->Setup(flow, saves);
        // Subscribed before the event below is raised, so that first event already reaches the
        // menu and asks for the paused mix.
        flow->OnChangedToIngame.Add(menu, &OptionMenu::SetSnapShotToInGame);
        flow->InvokeChangedToInGame(false);
    }

    // Puts a Slider on a new object under the panel and a Text on a child of it, then ties both
    // together in a PlayerSlider. The panel must exist before the first call.
    PlayerSlider* MakeSlider(const std::string& name, float min, float max) {
        GameObject* go = world.CreateGameObject(name, panel->transform());
        auto* slider = go->AddComponent<Slider>([&](Slider& s) {
            s.SetMinValue(min);
            s.SetMaxValue(max);
        });
        auto* label = world.CreateGameObject(name + "Label", go->transform())->AddComponent<Text>();
        return go->AddComponent<PlayerSlider>([&](PlayerSlider& p) {
            p.slider = slider;
            p.text = label;
        });
    }
    // Acts as the player letting go of a slider. Setting the value alone applies nothing; the menu
    // reads it when OnSliderMove gets the matching id: 0 quality, 1 music, 2 sound, 3 atmo.
    void Release(PlayerSlider* slider, int id, float value) {
        slider->GetSlider()->SetValue(value);
        menu->OnSliderMove(id);
    }
    float Level(const char* name) const {
        // A start value that no test expects, so a lookup that writes nothing fails the comparison
        // instead of passing as 0 dB.
        float db = 12345.0f;
        audio->Audio().Mixer().GetFloat(name, db);
        return db;
    }
    AudioMixer& Mixer() { return audio->Audio().Mixer(); }

    // Must stay ahead of world, which is bound to it while the members are built in order of
    // declaration.
    Engine engine;
    World& world = engine.GetWorld();
    AudioEngineSystem* audio = nullptr;
    std::shared_ptr<AudioClip> clip;
    uitest::FakeGameFlow* flow = nullptr;
    game::SaveManager* saves = nullptr;
    GameObject* panel = nullptr;
    PlayerSlider* quality = nullptr;
    PlayerSlider* music = nullptr;
    PlayerSlider* sound = nullptr;
    PlayerSlider* atmo = nullptr;
    std::vector<AudioSource*> sources;
    OptionMenu* menu = nullptr;
};

// The store belongs to the fixture and a game is a local of the test body, so the store outlives
// every game that uses it.
class OptionMenuTest : public ::testing::Test {
protected:
    OptionMenuTest() {
        Application::ResetForTests();
        PlayerPrefs::SetStore(store.get());
    }
    // Runs before the members are destroyed, so PlayerPrefs lets go of the store while it still
    // exists.
    ~OptionMenuTest() override {
        PlayerPrefs::SetStore(nullptr);
        Application::ResetForTests();
    }
    // Member initializers run before the constructor body, so the store is ready when the
    // constructor hands it to PlayerPrefs.
    std::unique_ptr<PreferenceStore> store = PreferenceStore::OpenInMemory();
};

TEST_F(OptionMenuTest, AFreshInstallStartsAtTopQualityFullVolumeInThePausedMix) {
    Application::SetQualityLevel(1); // whatever the platform had before
    OptionsGame game;
    EXPECT_FALSE(game.panel->ActiveSelf());
    EXPECT_FALSE(game.menu->isMenuOpen);
    game.engine.Frame(1.0 / 60.0);
    EXPECT_EQ(game.menu->currentSettings.quality, 6);
    EXPECT_EQ(Application::GetQualityLevel(), 6);
    EXPECT_FLOAT_EQ(game.quality->GetSlider()->Value(), 6.0f);
    // Full volume is 1, and 20 * log10(1) = 0 dB.
    for (const char* level : {"Music", "Sound", "Atmo"}) EXPECT_FLOAT_EQ(game.Level(level), 0.0f) << level;
    EXPECT_EQ(game.Mixer().CurrentSnapshot(), "Paused");
    EXPECT_EQ(game.menu->sourceEnabled, (std::vector<bool>{true, true, true}));
}

TEST_F(OptionMenuTest, MusicAtZeroSilencesAndStopsItsSourceAndComesBackAtAQuarter) {
    OptionsGame game;
    game.engine.Frame(1.0 / 60.0);
    // Makes sure the source was running, or the check that it stopped would prove nothing.
    ASSERT_TRUE(game.sources[0]->IsPlaying());

    game.Release(game.music, 1, 0.0f);
    EXPECT_EQ(game.Level("Music"), kMinusInfinity);
    EXPECT_FALSE(game.sources[0]->IsPlaying());
    EXPECT_FALSE(game.sources[0]->IsEnabled());
    EXPECT_TRUE(game.sources[1]->IsPlaying()); // the others are untouched
    EXPECT_FLOAT_EQ(game.Level("Sound"), 0.0f);

    game.Release(game.music, 1, 0.25f);
    // 20 * log10(0.25) = 20 * -0.60206 = -12.0412 dB.
    EXPECT_NEAR(game.Level("Music"), -12.0412f, 1e-3f);
    EXPECT_TRUE(game.sources[0]->IsEnabled());
    EXPECT_TRUE(game.sources[0]->IsPlaying());
    EXPECT_FLOAT_EQ(game.menu->currentSettings.musicVolume, 0.25f);
}

TEST_F(OptionMenuTest, EachVolumeSliderDrivesItsOwnLevelAndSource) {
    OptionsGame game;
    game.engine.Frame(1.0 / 60.0);
    struct Case {
        PlayerSlider* slider;
        int id;
        const char* level;
        int source;
    };
    // Each row pairs a slider with its id, its mixer level and its place in audioSources. A volume
    // of 0.5 gives 20 * log10(0.5) = -6.0206 dB and 0.1 gives -20 dB.
    const Case cases[] = {
        {game.music, 1, "Music", 0}, {game.sound, 2, "Sound", 1}, {game.atmo, 3, "Atmo", 2}};
    for (const Case& c : cases) {
        game.Release(c.slider, c.id, 0.5f);
        EXPECT_NEAR(game.Level(c.level), -6.0206f, 1e-3f) << c.level;
        game.Release(c.slider, c.id, 0.1f);
        EXPECT_NEAR(game.Level(c.level), -20.0f, 1e-3f) << c.level;
        game.Release(c.slider, c.id, 0.0f);
        EXPECT_FALSE(game.sources[static_cast<size_t>(c.source)]->IsPlaying()) << c.level;
        EXPECT_FALSE(game.menu->sourceEnabled[static_cast<size_t>(c.source)]) << c.level;
    }
}

TEST_F(OptionMenuTest, ReleasingASliderAtItsValueChangesNothing) {
    OptionsGame game;
    game.engine.Frame(1.0 / 60.0);
    game.Release(game.music, 1, 0.5f);
    game.Mixer().SetFloat("Music", -3.0f); // a mark: a second apply would overwrite it
    game.menu->OnSliderMove(1);
    EXPECT_FLOAT_EQ(game.Level("Music"), -3.0f);
    // The same kind of mark for quality. It stays at 2 because the menu compares the slider with
    // its own settings, 6 against 6, and not with what Application holds now.
    Application::SetQualityLevel(2);
    game.menu->OnSliderMove(0); // the slider still holds 6, as the settings do
    EXPECT_EQ(Application::GetQualityLevel(), 2);
}

TEST_F(OptionMenuTest, QualityIsTheSlidersValueRoundedHalvesToEven) {
    OptionsGame game;
    struct Case {
        float value;
        int quality;
    };
    // Rounding halves up would turn 2.5 into 3 and 4.5 into 5, and cutting off the fraction would
    // turn 3.5 into 3 and 5.6 into 5. Each expected quality also differs from the one before it,
    // starting from 6, so every row has to be applied to pass.
    const Case cases[] = {{2.5f, 2}, {3.5f, 4}, {0.4f, 0}, {5.6f, 6}, {1.5f, 2}, {4.5f, 4}};
    for (const Case& c : cases) {
        game.Release(game.quality, 0, c.value);
        EXPECT_EQ(game.menu->currentSettings.quality, c.quality) << c.value;
        EXPECT_EQ(Application::GetQualityLevel(), c.quality) << c.value;
    }
}

TEST_F(OptionMenuTest, SliderIdsOutsideTheFourDoNothing) {
    OptionsGame game;
    game.engine.Frame(1.0 / 60.0);
    // All four sliders are moved away from the settings without a release, so an id that wrongly
    // matched one of them would show up below.
    game.quality->GetSlider()->SetValue(1.0f);
    game.music->GetSlider()->SetValue(0.0f);
    game.sound->GetSlider()->SetValue(0.0f);
    game.atmo->GetSlider()->SetValue(0.0f);
    // -1 lies just below the valid ids 0 to 3, 4 is the first one past them, and 99 is far
    // outside.
    for (int id : {-1, 4, 99}) game.menu->OnSliderMove(id);
    EXPECT_EQ(game.menu->currentSettings.quality, 6);
    EXPECT_EQ(Application::GetQualityLevel(), 6);
    for (const char* level : {"Music", "Sound", "Atmo"}) EXPECT_FLOAT_EQ(game.Level(level), 0.0f) << level;
    EXPECT_FLOAT_EQ(game.menu->currentSettings.musicVolume, 1.0f);
    for (AudioSource* source : game.sources) EXPECT_TRUE(source->IsPlaying());
}

TEST_F(OptionMenuTest, PlayStateMovesTheMixBetweenItsSnapshots) {
    OptionsGame game;
    game.engine.Frame(1.0 / 60.0);
    game.flow->InvokeChangedToInGame(true);
    EXPECT_EQ(game.Mixer().CurrentSnapshot(), "InGame");
    game.flow->InvokeChangedToInGame(false);
    EXPECT_EQ(game.Mixer().CurrentSnapshot(), "Paused");
    game.menu->FadeToSnapShot(game.menu->muteSnapShot);
    EXPECT_EQ(game.Mixer().CurrentSnapshot(), "Mute");
    // The snapshot stage sits behind the player's volume: a fade never rewrites the exposed level.
    game.Release(game.music, 1, 0.5f);
    game.flow->InvokeChangedToInGame(true);
    EXPECT_NEAR(game.Level("Music"), -6.0206f, 1e-3f);
    // The snapshot stage did move to the in-game mix, so the unchanged level above is not just a
    // fade that never happened.
    EXPECT_FLOAT_EQ(game.Mixer().SnapshotLevel(AudioGroup::Music),
                    game.menu->inGameSnapShot.Level(AudioGroup::Music));
}

TEST_F(OptionMenuTest, TransitionsTakeTheConfiguredTimeInRealTime) {
    OptionsGame game;
    game.menu->snapShotTransitionTime = 0.5f;
    game.engine.Frame(1.0 / 60.0);
    game.engine.Frame(0.6); // the first fade (to the paused mix) runs its course
    game.engine.GetTime().timeScale = 0.0;
    game.menu->SetSnapShotToInGame(true);
    EXPECT_TRUE(game.Mixer().IsTransitioning());
    // Two frames of 0.1 s use 0.2 s of the 0.5 s fade, so it must still be running. The five
    // frames further down bring the total to 0.7 s, past its end.
    game.engine.Frame(0.1);
    game.engine.Frame(0.1);
    EXPECT_TRUE(game.Mixer().IsTransitioning());
    for (int i = 0; i < 5; ++i) game.engine.Frame(0.1);
    EXPECT_FALSE(game.Mixer().IsTransitioning()); // fades also run while the game clock stands still
}

TEST_F(OptionMenuTest, OpenAndCloseButtonsToggleThePanelThroughTheGameManager) {
    OptionsGame game;
    // Hidden: the request opens it.
    game.menu->SetOptionMenuGameObject();
    // The menu asks the flow for the opposite of what is shown, and the flow's record tells a real
    // request from a panel that was switched directly.
    EXPECT_EQ(game.flow->optionRequests, (std::vector<bool>{true}));
    EXPECT_TRUE(game.panel->ActiveSelf());
    EXPECT_TRUE(game.menu->isMenuOpen);
    // Shown: the request closes it.
    game.menu->SetOptionMenuGameObject();
    EXPECT_EQ(game.flow->optionRequests, (std::vector<bool>{true, false}));
    EXPECT_FALSE(game.panel->ActiveSelf());
    EXPECT_FALSE(game.menu->isMenuOpen);
}

TEST_F(OptionMenuTest, AMenuOnThePanelItselfAsksByItsOwnState) {
    OptionsGame game;
    GameObject* panel = game.world.CreateGameObject("SelfPanel");
    // This menu has no sliders and no sources, so its Setup has to work with those fields left
    // unset.
    auto* own = panel->AddComponent<OptionMenu>([&](OptionMenu& o) { o.optionMenuGameObject = panel; });
    own->Setup(game.flow, game.saves);
    // Points the flow at the new menu; otherwise the answer to its request would go to the menu
    // that OptionsGame made.
    game.flow->optionMenu = own;
    // Setup hid the panel and with it the object the menu sits on, so the next call runs on an
    // inactive component and must still open it.
    EXPECT_FALSE(own->IsActiveAndEnabled());
    own->SetOptionMenuGameObject();
    EXPECT_TRUE(panel->ActiveSelf());
    own->SetOptionMenuGameObject();
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(game.flow->optionRequests, (std::vector<bool>{true, false}));
}

// Settings reach the file only through the quit: a store in a folder of its own, written at the
// first game's quit and read by the second game's set-up.
class OptionSettingsFileTest : public OptionMenuTest {
protected:
    OptionSettingsFileTest() {
        // The process id keeps test processes that run side by side out of each other's folder,
        // and the removal below clears what an earlier run with the same id may have left.
        folder = std::filesystem::temp_directory_path() / ("tr-options-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
    }
    ~OptionSettingsFileTest() override {
        // Detaches the store before its folder is deleted. The base destructor runs after this
        // one.
        PlayerPrefs::SetStore(nullptr);
        std::filesystem::remove_all(folder);
    }
    // Replaces the fixture's in-memory store with one on disk. The caller owns the result, and
    // PlayerPrefs gets only a plain pointer, so the caller must keep the store alive while it is
    // attached and detach it before letting it go.
    std::unique_ptr<PreferenceStore> OpenStore() {
        PlayerPrefs::SetStore(nullptr);
        auto opened = PreferenceStore::Open(folder / "prefs.db");
        PlayerPrefs::SetStore(opened.get());
        return opened;
    }
    // Plays one game that moves every slider, then quits through the engine's orderly path.
    void PlayAndMoveSliders() {
        // Declared outside the game's block so that the store is still there when the quit writes
        // to it.
        auto file = OpenStore();
        {
            OptionsGame game;
            game.engine.Frame(1.0 / 60.0);
            // None of the four values equals its default of 6 or 1, so the second game cannot pass
            // by starting fresh.
            game.Release(game.quality, 0, 3.0f);
            game.Release(game.music, 1, 0.25f);
            game.Release(game.sound, 2, 0.5f);
            game.Release(game.atmo, 3, 0.0f);
            // Moving the sliders stores nothing: a game that ends without the quit loses them.
            EXPECT_FALSE(PlayerPrefs::HasKey("quality"));
            game.engine.Shutdown();
        }
        // Detached before the store is destroyed at the end of this function.
        PlayerPrefs::SetStore(nullptr);
    }
    std::filesystem::path folder;
};

TEST_F(OptionSettingsFileTest, SettingsSavedAtQuitAreLoadedAtTheNextStart) {
    PlayAndMoveSliders();
    auto file = OpenStore();
    EXPECT_EQ(PlayerPrefs::GetInt("quality"), 3);
    // Built only after the store is open, because its set-up reads the settings.
    OptionsGame next;
    // The sliders already show the loaded values before any frame has run.
    EXPECT_FLOAT_EQ(next.quality->GetSlider()->Value(), 3.0f);
    EXPECT_FLOAT_EQ(next.music->GetSlider()->Value(), 0.25f);
    EXPECT_FLOAT_EQ(next.sound->GetSlider()->Value(), 0.5f);
    EXPECT_FLOAT_EQ(next.atmo->GetSlider()->Value(), 0.0f);
    next.engine.Frame(1.0 / 60.0); // the first frame applies what was loaded
    EXPECT_EQ(Application::GetQualityLevel(), 3);
    EXPECT_NEAR(next.Level("Music"), -12.0412f, 1e-3f);
    EXPECT_NEAR(next.Level("Sound"), -6.0206f, 1e-3f);
    EXPECT_EQ(next.Level("Atmo"), kMinusInfinity);
    // The store is a local of this test and is gone before the fixture's destructor runs, so it is
    // detached here.
    PlayerPrefs::SetStore(nullptr);
}

} // namespace
