// Real device events into a real race: SDL touch events through the window's input source and the
// UI event system to both players' sliders and hooks, and a virtual game pad that aims, throws and
// flips for its player and pauses the race when it is unplugged.
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdlib>
#include <filesystem>

#include "game/flow/GameManager.h"
#include "game/hook/ThrowHook.h"
#include "game/input/SliderDelegate.h"
#include "game/input/UIInput.h"
#include "game/race/Tracker.h"
#include "game/ui/IngameMenu.h"
#include "game/ui/PauseOnInterruption.h"
#include "game/vehicle/FrictionDetection.h"
#include "platform/app/Engine.h"
#include "platform/app/Window.h"
#include "platform/app/WindowSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/input/SdlInputSource.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "scenes/HeadlessGame.h"
#include "scenes/TrackScene.h"
#include "scenes/track/TrackFile.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Boots the whole game with an SDL window and starts a two-player, one-lap race on a fixture
// track, so that input can be followed from SDL to the cars' hooks. The tests queue finger events
// or change a virtual pad's state, run frames, and read the result from the hooks, the menu and
// the game manager. Nothing reaches the game until a frame runs. The window must outlive the
// engine, whose input source and window system are built on it.
const fs::path kSource = TR_TEST_SOURCE_DIR;
constexpr int kWidth = 1280, kHeight = 720;

class RaceDevicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        // Without this hint SDL ignores pad input while no window of the program has focus.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        PlayerPrefs::SetStore(nullptr);
        PlayerPrefs::DeleteAll();
        WindowDef def;
        def.allowInvisibleDriver = true; // the tests' windows live on the dummy driver
        def.width = kWidth;
        def.height = kHeight;
        window = Window::Open(def);
        ASSERT_NE(window, nullptr);
        engine = std::make_unique<Engine>();
        engine->AddSystem(std::make_unique<WindowSystem>(*window));
        std::vector<std::unique_ptr<InputSource>> sources;
        auto sdl = std::make_unique<SdlInputSource>(*window);
        // Taken before the move: the engine owns the source afterwards, so this pointer is valid
        // only until TearDown resets the engine.
        pads = sdl.get();
        sources.push_back(std::move(sdl));
        scenes::HeadlessGame::AddSystems(*engine, std::move(sources));
        scenes::HeadlessGame::Boot(*engine);
        std::string error;
        fixture = *scenes::TrackFile::Load(kSource / "tests/fixtures/tracks/square.json",
                                           kSource / "tests/fixtures/assets", &error);
        // The builder reads the fixture member through this when the scene loads, so the track
        // data has to stay in place until then.
        const int index = engine->Scenes().Register("Fixture", [this](World& w, int) {
            return scenes::TrackScene::Build(w, fixture, "Fixture Square", "") != nullptr;
        });
        Frames(2);
        manager = game::GameManager::Instance.Get();
        GameObject* guard = engine->GetWorld().CreateGameObject("pauser");
        engine->GetWorld().DontDestroyOnLoad(guard); // as the game keeps it
        pauser = guard->AddComponent<game::PauseOnInterruption>();
        pads->padDisconnected.Add(pauser, &game::PauseOnInterruption::OnPadDisconnected);
        manager->SetPlayerNumber(2);
        manager->SetPlayerColors({{1, 0, 0, 1}, {0, 0, 1, 1}}, {"Red", "Blue"}, {0, 1}, {0, 1});
        manager->SetLapCount(1);
        // The argument counts from the scene after the main menu: with the menu at 1 and the
        // fixture at 4, it is 2.
        manager->LoadScene(index - manager->mainMenuSceneIndex - 1);
        Frames(10);
    }
    void TearDown() override {
        // SDL detaches by device index, which shifts as devices come and go, so each remembered
        // instance id is looked up again. This also runs after a failed assertion, so that no pad
        // is left for the next test.
        for (SDL_JoystickID id : virtualPads)
            for (int i = 0; i < SDL_NumJoysticks(); ++i)
                if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        engine.reset();
        window.reset();
        Canvas::SetScreenSize({1920, 1080});
        PlayerPrefs::DeleteAll();
    }
    // Steps by a fixed sixtieth of a second whatever the machine's speed: 40 frames are two thirds
    // of a second of game time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60.0);
    }
    game::ThrowHook* Hook(int k) {
        return manager->curPlayerTrackers[static_cast<size_t>(k)]->GetComponent<game::ThrowHook>();
    }
    // The centre of player k's aim slider in normalised touch coordinates (y down).
    Vector2 SliderTouchPoint(int k, float along) {
        auto* slider =
            game::UIInput::Instance->sliderDelegates[static_cast<size_t>(k)]->throwHookSlider.Get();
        const Rectangle r = slider->gameObject()->GetComponent<RectTransform>()->ScreenRect();
        const float x = r.x + r.width * 0.5f;
        const float y = r.y + r.height * along; // lower-left origin
        // SDL measures fingers from the top of the window, so y is flipped: a point 180 pixels up
        // in a height of 720 becomes 0.75.
        return {x / kWidth, 1.0f - y / kHeight};
    }
    // Only queues the event; SDL copies it, so the local may go out of scope. Both fingers share
    // one touch device, and the finger id alone tells them apart.
    void Finger(Uint32 type, SDL_FingerID finger, Vector2 p) {
        SDL_Event e{};
        e.type = type;
        e.common.timestamp = SDL_GetTicks();
        e.tfinger.touchId = 3;
        e.tfinger.fingerId = finger;
        e.tfinger.x = p.x;
        e.tfinger.y = p.y;
        e.tfinger.pressure = 1.0f;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    SdlInputSource* pads = nullptr;
    game::GameManager* manager = nullptr;
    game::PauseOnInterruption* pauser = nullptr;
    scenes::TrackData fixture;
    std::vector<SDL_JoystickID> virtualPads;
};

TEST_F(RaceDevicesTest, TwoFingersAimBothHooksAndLiftingOneThrowsOnlyThatOne) {
    ASSERT_EQ(manager->curPlayerTrackers.size(), 2u);
    // Wait out the hooks' first reload.
    Frames(40);
    Finger(SDL_FINGERDOWN, 1, SliderTouchPoint(0, 0.5f));
    Finger(SDL_FINGERDOWN, 2, SliderTouchPoint(1, 0.5f));
    Frames(1);
    // Ten steps of 0.04 take the fingers from 0.5 to 0.9 and 0.1, one step per frame so that the
    // sliders see a drag and not a jump. The lifts below use the same end points.
    for (int step = 1; step <= 10; ++step) {
        Finger(SDL_FINGERMOTION, 1, SliderTouchPoint(0, 0.5f + 0.04f * step)); // up: the car's left
        Finger(SDL_FINGERMOTION, 2, SliderTouchPoint(1, 0.5f - 0.04f * step)); // down: the right
        Frames(1);
    }
    EXPECT_GT(Hook(0)->aimValue, 1.5f);
    EXPECT_LT(Hook(1)->aimValue, -1.5f);
    // Finger 2 stays down, so hook 1 must still be unthrown after these frames.
    Finger(SDL_FINGERUP, 1, SliderTouchPoint(0, 0.9f));
    Frames(3);
    EXPECT_TRUE(Hook(0)->hasRopes);
    EXPECT_FALSE(Hook(1)->hasRopes);
    Finger(SDL_FINGERUP, 2, SliderTouchPoint(1, 0.1f));
    Frames(3);
    EXPECT_TRUE(Hook(1)->hasRopes);
}

TEST_F(RaceDevicesTest, AVirtualPadAimsThrowsAndFlipsForItsPlayerAndUnpluggingPauses) {
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
    virtualPads.push_back(id);
    Frames(40);
    // SDL returns a stick only for an opened device, so a result here shows that the pad was
    // picked up during the frames above.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(id);
    ASSERT_NE(stick, nullptr);
    ASSERT_EQ(pads->ConnectedPadCount(), 1);
    // Stick up (SDL's up is negative) aims player 0's hook to the car's left; player 1 untouched.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32767);
    // A virtual axis keeps its value until it is set again, so the stick is held for a third of a
    // second. The aim is checked after centring, so it also has to stay where it was put.
    Frames(20);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 0);
    Frames(2);
    EXPECT_GT(Hook(0)->aimValue, 1.0f);
    EXPECT_EQ(Hook(1)->aimValue, 0.0f);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    Frames(3); // a short tap
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 0);
    Frames(2);
    EXPECT_TRUE(Hook(0)->hasRopes);
    auto* road = manager->curPlayerTrackers[0]->GetComponent<game::FrictionDetection>();
    const int side = road->curCarSideIndex;
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, 1);
    Frames(3);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, 0);
    Frames(2);
    EXPECT_NE(road->curCarSideIndex, side);
    EXPECT_FALSE(Hook(0)->hasRopes); // flipping lets go of the hook

    // Kept to show that pausing leaves the race's scene active.
    const int scene = engine->Scenes().ActiveSceneIndex();
    int index = -1;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) index = i;
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    virtualPads.clear();
    Frames(3);
    EXPECT_EQ(pads->ConnectedPadCount(), 0);
    EXPECT_TRUE(manager->inGameMenu->isPaused);
    EXPECT_FALSE(manager->isInGame);
    EXPECT_EQ(engine->Scenes().ActiveSceneIndex(), scene);
}

} // namespace
