#include "scenes/BootScene.h"

#include <algorithm>

#include "game/audio/AmbiencePlayer.h"
#include "game/audio/SliderSoundPlayer.h"
#include "game/audio/SoundPlayer.h"
#include "game/audio/UISoundPlayer.h"
#include "game/camera/AudioListenerRig.h"
#include "game/camera/CameraLayers.h"
#include "game/camera/CameraRigPrefab.h"
#include "game/camera/CenterRig.h"
#include "game/camera/FollowRig.h"
#include "game/effects/SmokePool.h"
#include "game/flow/DontDestroyOnLoadOnce.h"
#include "game/flow/DontDestroyOnLoadUnparentContainter.h"
#include "game/flow/GameLayers.h"
#include "game/flow/GameManager.h"
#include "game/flow/LoadLevel.h"
#include "game/flow/PostBuilder.h"
#include "game/flow/SceneLoader.h"
#include "game/hook/RopePool.h"
#include "game/hook/ThrowHook.h"
#include "game/input/ComputerOpponents.h"
#include "game/input/KeyBoardInput.h"
#include "game/input/SliderScaller.h"
#include "game/input/UIInput.h"
#include "game/persistence/HighScoreManager.h"
#include "game/persistence/SaveManager.h"
#include "game/race/RaceTracker.h"
#include "game/race/Tracker.h"
#include "game/ui/AttractMode.h"
#include "game/ui/HUD.h"
#include "game/ui/IngameMenu.h"
#include "game/ui/MainMenu.h"
#include "game/ui/OptionMenu.h"
#include "game/ui/RaceScreen.h"
#include "game/vehicle/CarEngine.h"
#include "game/vehicle/GhostCar.h"
#include "platform/app/Paths.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/CameraTuning.h"
#include "scenes/CarPrefab.h"
#include "scenes/ControlClusterPrefab.h"
#include "scenes/GhostPrefab.h"
#include "scenes/HudPrefab.h"
#include "scenes/MenusPrefab.h"
#include "scenes/OpponentsPrefab.h"
#include "scenes/Palette.h"
#include "scenes/RopePrefabs.h"
#include "scenes/SceneRegistry.h"
#include "scenes/Tuning.h"

namespace scenes {

using platform::GameObject;
using platform::Ref;
using platform::Transform;
using platform::World;

namespace {

// Places kept per track table; each place is a few stored keys read at start-up.
constexpr int kMaxHighScoreLength = 100;

GameObject* Persistent(World&, GameObject* go) {
    go->AddComponent<game::DontDestroyOnLoadOnce>();
    return go;
}

// A full-screen dark canvas with a caption, above everything else.
GameObject* BuildLoadingScreen(World& world, Transform* parent) {
    GameObject* root = world.CreateGameObject("LoadingScreen", parent);
    root->layer = game::GameLayers::UI;
    root->AddComponent<platform::Canvas>([](platform::Canvas& c) { c.sortingOrder = 100; });
    platform::RectTransform::Ensure(root);
    platform::Image* backdrop =
        HudPrefab::Panel(world, "Backdrop", root->transform(), {{0.5f, 0.5f}, {0, 0}, {4000, 3000}},
                         {0.05f, 0.06f, 0.07f, 1.0f});
    (void)backdrop;
    HudPrefab::Label(world, "Caption", root->transform(), {{0.5f, 0.5f}, {0, 0}, {900, 120}}, "Loading...",
                     64, platform::Alignment::MiddleCenter, platform::FontFace::Display);
    return root;
}

// A slider's three sounds (grab, drag, release) as three sound players under owner, in the order
// of a SliderSoundPlayer's places. Given a car's engine sound, they are heard where the car is,
// over the same distance range as every other sound of the car.
std::vector<Ref<game::SoundPlayer>> AddSliderSounds(World& world, GameObject* owner,
                                                    const std::filesystem::path& assets,
                                                    const platform::AudioSource* carSound = nullptr) {
    const Tuning& tuning = Tuning::Game();
    struct Place {
        const char* name;
        const char* key;
        const char* file;
        bool loop;
    };
    const Place places[] = {{"SliderGrab", "sounds.sliderGrab", "sounds/slider_grab.wav", false},
                            {"SliderDrag", "sounds.sliderDrag", "sounds/slider_drag_loop.wav", true},
                            {"SliderRelease", "sounds.sliderRelease", "sounds/slider_release.wav", false}};
    float volume = 0.8f;
    tuning.Read("sounds.sliderVolume", volume, Bounds::Between(0.0, 1.0));
    std::vector<Ref<game::SoundPlayer>> players;
    for (const Place& p : places) {
        std::string file = p.file;
        tuning.Read(p.key, file);
        auto clip = platform::AudioClip::Load(assets / file);
        GameObject* go = world.CreateGameObject(p.name, owner->transform());
        auto* source = go->AddComponent<platform::AudioSource>([&](platform::AudioSource& s) {
            s.clip = clip;
            s.loop = p.loop;
            if (carSound) {
                s.spatial = true;
                s.minDistance = carSound->minDistance;
                s.maxDistance = carSound->maxDistance;
            }
            s.group = platform::AudioGroup::Sound;
            s.volume = volume;
        });
        players.emplace_back(
            go->AddComponent<game::SoundPlayer>([&](game::SoundPlayer& s) { s.audioSource = source; }));
    }
    return players;
}

game::UISoundPlayer* BuildUISoundPlayer(World& world, const std::filesystem::path& assets) {
    GameObject* uiSounds = Persistent(world, world.CreateGameObject("UISoundPlayer"));
    auto clickClip = platform::AudioClip::Load(assets / "sounds" / "ui_click.wav");
    auto* clickSource = uiSounds->AddComponent<platform::AudioSource>([&](platform::AudioSource& s) {
        s.clip = clickClip;
        s.group = platform::AudioGroup::Sound;
    });
    auto* clickPlayer =
        uiSounds->AddComponent<game::SoundPlayer>([&](game::SoundPlayer& p) { p.audioSource = clickSource; });
    // The menu player is itself the menu sliders' sound player (its three places).
    std::vector<Ref<game::SoundPlayer>> sliderPlayers = AddSliderSounds(world, uiSounds, assets);
    return uiSounds->AddComponent<game::UISoundPlayer>([&](game::UISoundPlayer& u) {
        u.soundPlayer = clickPlayer;
        u.audioClips = {clickClip};
        u.SliderSoundPlayers = sliderPlayers;
    });
}

} // namespace

bool BootScene::Build(World& world, int, const TrackList* tracks) {
    const Tuning& tuning = Tuning::Game();
    const std::filesystem::path& assets = platform::Paths::AssetsDir();

    // The game manager comes first: the HUD and the menus announce themselves to it when they wake.
    GameObject* managerObject = Persistent(world, world.CreateGameObject("GameManager"));
    auto* manager = managerObject->AddComponent<game::GameManager>();

    // Plain persistent components under one container that dissolves itself.
    GameObject* container = world.CreateGameObject("Persistent");
    container->AddComponent<game::DontDestroyOnLoadOnce>();
    auto* highScores =
        world.CreateGameObject("HighScoreManager", container->transform())
            ->AddComponent<game::HighScoreManager>([&](game::HighScoreManager& h) {
                tuning.Read("highScore.length", h.highScoreLength, Bounds::Between(0, kMaxHighScoreLength));
            });
    auto* saves =
        world.CreateGameObject("SaveManager", container->transform())->AddComponent<game::SaveManager>();
    auto* raceTracker =
        world.CreateGameObject("RaceTracker", container->transform())->AddComponent<game::RaceTracker>();
    container->AddComponent<game::DontDestroyOnLoadUnparentContainter>(
        [&](game::DontDestroyOnLoadUnparentContainter& c) { c.thisTransform = container->transform(); });

    // Scene loader and its loading screen.
    GameObject* loaderObject = Persistent(world, world.CreateGameObject("SceneLoader"));
    GameObject* loadingScreen = BuildLoadingScreen(world, loaderObject->transform());
    auto* loader = loaderObject->AddComponent<game::SceneLoader>(
        [&](game::SceneLoader& l) { l.loadingScreen = loadingScreen; });

    // Camera rigs: the first player's rig lives under the manager; the centre rig before the
    // listener rig, so the listener never lags a frame behind the centre.
    const game::CameraLookAheadDef lookAhead = CameraTuning::Load(tuning);
    GameObject* rig0 = game::CameraRigPrefab::Build(world, managerObject->transform(), lookAhead);
    GameObject* centre = game::CameraRigPrefab::BuildCenterRig(world, managerObject->transform());
    GameObject* listener = game::CameraRigPrefab::BuildAudioListenerRig(world, managerObject->transform());

    // Effect pools.
    game::SmokePool* smokePool = CarPrefab::BuildSmokePool(world, tuning, assets);
    if (smokePool) Persistent(world, smokePool->gameObject()->transform()->Root()->gameObject());
    const RopePrefabs::RopeSettings ropeSettings = RopePrefabs::LoadRopeSettings(tuning);
    const RopePrefabs::HookSettings hookSettings = RopePrefabs::LoadHookSettings(tuning);
    const RopePrefabs::HookSprites hookSprites = RopePrefabs::LoadSprites(assets);
    game::RopePool* ropePool = RopePrefabs::CreatePools(world, ropeSettings, hookSprites.hook, loader);

    // The drivers of computer players, made for each race that has one.
    game::ComputerOpponents* opponents = OpponentsPrefab::Build(world, tuning);

    // One car per possible player; each marks itself persistent and waits switched off.
    platform::Prefab carRecipe = CarPrefab::Make(tuning, smokePool, assets);
    std::vector<Ref<game::Tracker>> cars;
    for (int i = 0; i < game::GameManager::MaxPlayerNumber; ++i) {
        GameObject* car = carRecipe.Instantiate(world, nullptr);
        if (!car) continue;
        car->name = "Car " + std::to_string(i);
        if (game::ThrowHook* hook = RopePrefabs::AddThrowHook(car, ropePool, hookSettings, hookSprites)) {
            // Each player's aim marker shows only in that player's view.
            if (Transform* marker = hook->crossHair.Get()) {
                std::vector<Transform*> parts;
                marker->CollectHierarchy(parts);
                for (Transform* t : parts) t->gameObject()->layer = game::CameraLayers::PlayerLayer(i);
            }
        }
        const game::CarEngine* carEngine = car->GetComponent<game::CarEngine>();
        const game::SoundPlayer* engineSound = carEngine ? carEngine->carEngineSoundPlayer.Get() : nullptr;
        const platform::AudioSource* carSound = engineSound ? engineSound->audioSource.Get() : nullptr;
        if (!carSound) {
            platform::Log::Error(
                "the car has no engine sound: its player's slider sounds cannot be placed on it");
            return false;
        }
        std::vector<Ref<game::SoundPlayer>> sliderSounds = AddSliderSounds(world, car, assets, carSound);
        car->AddComponent<game::SliderSoundPlayer>(
            [&](game::SliderSoundPlayer& s) { s.SliderSoundPlayers = sliderSounds; });
        GhostPrefab::AddRecorder(car, raceTracker, tuning);
        cars.emplace_back(car->GetComponent<game::Tracker>());
    }
    // Each player's ghost of the track's best run, seen only in that player's view.
    std::vector<Ref<game::GhostCar>> ghosts;
    for (int i = 0; i < game::GameManager::MaxPlayerNumber; ++i)
        ghosts.emplace_back(GhostPrefab::Build(world, i, raceTracker, ropeSettings.lineWidth, tuning));

    // The one player of menu sounds: clicks, and the menu sliders' grab, drag and release.
    game::UISoundPlayer* uiSoundPlayer = BuildUISoundPlayer(world, assets);

    // Screens: options page, HUD (with the players' controls) and the race menus.
    GameObject* screens = Persistent(world, world.CreateGameObject("Screens"));
    game::OptionMenu* options = MenusPrefab::BuildOptionMenu(world, screens->transform());
    GameObject* hudRoot = HudPrefab::Build(world, screens->transform(), Ref<game::GameFlow>(manager));
    game::HUD* hud = hudRoot ? hudRoot->GetComponent<game::HUD>() : nullptr;
    ControlClusterPrefab::SliderArea controls = ControlClusterPrefab::BuildSliderArea(
        world, hudRoot->transform(), ControlClusterPrefab::ReadSettings(tuning));
    game::IngameMenu* ingame =
        MenusPrefab::BuildIngameMenu(world, hudRoot, {Ref<game::GameFlow>(manager), highScores, options});
    MenusPrefab::MainMenuLinks menuLinks;
    menuLinks.gameManager = Ref<game::GameFlow>(manager);
    menuLinks.highScoreManager = highScores;
    menuLinks.optionMenu = options;
    menuLinks.palette = Palette::Game();
    game::MainMenu* mainMenu = MenusPrefab::BuildMainMenu(world, screens->transform(), menuLinks).mainMenu;
    MenusPrefab::BuildFocusFrame(world, screens->transform());
    MenusPrefab::AddClickSounds(mainMenu->gameObject(), uiSoundPlayer);
    MenusPrefab::AddClickSounds(options->gameObject(), uiSoundPlayer);
    for (const char* page : {"PausePanel", "WinScreen"})
        if (Transform* t = hudRoot->transform()->Find(page))
            MenusPrefab::AddClickSounds(t->gameObject(), uiSoundPlayer);

    auto* input = screens->AddComponent<game::UIInput>([&](game::UIInput& u) {
        for (const auto& cluster : controls.clusters) u.sliderDelegates.push_back(cluster.sliderDelegate);
    });
    if (hud) {
        hud->playUISliderSounds.clear();
        hud->sliderDelegateSounds.clear();
        for (const auto& cluster : controls.clusters) {
            hud->playUISliderSounds.push_back(cluster.playUISliderSound);
            hud->sliderDelegateSounds.push_back(cluster.sliderDelegateSound);
        }
        hud->keyBoardInput = controls.keyBoardInput;
    }

    // The track list.
    GameObject* postBuilderObject = world.CreateGameObject("PostBuilder");
    postBuilderObject->AddComponent<game::PostBuilder>([&](game::PostBuilder& p) {
        if (tracks)
            for (const auto& entry : tracks->entries)
                p.racetracks.push_back({entry.name, entry.cover.path, entry.file,
                                        entry.menuBackground ? entry.menuBackground->path : std::string()});
    });

    // The atmosphere: the options page's third source (the one that follows the "Atmo" volume);
    // each track scene puts its theme's loop on it while it is loaded.
    if (options && options->audioSources.size() > 2)
        Persistent(world, world.CreateGameObject("Ambience"))
            ->AddComponent<game::AmbiencePlayer>(
                [&](game::AmbiencePlayer& a) { a.audioSource = options->audioSources[2]; });

    // The manager's designer references, all in place before anything wakes.
    manager->raceTracker = raceTracker;
    manager->optionMenu = options;
    manager->saveManager = saves;
    manager->highScoreManager = highScores;
    manager->audioListenerRig = listener ? listener->GetComponent<game::AudioListenerRig>() : nullptr;
    manager->playerCenterRig = centre ? centre->GetComponent<game::CenterRig>() : nullptr;
    manager->sceneLoader = loader;
    manager->cameraRig = platform::Prefab("CameraRig", [lookAhead](World& w, Transform* parent) {
        return game::CameraRigPrefab::Build(w, parent, lookAhead);
    });
    if (rig0) manager->curCamerRigs = {rig0->GetComponent<game::FollowRig>()};
    manager->mainMenu = mainMenu;
    manager->inGameMenu = ingame;
    manager->hud = hud;
    manager->uiInput = input;
    manager->allPlayerTrackers = cars;
    manager->mainMenuSceneIndex = kMenuSceneIndex;
    manager->sliderScaller = controls.sliderScaller;
    // What each player's camera keeps the car out from under: that player's slider and flip button,
    // their rank, road and flip-side boxes, and the clock and pause button both views share.
    for (size_t k = 0; k < manager->playerScreenPieces.size(); ++k) {
        auto& pieces = manager->playerScreenPieces[k];
        const auto add = [&pieces](platform::GameObject* piece) {
            if (auto* rt = piece ? piece->GetComponent<platform::RectTransform>() : nullptr)
                pieces.emplace_back(rt);
        };
        if (k < controls.clusters.size()) {
            add(controls.clusters[k].sliderObject.Get());
            if (platform::Button* flip = controls.clusters[k].flipButton.Get()) add(flip->gameObject());
        }
        if (GameObject* display = HudPrefab::PlayerDisplay(hudRoot, static_cast<int>(k)))
            for (const char* name : {"Info", "RoadIndicator", "FlipPicture"})
                if (Transform* t = display->transform()->Find(name)) add(t->gameObject());
        for (const char* name : {"Clock", "PauseButton"})
            if (Transform* t = hudRoot->transform()->Find(name)) add(t->gameObject());
    }
    manager->computerOpponents = opponents;
    manager->ghostCars = ghosts;

    // The demo race of the title page, with its banner over the race screen.
    platform::Image* bannerPanel =
        HudPrefab::Panel(world, "AttractBanner", hudRoot->transform(),
                         {{0.5f, 0.5f}, {0, -150.0f}, {900.0f, 120.0f}}, {0.0f, 0.0f, 0.0f, 0.6f});
    HudPrefab::Label(world, "Caption", bannerPanel->transform(), {{0.5f, 0.5f}, {0, 0}, {900.0f, 120.0f}},
                     "Press any key", 64, platform::Alignment::MiddleCenter, platform::FontFace::Display);
    bannerPanel->gameObject()->SetActive(false);
    screens->AddComponent<game::AttractMode>([&](game::AttractMode& a) {
        a.gameManager = manager;
        a.mainMenu = mainMenu;
        a.inGameMenu = ingame;
        a.banner = bannerPanel->gameObject();
        a.playerColors = menuLinks.palette;
        tuning.Read("solo.attractIdleTime", a.idleTime, Bounds::Between(1.0, 3600.0));
        tuning.Read("solo.attractLaps", a.laps, Bounds::Between(1, game::GameManager::MaxLapCount));
        tuning.Read("solo.attractTrack", a.track, Bounds::Between(0, 1000));
        tuning.Read("solo.attractEndPause", a.endPause, Bounds::Between(0.0, 600.0));
    });

    // The race screen shows only while a track is loaded. Everything on it woke at boot, so the
    // race build (whose handler runs first) can wire it while it is still switched off.
    screens->AddComponent<game::RaceScreen>([&](game::RaceScreen& r) {
        r.screen = hudRoot;
        r.sceneLoader = loader;
        r.mainMenuSceneIndex = kMenuSceneIndex;
    });

    GameObject* start = world.CreateGameObject("Start");
    start->AddComponent<game::LoadLevel>([](game::LoadLevel& l) { l.loadLevel = kMenuSceneIndex; });
    return true;
}

} // namespace scenes
