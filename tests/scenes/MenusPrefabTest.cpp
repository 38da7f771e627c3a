/*
 * Builds the HUD, its race menus and the options page in a headless engine and drives them through
 * the event system as a player would: by mouse, finger or keyboard. A fixture wires the pages to a
 * fake game flow, which records what the menus ask for (published pauses, loads, reloads, close
 * requests), so tests compare those records as well as what is shown and selected. Screen size,
 * preferences and application state are global, so the fixture sets them before building and puts
 * them back afterwards. Most tests start a race first, then pause it or raise the finish events by
 * hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/persistence/HighScoreManager.h"
#include "game/persistence/SaveManager.h"
#include "game/ui/FakeGameFlow.h"
#include "game/ui/HUD.h"
#include "game/ui/IngameMenu.h"
#include "game/ui/MenuKeys.h"
#include "game/ui/OptionMenu.h"
#include "game/ui/PlayerSlider.h"
#include "game/ui/UiLayoutCheck.h"
#include "game/ui/UiSnapshot.h"
#include "game/ui/WinScreen.h"
#include "platform/app/Application.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioEngineSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Renderer.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/HudPrefab.h"
#include "scenes/MenusPrefab.h"
#include "scenes/Tuning.h"

namespace {

using namespace platform;
using scenes::HudPrefab;
using scenes::MenusPrefab;

// The HUD with its race menus and the options page, set up by a game manager stand-in the way
// the real one does it.
class MenusPrefabTest : public ::testing::Test {
protected:
    // The globals come first, then the systems, then the objects, because the pages are built and
    // set up against all of these. Members are already initialised when this body runs, so the
    // store and the engine declared further down can be used here.
    MenusPrefabTest() {
        Application::ResetForTests();
        PlayerPrefs::SetStore(store.get());
        Canvas::SetScreenSize({1920, 1080});
        AudioSystemDef def;
        def.forceLoopback = true;
        // AddSystem takes ownership and hands back a plain pointer, which stays valid as long as
        // the engine does.
        audio = engine.AddSystem(std::make_unique<AudioEngineSystem>(def));
        engine.AddSystem(std::make_unique<TweenSystem>());
        events = engine.AddSystem(std::make_unique<EventSystem>(world));

        GameObject* flowObject = world.CreateGameObject("GameManager");
        flow = flowObject->AddComponent<uitest::FakeGameFlow>();
        flow->raceTracker = flowObject->AddComponent<game::RaceTracker>();
        scores = flowObject->AddComponent<game::HighScoreManager>();
        saves = flowObject->AddComponent<game::SaveManager>();

        // The order follows the dependencies: the in-game menu is built into the HUD root and is
        // given the options page, so both must exist before it.
        options = MenusPrefab::BuildOptionMenu(world, nullptr);
        hudRoot = HudPrefab::Build(world, nullptr);
        menu = MenusPrefab::BuildIngameMenu(world, hudRoot, {flow, scores, options});
        flow->hud = hudRoot->GetComponent<game::HUD>();
        flow->inGameMenu = menu;
        flow->optionMenu = options;
        // From here on the tracker's raceFinished event reaches the menu, which is how the tests
        // below bring up the win screen and the Restart caption without driving a race.
        flow->raceTracker->SetupRaceFinishedInGameMenu(menu);

        options->Setup(flow, saves);
        // The listener has to be attached before the event is raised on the next line, or the
        // options page would miss this first change to "not in game". The Paused mixer snapshot is
        // what a test expects right after construction.
        flow->OnChangedToIngame.Add(options, &game::OptionMenu::SetSnapShotToInGame);
        flow->InvokeChangedToInGame(false);
        engine.Frame(1.0 / 60.0);
    }
    // Runs before the members are destroyed, so PlayerPrefs lets go of the store while it still
    // exists. The screen size is reset because some tests leave another one behind, and it would
    // carry over into the next test in the process.
    ~MenusPrefabTest() override {
        Canvas::SetScreenSize({1920, 1080});
        PlayerPrefs::SetStore(nullptr);
        Application::ResetForTests();
    }

    // Starts through the menu's own start path. Clearing the record last drops whatever starting
    // published, so a test that pauses once can expect exactly {false}.
    void StartRace(int players) {
        flow->playerNumber = players;
        menu->DoStart();
        engine.Frame(1.0 / 60.0);
        flow->published.clear();
    }
    // Follows a slash-separated path one child at a time and returns null as soon as a part is
    // missing. For "PausePanel/Buttons/Resume" the parts start at 0, 11 and 19; at the last one no
    // slash is found and the loop ends.
    GameObject* Find(GameObject* root, const std::string& path) {
        Transform* t = root->transform();
        size_t start = 0;
        while (t && start <= path.size()) {
            const size_t end = path.find('/', start);
            // For the last part, end is npos and the count becomes huge; substr cuts it off at the
            // end of the string.
            t = t->Find(path.substr(start, end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return t ? t->gameObject() : nullptr;
    }
    Button* ButtonAt(GameObject* root, const std::string& path) {
        GameObject* go = Find(root, path);
        return go ? go->GetComponent<Button>() : nullptr;
    }
    // Presses and releases at the centre of the target's screen rectangle. The layout is brought
    // up to date first, since a panel that was just shown may not have its final rectangle yet.
    // The target must exist and have a RectTransform.
    void Click(GameObject* target, int pointer = PointerEventData::kMousePointerId) {
        Canvas::ForceUpdateCanvases(world);
        const Vector2 at = target->GetComponent<RectTransform>()->ScreenRect().Center();
        events->PointerDown(pointer, at);
        events->PointerUp(pointer, at);
    }
    // An empty string means nothing is selected. Only the object's name is returned, so controls
    // sharing a name, such as "Slider", look alike here.
    std::string Selected() const {
        GameObject* go = events->CurrentSelectedGameObject();
        return go ? go->name : "";
    }
    // The start value is far from every level the tests expect, so if GetFloat leaves it unwritten
    // the comparison fails instead of passing by chance.
    float Level(const char* name) const {
        float db = 12345.0f;
        audio->Audio().Mixer().GetFloat(name, db);
        return db;
    }
    GameObject* PausePanel() { return Find(hudRoot, "PausePanel"); }
    GameObject* OptionPanel() { return options->optionMenuGameObject.Get(); }

    // Declared before the engine so that it is destroyed after it. PlayerPrefs only borrows the
    // pointer.
    std::unique_ptr<PreferenceStore> store = PreferenceStore::OpenInMemory();
    Engine engine;
    // Bound to the engine's world, so it must stay below the engine in declaration order.
    World& world = engine.GetWorld();
    AudioEngineSystem* audio = nullptr;
    EventSystem* events = nullptr;
    uitest::FakeGameFlow* flow = nullptr;
    game::HighScoreManager* scores = nullptr;
    game::SaveManager* saves = nullptr;
    game::OptionMenu* options = nullptr;
    GameObject* hudRoot = nullptr;
    game::IngameMenu* menu = nullptr;
};

// The options page's mixer comes from tuning.json: each level given replaces the page's own, one
// refused keeps it and is reported by its key.
TEST(MenusMixerTest, TheMixerSnapshotsAreReadFromTheTuning) {
    // Needs no engine or fixture: reading the mixer only touches the component's fields.
    World world;
    GameObject* go = world.CreateGameObject("options");
    auto* menu = go->AddComponent<game::OptionMenu>();
    // Remembered before reading, because the 50 given for this level below is refused and the old
    // value must survive.
    const float pausedAtmo = menu->pausedSnapShot.Level(AudioGroup::Atmo);
    scenes::Tuning tuning;
    tuning.LoadFromString(R"({"mixer": {"inGame": {"music": -3, "sound": -1}, "paused": {"atmo": 50},
        "mute": {"atmo": -70}, "transitionTime": 1.5}})");
    Log::StartCapture();
    MenusPrefab::ReadMixer(tuning, *menu);
    const std::string log = Log::StopCapture();
    EXPECT_FLOAT_EQ(menu->inGameSnapShot.Level(AudioGroup::Music), -3.0f);
    EXPECT_FLOAT_EQ(menu->inGameSnapShot.Level(AudioGroup::Sound), -1.0f);
    EXPECT_FLOAT_EQ(menu->pausedSnapShot.Level(AudioGroup::Atmo), pausedAtmo);
    EXPECT_NE(log.find("mixer.paused.atmo: 50"), std::string::npos) << log;
    // This level and the transition time are still taken, so one refused value does not cost the
    // others.
    EXPECT_FLOAT_EQ(menu->muteSnapShot.Level(AudioGroup::Atmo), -70.0f);
    EXPECT_FLOAT_EQ(menu->snapShotTransitionTime, 1.5f);
}

TEST_F(MenusPrefabTest, PauseButtonAndResumeWorkByPointerAndTouch) {
    StartRace(1);
    Click(HudPrefab::PauseButton(hudRoot));
    // Exactly one entry: a single click must not publish the pause twice.
    EXPECT_EQ(flow->published, (std::vector<bool>{false}));
    EXPECT_TRUE(PausePanel()->ActiveInHierarchy());
    EXPECT_FALSE(HudPrefab::PauseButton(hudRoot)->ActiveSelf());
    EXPECT_EQ(Selected(), "Resume"); // ready for Submit

    Click(Find(hudRoot, "PausePanel/Buttons/Resume"), 0); // a finger this time
    EXPECT_EQ(flow->published, (std::vector<bool>{false, true}));
    EXPECT_FALSE(PausePanel()->ActiveInHierarchy());
    EXPECT_TRUE(HudPrefab::PauseButton(hudRoot)->ActiveSelf());
    EXPECT_EQ(Selected(), ""); // no hidden button keeps the keyboard
}

TEST_F(MenusPrefabTest, KeyboardWalksThePauseMenuAndWraps) {
    StartRace(1);
    menu->Pause(true);
    ASSERT_EQ(Selected(), "Resume");
    // Four steps for four buttons: starting on Resume, the fourth Down wraps from Quit back to
    // Resume. The Up after the loop then wraps the other way, to Quit.
    const std::vector<std::string> down{"Options", "MainMenu", "Quit", "Resume"};
    for (const std::string& expected : down) {
        events->Move(MoveDirection::Down);
        EXPECT_EQ(Selected(), expected);
    }
    events->Move(MoveDirection::Up);
    EXPECT_EQ(Selected(), "Quit");
    events->Submit();
    EXPECT_EQ(flow->closeRequests, 1);
    // Submitting Quit only adds to the fake's count, so the menu is still open and the selection
    // moves on from Quit.
    events->Move(MoveDirection::Up);
    events->Submit(); // Main Menu
    EXPECT_EQ(flow->loads, (std::vector<int>{-2}));
}

TEST_F(MenusPrefabTest, ResumeCaptionReadsRestartAfterTheFinish) {
    StartRace(1);
    Text* caption = menu->resumeText.Get();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text, "Resume");
    // Checks that the referenced caption really sits on the Resume button, since a reference to
    // another button's text could pass the other checks.
    EXPECT_EQ(caption->gameObject()->transform()->Parent()->gameObject()->name, "Resume");
    // The finisher is reported before the race ends, and only then is the caption read again.
    flow->OnPlayerFinished.Invoke(0, "1 - Red - 01:00:00", Color::White());
    flow->raceTracker->raceFinished.Invoke();
    EXPECT_EQ(caption->text, "Restart");
}

TEST_F(MenusPrefabTest, WinScreenListsTheFinishersAboveItsButtons) {
    StartRace(2);
    const Color yellow{0.95f, 0.85f, 0.1f, 1.0f};
    const Color green{0.1f, 0.8f, 0.2f, 1.0f};
    flow->OnPlayerFinished.Invoke(0, "1 - Yellow - 01:23:45", yellow);
    flow->OnPlayerFinished.Invoke(1, "2 - Green - 01:25:10", green);
    flow->raceTracker->raceFinished.Invoke();
    // The finishers' lines and the win screen have just appeared; a frame and a forced layout give
    // them their final rectangles before these are compared.
    engine.Frame(1.0 / 60.0);
    Canvas::ForceUpdateCanvases(world);

    auto* win = Find(hudRoot, "WinScreen")->GetComponent<game::WinScreen>();
    // An ASSERT, because the entries are indexed right after it.
    ASSERT_EQ(win->entryTexts.size(), 2u);
    // Screen y grows upwards, so a larger y is higher on the page.
    const float first = win->entryTexts[0]->rectTransform()->ScreenRect().y;
    const float second = win->entryTexts[1]->rectTransform()->ScreenRect().y;
    const float restart = win->restartMenuButton->GetComponent<RectTransform>()->ScreenRect().y;
    const float toMenu = win->mainMenuButton->GetComponent<RectTransform>()->ScreenRect().y;
    EXPECT_GT(first, second); // the winner on top
    EXPECT_GT(second, restart);
    EXPECT_GT(restart, toMenu);
    EXPECT_EQ(win->entryTexts[0]->text, "1 - Yellow - 01:23:45");
    EXPECT_EQ(win->entryTexts[0]->color, yellow);
    EXPECT_EQ(win->entryTexts[1]->color, green);

    EXPECT_EQ(Selected(), "Restart");
    events->Submit();
    EXPECT_EQ(flow->reloads, 1);
}

TEST_F(MenusPrefabTest, OptionsFromThePauseMenuByKeyboardAndPointer) {
    StartRace(1);
    menu->Pause(true);
    events->Move(MoveDirection::Down);
    events->Submit(); // Options
    EXPECT_EQ(flow->optionRequests, (std::vector<bool>{true}));
    ASSERT_TRUE(OptionPanel()->ActiveInHierarchy());
    EXPECT_FALSE(PausePanel()->ActiveInHierarchy());
    EXPECT_EQ(Selected(), "Slider"); // the quality slider

    // A keyboard step on the quality slider applies at once.
    events->Move(MoveDirection::Left);
    // The quality slider starts at 6, so one step left gives 5, both in the page's settings and in
    // the application, without any release or confirmation.
    EXPECT_EQ(options->currentSettings.quality, 5);
    EXPECT_EQ(Application::GetQualityLevel(), 5);

    // A finger drags the music slider to its left end and lets go.
    Slider* music = options->musicSlider->GetSlider();
    Canvas::ForceUpdateCanvases(world);
    const Rectangle r = music->GetComponent<RectTransform>()->ScreenRect();
    const Vector2 start{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    events->PointerDown(1, start);
    // Moves 60 pixels left of the middle while still pressed: the volume must wait for the
    // release.
    events->PointerMove(1, {start.x - 60.0f, start.y});
    EXPECT_FLOAT_EQ(Level("Music"), 0.0f); // nothing applied while the finger holds it
    // Ends 40 pixels beyond the slider's left edge. The drag must stay with the slider out there
    // and its value must stop at 0.
    events->PointerMove(1, {r.x - 40.0f, start.y});
    events->PointerUp(1, {r.x - 40.0f, start.y});
    EXPECT_FLOAT_EQ(music->Value(), 0.0f);
    // A linear volume of 0 has no finite decibel value, so the mixer level is minus infinity. The
    // music source is also switched off.
    EXPECT_EQ(Level("Music"), -std::numeric_limits<float>::infinity());
    EXPECT_FALSE(options->audioSources[0]->IsEnabled());

    // Back: the panel goes and the pause menu comes back with the keyboard on Resume.
    Click(Find(OptionPanel(), "Rows/Back"));
    EXPECT_FALSE(OptionPanel()->ActiveInHierarchy());
    EXPECT_TRUE(PausePanel()->ActiveInHierarchy());
    EXPECT_EQ(Selected(), "Resume");
    EXPECT_TRUE(menu->isPaused);
}

TEST_F(MenusPrefabTest, EscapeClosesTheOptionsThenResumes) {
    StartRace(1);
    auto* keys = hudRoot->GetComponent<game::MenuKeys>();
    ASSERT_NE(keys, nullptr);
    // The second argument is false while the race runs and true once it is paused.
    keys->OnKeys(true, false);
    EXPECT_TRUE(menu->isPaused);
    menu->GoToOptionMenu();
    // With the options open, the key closes only that page; the race stays paused until the next
    // press.
    keys->OnKeys(true, true);
    EXPECT_FALSE(options->isMenuOpen);
    EXPECT_TRUE(menu->isPaused);
    keys->OnKeys(true, true);
    EXPECT_FALSE(menu->isPaused);
    // Only pausing and resuming are published; going into the options and back adds nothing.
    EXPECT_EQ(flow->published, (std::vector<bool>{false, true}));
}

TEST_F(MenusPrefabTest, OptionsPageStartsWithItsSoundsAndTheSavedSettings) {
    // Other code here relies on this order by index, for example taking source 0 as the music.
    ASSERT_EQ(options->audioSources.size(), 3u);
    EXPECT_EQ(options->audioSources[0]->group, AudioGroup::Music);
    EXPECT_EQ(options->audioSources[1]->group, AudioGroup::Sound);
    EXPECT_EQ(options->audioSources[2]->group, AudioGroup::Atmo);
    EXPECT_TRUE(options->audioSources[0]->IsPlaying()); // the menu music
    EXPECT_TRUE(options->audioSources[2]->IsPlaying()); // the wind
    EXPECT_FALSE(OptionPanel()->ActiveSelf());
    EXPECT_EQ(audio->Audio().Mixer().CurrentSnapshot(), "Paused");
    // The in-memory store is new for each test, so 6 and full volume are what the page shows when
    // nothing was saved before.
    EXPECT_FLOAT_EQ(options->qualitySlider->GetSlider()->Value(), 6.0f);
    EXPECT_FLOAT_EQ(options->musicSlider->GetSlider()->Value(), 1.0f);
    EXPECT_EQ(options->qualitySlider->GetText()->text, "Quality");
}

// Every page at the two screen sizes the game is made for: inside the screen, readable, captions
// and the longest finishing line fit, no control on top of another.
TEST_F(MenusPrefabTest, PagesAreReadableAtTheSupportedScreenSizes) {
    auto renderer = Renderer::CreateSoftware(64, 64);
    ASSERT_TRUE(renderer);
    StartRace(2);
    flow->OnPlayerFinished.Invoke(0, "1 - Yellow - 100:59:99", Color::White());
    flow->OnPlayerFinished.Invoke(1, "2 - Orange - 100:59:99", Color::White());
    struct Size {
        // The smallest accepted text size is a thirtieth of the shorter screen side: 1080 / 30 =
        // 36 and 720 / 30 = 24, the same for landscape and portrait.
        float w, h, minPixels;
    };
    for (const Size s : {Size{1920, 1080, 36}, Size{1280, 720, 24}, Size{720, 1280, 24}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(s.w)) + "x" + std::to_string(static_cast<int>(s.h)));
        Canvas::SetScreenSize({s.w, s.h});
        menu->Pause(true);
        uitest::CheckReadable(hudRoot->GetComponent<Canvas>(), *renderer, s.minPixels, {"Caption:Restart"});
        menu->GoToOptionMenu();
        uitest::CheckReadable(options->GetComponent<Canvas>(), *renderer, s.minPixels);
        // Closes the options page again, and the next line resumes, so each size starts from a
        // running race.
        options->SetOptionMenuGameObject();
        menu->Pause(false);
    }
    // Raised only after the first loop, because it turns the pause menu into the finished one; the
    // second loop then checks the win screen at the same sizes.
    flow->raceTracker->raceFinished.Invoke();
    for (const Size s : {Size{1920, 1080, 36}, Size{1280, 720, 24}, Size{720, 1280, 24}}) {
        Canvas::SetScreenSize({s.w, s.h});
        uitest::CheckReadable(hudRoot->GetComponent<Canvas>(), *renderer, s.minPixels);
    }
}

// The pause menu drawn at 1280 x 720: the page is there and its first button where a finger lands.
TEST_F(MenusPrefabTest, PauseMenuScreenshot) {
    Canvas::SetScreenSize({1280, 720});
    auto renderer = Renderer::CreateSoftware(1280, 720);
    ASSERT_TRUE(renderer);
    uitest::UiSnapshot snapshot(world);
    // The renderer keeps a pointer to this local object, so it is removed again at the end, before
    // the snapshot goes out of scope.
    renderer->AddOverlay(&snapshot);
    StartRace(2);
    // Turns on the middle image and both players' displays, so that the picture shows the menu
    // over a full two-player HUD.
    hudRoot->GetComponent<game::HUD>()->SetMiddleGroundImage(true);
    for (int k = 0; k < 2; ++k) HudPrefab::PlayerDisplay(hudRoot, k)->SetActive(true);
    menu->Pause(true);
    Canvas::ForceUpdateCanvases(world);
    renderer->Render();
    const std::string dir = TR_TEST_BINARY_DIR;
    EXPECT_TRUE(renderer->SaveScreenshot(dir + "/pause_menu_1280x720.png"));
    const Rectangle resume =
        Find(hudRoot, "PausePanel/Buttons/Resume")->GetComponent<RectTransform>()->ScreenRect();
    // Rectangles count y from the bottom and the image counts rows from the top, hence the flip: a
    // button whose y is 300 is read at row 720 - 300 - 6 = 414. Six pixels in from the lower left
    // corner keeps clear of the edge and the caption.
    const Color at =
        renderer->ReadPixel(static_cast<int>(resume.x + 6), static_cast<int>(720 - resume.y - 6));
    EXPECT_GT(at.r, 0.5f); // the button's orange, seen through nothing
    EXPECT_LT(at.b, 0.3f);
    menu->GoToOptionMenu();
    renderer->Render();
    EXPECT_TRUE(renderer->SaveScreenshot(dir + "/options_1280x720.png"));
    // The options are closed and the race resumed first, so that neither page is left open in the
    // win screen picture.
    options->SetOptionMenuGameObject();
    menu->Pause(false);
    flow->OnPlayerFinished.Invoke(0, "1 - Yellow - 01:23:45", Color{0.95f, 0.85f, 0.1f, 1});
    flow->OnPlayerFinished.Invoke(1, "2 - Green - 01:25:10", Color{0.1f, 0.8f, 0.2f, 1});
    flow->raceTracker->raceFinished.Invoke();
    renderer->Render();
    EXPECT_TRUE(renderer->SaveScreenshot(dir + "/win_screen_1280x720.png"));
    renderer->RemoveOverlay(&snapshot);
}

} // namespace
