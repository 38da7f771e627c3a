/*
 * Runs the game around the races: it holds the player list, switches between play and standstill,
 * loads scenes, and builds and dismantles a race. Awake wires the permanent parts; after that,
 * SceneLoader's OnSceneLoad calls SceneLoaded, which runs BuildRace and then starts play. Player
 * count, players, laps and map name must be set before the scene loads, because BuildRace reads
 * them. On a restart or a return to the menus, Unlink and then ResetCameras take the race apart
 * before the next scene is requested. OnChangedToIngame tells cars, rigs, input and option menu
 * whether play is running.
 */
#include "game/flow/GameManager.h"

#include <algorithm>

#include "game/audio/PlayUISliderSound.h"
#include "game/audio/SliderDelegateSound.h"
#include "game/audio/SliderSoundPlayer.h"
#include "game/camera/AudioListenerRig.h"
#include "game/camera/CameraLayerPicker.h"
#include "game/camera/CameraLookAhead.h"
#include "game/camera/CenterRig.h"
#include "game/camera/FollowRig.h"
#include "game/camera/SplitCamera.h"
#include "game/flow/PostBuilder.h"
#include "game/flow/SceneLoader.h"
#include "game/hook/ThrowHook.h"
#include "game/input/ComputerOpponents.h"
#include "game/input/KeyBoardInput.h"
#include "game/input/SliderScaller.h"
#include "game/input/UIInput.h"
#include "game/persistence/GhostStore.h"
#include "game/persistence/HighScoreManager.h"
#include "game/persistence/SaveManager.h"
#include "game/race/GhostRecorder.h"
#include "game/race/LevelSetup.h"
#include "game/race/RaceTracker.h"
#include "game/race/TimeFormatter.h"
#include "game/race/Tracker.h"
#include "game/ui/HUD.h"
#include "game/ui/IngameMenu.h"
#include "game/ui/MainMenu.h"
#include "game/ui/OptionMenu.h"
#include "game/ui/PlayerHUD.h"
#include "game/ui/UIColor.h"
#include "game/vehicle/CarColor.h"
#include "game/vehicle/CarEngine.h"
#include "game/vehicle/FrictionDetection.h"
#include "game/vehicle/GhostCar.h"
#include "game/vehicle/RespawnTimer.h"
#include "platform/app/Application.h"
#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Wiring.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

namespace game {

using platform::GameObject;
using platform::Ref;
using platform::Transform;
using platform::Wiring;

namespace {
// A component the car recipe must give every car.
template <typename T> T* On(Tracker* car, const char* component) {
    // A missing component is reported under the car's name and comes back as null, so callers must
    // test the result before using it.
    T* found = car->gameObject()->GetComponent<T>();
    return Wiring::Require(found, car->gameObject()->name, component) ? found : nullptr;
}
// Entry i of a per-player list of the HUD, which must have one per possible player.
template <typename T> T* Entry(const std::vector<Ref<T>>& list, size_t i, const char* field) {
    // The index is compared with the size first, so a list that is too short is reported like an
    // unset entry and gives null instead of a read past the end.
    T* found = i < list.size() ? list[i].Get() : nullptr;
    return Wiring::Require(found, "HUD", field) ? found : nullptr;
}
} // namespace

// InvokeChangedToInGame(false) comes after the listeners are added, so those added here start out
// stopped, with the time scale at 0. With incomplete wiring the method returns before SceneLoaded
// is subscribed, and Unlink and ResetCameras do nothing while wired is false. That is what lets
// BuildRace use the checked references without testing them again.
void GameManager::Awake() {
    Instance = this;
    GameFlow::Instance = this;
    textBuffer.reserve(64);
    // A manager without its designer references says which and builds no race (the dev build stops).
    wired = CheckWiring();
    if (!wired) return;

    OnChangedToIngame.Add(curCamerRigs[0].Get(), &FollowRig::SetInRaceTrack);
    if (auto* follow = audioListenerRig->GetComponent<FollowRig>()) {
        OnChangedToIngame.Add(follow, &FollowRig::SetInRaceTrack);
        follow->SetTargetPlayer(playerCenterRig->transform());
    }
    OnChangedToIngame.Add(playerCenterRig.Get(), &CenterRig::SetInRaceTrack);
    // Only a split-screen race uses the centre rig, so it sleeps until BuildRace switches it on.
    playerCenterRig->gameObject()->SetActive(false);
    OnChangedToIngame.Add(uiInput.Get(), &UIInput::SetIsRaceOnGoing);
    raceTracker->SetupRaceFinishedGameManager(this);
    sceneLoader->OnSceneLoad.Add(this, &GameManager::SceneLoaded);
    optionMenu->Setup(this, saveManager.Get());
    raceTracker->playerFinished.Add(this, &GameManager::InvokePlayerFinished);
    OnChangedToIngame.Add(raceTracker.Get(), &RaceTracker::SetIsRaceOnGoing);
    OnChangedToIngame.Add(optionMenu.Get(), &OptionMenu::SetSnapShotToInGame);
    InvokeChangedToInGame(false);
    SetRaceTracks();
}

// Goes through the whole table instead of stopping at the first gap, so one start names each unset
// field. The helper first(list, n) looks only at entry n - 1, after checking the size:
// first(curCamerRigs, 1) tests curCamerRigs[0] and is false for an empty list. That is why the car
// list has two rows, one for its first place and one for its last.
bool GameManager::CheckWiring() const {
    const auto first = [](const auto& list, size_t n) { return list.size() >= n && list[n - 1]; };
    const std::pair<bool, const char*> fields[] = {
        {!!raceTracker, "raceTracker"},
        {!!optionMenu, "optionMenu"},
        {!!saveManager, "saveManager"},
        {!!highScoreManager, "highScoreManager"},
        {!!audioListenerRig, "audioListenerRig"},
        {!!playerCenterRig, "playerCenterRig"},
        {!!sceneLoader, "sceneLoader"},
        {!!mainMenu, "mainMenu"},
        {!!inGameMenu, "inGameMenu"},
        {!!hud, "hud"},
        {!!uiInput, "uiInput"},
        {!!sliderScaller, "sliderScaller"},
        {first(curCamerRigs, 1), "curCamerRigs[0]"},
        {first(allPlayerTrackers, 1), "allPlayerTrackers[0]"},
        {first(allPlayerTrackers, MaxPlayerNumber), "allPlayerTrackers[1]"}};
    bool all = true;
    for (const auto& [set, field] : fields) {
        if (!set) Wiring::Missing("GameManager", field);
        all = all && set;
    }
    return all;
}

// The references are tested because the menu or the score table may already be gone by now. Scores
// are saved before the flush, so that anything they put into the preferences goes out with it.
void GameManager::OnDestroy() {
    if (OptionMenu* options = optionMenu.Get())
        OnChangedToIngame.Remove(options, &OptionMenu::SetSnapShotToInGame);
    if (HighScoreManager* scores = highScoreManager.Get()) scores->SaveScore();
    FlushStore();
    if (Instance.Get() == this || !Instance) Instance = nullptr;
}

void GameManager::OnApplicationQuit() {
    if (OptionMenu* options = optionMenu.Get()) options->SaveSettingsContainer();
    if (HighScoreManager* scores = highScoreManager.Get()) scores->SaveScore();
    FlushStore();
}

void GameManager::FlushStore() {
    platform::PlayerPrefs::Save();
}

// The count is kept here and in the race tracker. Change it through this method, as writing
// playerNumber alone would leave the two apart.
void GameManager::SetPlayerNumber(int count) {
    playerNumber = count;
    if (RaceTracker* tracker = raceTracker.Get()) tracker->SetPlayerNumber(count);
}

// Rebuilds the players from four parallel lists, where index k describes player k, and stops at
// the shortest. With playerNumber 2 but only one name, just player 0 is made, and BuildRace later
// fills the gap with a default player. Set the player number first, since the loop runs to the
// stored count.
void GameManager::SetPlayerColors(const std::vector<platform::Color>& colors,
                                  const std::vector<std::string>& names, const std::vector<int>& corners,
                                  const std::vector<int>& colorIds) {
    players.clear();
    for (int i = 0; i < playerNumber; ++i) {
        const size_t k = static_cast<size_t>(i);
        if (k >= colors.size() || k >= names.size() || k >= corners.size() || k >= colorIds.size()) break;
        players.emplace_back(colors[k], names[k], corners[k], colorIds[k]);
    }
}

// Old computers are removed first, so repeated calls do not pile them up. People beyond
// playerNumber are then cut from the end, and the new computers go behind those who remain. With
// two people listed, playerNumber 1 and one computer given, the result is person 0, computer 1 and
// a player number of 2. Entries that are not computers are ignored, and computers beyond
// MaxPlayerNumber are dropped.
void GameManager::SetOpponents(const std::vector<PlayerContainer>& opponents) {
    std::erase_if(players, [](const PlayerContainer& p) { return p.IsComputer(); });
    const size_t people = static_cast<size_t>(std::clamp(playerNumber, 0, MaxPlayerNumber));
    if (players.size() > people)
        players.erase(players.begin() + static_cast<std::ptrdiff_t>(people), players.end());
    for (const PlayerContainer& opponent : opponents) {
        if (static_cast<int>(players.size()) >= MaxPlayerNumber) break;
        if (!opponent.IsComputer()) continue;
        players.push_back(opponent);
        players.back().ghost = false;
    }
    SetPlayerNumber(static_cast<int>(players.size()));
}

// An id without an entry counts as a person, and so it does in PeopleCount: playerNumber 2 with an
// empty list means two people.
bool GameManager::IsComputerPlayer(int playerId) const {
    return playerId >= 0 && playerId < static_cast<int>(players.size()) &&
           players[static_cast<size_t>(playerId)].IsComputer();
}

int GameManager::PeopleCount() const {
    int people = 0;
    for (int i = 0; i < playerNumber; ++i)
        if (!IsComputerPlayer(i)) ++people;
    return people;
}

// Views go to people; only when computers race alone do they get views themselves. One person
// against one computer gives 1, two computers give 2, and no players at all still gives 1.
int GameManager::ViewCount() const {
    const int people = PeopleCount();
    return std::max(people > 0 ? people : playerNumber, 1);
}

// Switching the ghost on for a computer stores false, and an id without an entry is ignored.
void GameManager::SetPlayerGhost(int playerId, bool on) {
    if (playerId < 0 || playerId >= static_cast<int>(players.size())) return;
    PlayerContainer& player = players[static_cast<size_t>(playerId)];
    player.ghost = on && !player.IsComputer();
}

// The name is also the key under which ghosts are offered and loaded, so it must be set before the
// race is built.
void GameManager::SetCurrentMapName(const std::string& name) {
    currentMapName = name;
    if (HighScoreManager* scores = highScoreManager.Get()) {
        scores->SetMapName(name);
        scores->LoadHighScore(name);
    }
}

// Clamped before it is stored and passed on, so the cars' lap arrays, sized from lapCount, agree
// with the tracker: 0 becomes 1, and anything above MaxLapCount becomes MaxLapCount.
void GameManager::SetLapCount(int laps) {
    laps = std::clamp(laps, 1, MaxLapCount);
    lapCount = laps;
    if (RaceTracker* tracker = raceTracker.Get()) tracker->SetLapCount(laps);
}

// Takes effect once: the builder's object is destroyed after handing over its tracks, and later
// calls return at the first test. If no builder is found, raceTracks stays unset and a later call
// can try again.
void GameManager::SetRaceTracks() {
    if (raceTracks) return;
    auto* builder = world()->FindObjectOfType<PostBuilder>(true);
    if (!builder) return;
    raceTracks = builder->Racetracks();
    world()->Destroy(builder->gameObject());
}

const std::vector<RaceTrack>& GameManager::GetRaceTracks() const {
    // Static because the method returns a reference, which must stay valid after the call.
    static const std::vector<RaceTrack> none;
    return raceTracks ? *raceTracks : none;
}

void GameManager::LoadScene(int trackIndex) {
    if (MainMenu* menu = mainMenu.Get()) menu->GoToMenu(-1);
    // The tracks follow the menu scene in the build order, so with the menu at index 0, track 2 is
    // scene 3. The index is kept because DoLoadScene(-1) loads it again and SceneLoaded compares
    // the loaded scene with it.
    raceSceneIndex = trackIndex + mainMenuSceneIndex + 1;
    raceSceneFailed = false;
    if (SceneLoader* loader = sceneLoader.Get()) loader->LoadScene(raceSceneIndex);
}

void GameManager::DoLoadScene(int code) {
    SceneLoader* loader = sceneLoader.Get();
    if (code == -2) {
        if (MainMenu* menu = mainMenu.Get()) menu->GoToMenu(0);
        // The race is taken apart before the menu scene is requested, while its cars and rigs are
        // still there to be unlinked.
        Unlink();
        ResetCameras();
        FlushStore();
        if (loader) loader->LoadScene(mainMenuSceneIndex);
        return;
    }
    if (loader) loader->LoadScene(code == -1 ? raceSceneIndex : code);
}

// Loads the scene SceneLoaded last reported, whereas code -1 of DoLoadScene loads the one last
// chosen through LoadScene.
void GameManager::ReloadScene() {
    Unlink();
    ResetCameras();
    if (SceneLoader* loader = sceneLoader.Get()) loader->LoadScene(currentSceneIndex);
}

// The flag and the time scale are set before the event goes out, so a listener already finds the
// new state. At scale 0 game time stands still, so the cost of the garbage collection falls where
// nothing is moving.
void GameManager::InvokeChangedToInGame(bool inGame) {
    isInGame = inGame;
    if (!inGame) {
        platform::Time::SetTimeScale(0.0f);
        platform::Application::CollectGarbage();
    } else {
        platform::Time::SetTimeScale(1.0f);
    }
    OnChangedToIngame.Invoke(inGame);
}

void GameManager::FinishedRace() {
    InvokeChangedToInGame(false);
}

// Saves first and reports second, so a finish reaches the table even when nobody listens to
// OnPlayerFinished. An id without an entry is accepted: the score goes under "White", while the
// finish line has an empty name and the colour white.
void GameManager::InvokePlayerFinished(int finishPosition, int playerId, float raceTime) {
    const PlayerContainer* player = playerId >= 0 && playerId < static_cast<int>(players.size())
                                        ? &players[static_cast<size_t>(playerId)]
                                        : nullptr;
    // The table keeps people's times: a computer's finish is ranked in the race only.
    const bool computer = player && player->IsComputer();
    HighScoreManager* scores = computer ? nullptr : highScoreManager.Get();
    if (scores) {
        scores->SetPlayerName(player ? player->playerName : std::string("White"));
        const int rank = scores->ReturnRank(raceTime);
        scores->SaveScore();
        // The best run of the track (the table's first place) is kept as its ghost.
        Tracker* car = playerId >= 0 && playerId < static_cast<int>(curPlayerTrackers.size())
                           ? curPlayerTrackers[static_cast<size_t>(playerId)].Get()
                           : nullptr;
        // Finish stands first in the test and so runs whatever the rank. The run is offered only
        // if Finish returns true and the rank is 0.
        if (GhostRecorder* recorder = car ? car->GetComponent<GhostRecorder>() : nullptr)
            if (recorder->Finish(raceTime) && rank == 0) GhostStore::Offer(currentMapName, recorder->Run());
        FlushStore();
    }
    if (OnPlayerFinished.Empty()) return;
    // Position 0 for a player named Red gives "1 - Red - " and the time; a computer named Blue in
    // position 1 gives "2 - Blue (computer) - " and the time. The buffer is reused for the next
    // finish, so a listener that keeps the text must copy it.
    textBuffer.clear();
    textBuffer += std::to_string(finishPosition + 1);
    textBuffer += " - ";
    textBuffer += player ? player->playerName : std::string();
    if (computer) textBuffer += " (computer)";
    textBuffer += " - ";
    std::string time;
    TimeFormatter::FormatTime(raceTime, time);
    textBuffer += time;
    OnPlayerFinished.Invoke(finishPosition, textBuffer,
                            player ? player->playerColor : platform::Color::White());
}

void GameManager::SetupRaceTrackerHUD() {
    if (RaceTracker* tracker = raceTracker.Get())
        if (HUD* h = hud.Get()) tracker->SetupTimeChanged(h);
}

void GameManager::SetIngameMenu() {
    if (RaceTracker* tracker = raceTracker.Get())
        if (IngameMenu* menu = inGameMenu.Get()) tracker->SetupRaceFinishedInGameMenu(menu);
}

// Opening and closing end in the same call to the option menu, which is not told the direction.
// Only closing first brings back page 0 of the menu that belongs to the current scene.
void GameManager::SetOptionMenuGameObject(bool open) {
    if (!open) {
        if (currentSceneIndex == mainMenuSceneIndex) {
            if (MainMenu* menu = mainMenu.Get()) menu->GoToMenu(0);
        } else if (IngameMenu* menu = inGameMenu.Get()) {
            menu->GoToMenu(0);
        }
    }
    if (OptionMenu* options = optionMenu.Get()) options->DoSetOptionMenuGameObject();
}

void GameManager::CloseApp() {
    platform::Application::Quit();
}

// The index is stored before any return, since ReloadScene and SetOptionMenuGameObject depend on
// it. A scene without a LevelSetup stops play, while one whose LevelSetup is no race track leaves
// the play state as it is. Play starts after BuildRace, so that the cars connected there hear the
// change.
void GameManager::SceneLoaded(int sceneIndex) {
    currentSceneIndex = sceneIndex;
    if (sceneIndex == mainMenuSceneIndex) return;
    platform::Engine* engine = platform::Engine::Current();
    if (sceneIndex == raceSceneIndex && engine && !engine->Scenes().ActiveSceneBuilt()) {
        // The scene manager has said why; an empty track is no race.
        platform::Log::Error("the track could not be built; back to the menus");
        // Stays set through the return to the menus; the next LoadScene clears it.
        raceSceneFailed = true;
        InvokeChangedToInGame(false);
        DoLoadScene(-2);
        return;
    }
    levelSetup = world()->FindObjectOfType<LevelSetup>();
    if (!levelSetup) {
        InvokeChangedToInGame(false);
        return;
    }
    if (!levelSetup->IsRaceTrack()) return;
    levelSetup->SetUpCheckPointIds();
    BuildRace();
    InvokeChangedToInGame(true);
}

// Works from playerNumber and the player list, so both must be final by now. One person against a
// computer gives two rigs but one view, and isSplitScreen is false; two people give two rigs and
// two views.
void GameManager::SetCameraViews() {
    // Rig 0 is permanent; entries behind it would belong to an earlier race.
    curCamerRigs.resize(1);
    raceViewCount = std::min(ViewCount(), std::max(playerNumber, 1));
    isSplitScreen = raceViewCount != 1;
    // Every car gets a rig: a computer driver reads the road through its car's camera. A car
    // without a view of its own (a computer racing one person) has a camera that draws nothing,
    // looking at what a screen of its own would show.
    for (int i = 1; i < playerNumber; ++i) {
        GameObject* copy = cameraRig.Instantiate(*world(), nullptr);
        FollowRig* rig = copy ? copy->GetComponent<FollowRig>() : nullptr;
        if (!rig) continue;
        copy->transform()->SetPositionAndRotation(transform()->Position(), transform()->Rotation());
        curCamerRigs.emplace_back(rig);
        // Kept apart from the car links, because the copied rigs are released in ResetCameras and
        // not in Unlink.
        rigLinks += OnChangedToIngame.Connect(rig, &FollowRig::SetInRaceTrack);
    }
    for (size_t i = 0; i < curCamerRigs.size(); ++i) {
        FollowRig* rig = curCamerRigs[i].Get();
        if (!rig) continue;
        GameObject* go = rig->gameObject();
        const bool view = static_cast<int>(i) < raceViewCount;
        if (auto* split = go->GetComponent<SplitCamera>()) {
            split->SetCameraRect(view ? SplitCamera::ViewRect(static_cast<int>(i), raceViewCount)
                                      : SplitCamera::ViewRect(0, 1));
            if (platform::Camera* camera = split->thisCamera.Get()) camera->SetEnabled(view);
        }
        if (auto* picker = go->GetComponent<CameraLayerPicker>()) picker->SetCameraRenderLayers(i == 0);
    }
    sliderScaller->SetSplitScreen(isSplitScreen);
    HangSharedRigsUnder(transform());
}

// Puts both shared rigs into their resting state: at the parent's position, the centre rig
// inactive and the listener not following. The parent is the manager while a race is being set up,
// and rig 0 after ResetCameras.
void GameManager::HangSharedRigsUnder(Transform* parent) {
    for (Transform* rig : {audioListenerRig->transform(), playerCenterRig->transform()}) {
        rig->SetParent(parent);
        rig->SetPosition(parent->Position());
    }
    playerCenterRig->gameObject()->SetActive(false);
    if (auto* follow = audioListenerRig->GetComponent<FollowRig>()) follow->SetEnabled(false);
}

// Each stage needs the one before: the number of cars, their player entries, the cameras, the cars
// with their connections, then the parts that want complete lists, and StartRace last. levelSetup
// must be set, which SceneLoaded has checked.
void GameManager::BuildRace() {
    LevelSetup* level = levelSetup.Get();
    const auto& starts = level->GetStartingPosition();
    // As many cars as the level has starting positions and the game has cars, the first players.
    const int places = std::min(static_cast<int>(starts.size()), MaxPlayerNumber);
    // Lowered before the cameras are made, as SetCameraViews provides one rig per player. Two
    // players on a level with one starting position become one car, and the tracker learns the new
    // count too.
    if (places < playerNumber) SetPlayerNumber(places);
    if (static_cast<int>(players.size()) < playerNumber) {
        // A race started without the player selection (command line, tests): name the players after
        // the first colours of the default palette.
        static const platform::Color defaults[] = {{0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.45f, 0.95f, 1}};
        static const char* names[] = {"Red", "Blue"};
        // Starts behind the existing entries, so chosen players stay. With one entry and two
        // players only "Blue" is added, with corner and colour id 1.
        for (int i = static_cast<int>(players.size()); i < playerNumber; ++i)
            players.emplace_back(defaults[i % 2], names[i % 2], i, i);
    }
    SetCameraViews();
    RaceTracker* tracker = raceTracker.Get();
    tracker->ResetTime();

    // Unlink leaves these lists filled, so each build must empty them, or the cars of the last
    // race would be listed twice.
    curPlayerTrackers.clear();
    throwers.clear();
    detectors.clear();
    carTransforms.clear();
    UIInput* input = uiInput.Get();
    const float sliderMax = input->GetSliderMaxValue();
    HUD* h = hud.Get();

    for (int i = 0; i < playerNumber; ++i) {
        const size_t k = static_cast<size_t>(i);
        // A car without a view (a computer racing a person) has no display either.
        PlayerHUD* display = i < raceViewCount ? Entry(h->playerHUDS, k, "playerHUDS") : nullptr;
        if (display && display->thisPlayerHUDGameObject) display->thisPlayerHUDGameObject->SetActive(true);
        Transform* start = starts[k].Get();
        Wiring::Require(start, "LevelSetup", "startingPositions[" + std::to_string(k) + "]");
        // Without a start the car is still built, at the default position and rotation, and its
        // rig stays where SetCameraViews left it.
        const platform::Vector3 startPos = start ? start->Position() : platform::Vector3{};
        const platform::Quaternion startRot = start ? start->Rotation() : platform::Quaternion{};
        FollowRig* rig = k < curCamerRigs.size() ? curCamerRigs[k].Get() : nullptr;
        if (rig && start) {
            // Free to follow its car; rig 0 still survives scene loads (the copies are the track's).
            rig->transform()->SetPosition(startPos);
            rig->transform()->SetParent(nullptr);
        }
        Tracker* car = k < allPlayerTrackers.size() ? allPlayerTrackers[k].Get() : nullptr;
        if (!Wiring::Require(car, "GameManager", "allPlayerTrackers[" + std::to_string(k) + "]")) continue;
        curPlayerTrackers.emplace_back(car);
        car->gameObject()->SetActive(true);
        car->SetTransform(startPos, startRot);
        carTransforms.emplace_back(car->transform());
        car->SetupOnChangedLap(display, level);
        if (display) display->SetCar(car);
        car->SetPlayerId(i);
        car->SetLapTimeArray(lapCount);
        if (rig) {
            rig->SetTargetPlayer(car->transform());
            if (auto* look = rig->gameObject()->GetComponentInChildren<CameraLookAhead>())
                look->keepClearOf = playerScreenPieces[k];
        }

        auto* respawn = On<RespawnTimer>(car, "RespawnTimer");
        auto* thrower = On<ThrowHook>(car, "ThrowHook");
        auto* engine = On<CarEngine>(car, "CarEngine");
        auto* detector = On<FrictionDetection>(car, "FrictionDetection");
        const PlayerContainer& player = players[k];
        // Chosen by the car's place in curPlayerTrackers, which is the index Unlink uses to clear
        // the list.
        platform::ConnectionList& links = carLinks[curPlayerTrackers.size() - 1];
        links += OnChangedToIngame.Connect(respawn, &RespawnTimer::SetIsRaceGoingOn);
        if (thrower) {
            thrower->SetPlayerColor(player.playerColor);
            thrower->SetPlayerID(i);
            thrower->SetCooldownPercent(sliderMax);
            thrower->SetupOnSetSliderValue(input);
            throwers.emplace_back(thrower);
            links += OnChangedToIngame.Connect(thrower, &ThrowHook::SetIsRaceGoingOn);
        }
        if (auto* carColor = On<CarColor>(car, "CarColor")) {
            carColor->SetColor(player.playerColor);
            carColor->DOColor();
        }
        if (engine) {
            links += OnChangedToIngame.Connect(engine, &CarEngine::SetIsRaceGoingOn);
            if (respawn) respawn->SetupRespawnCar(engine);
        }
        if (detector) {
            if (thrower) detector->SetupOnChangedCarSide(thrower);
            if (display) detector->SetupOnRoadPlayerHUD(display);
            if (engine) detector->SetupOnChangedFriction(engine);
            links += OnChangedToIngame.Connect(detector, &FrictionDetection::SetIsRaceGoingOn);
            detectors.emplace_back(detector);
        }
        // Connections made by Setup calls such as this one are not held in links, so clearing the
        // links does not end them. Each needs its counterpart in Unlink, called with the same
        // partners.
        if (engine) engine->SetupOnDeath(respawn, thrower, car, detector);
        if (UIColor* color = Entry(h->UIColor, k, "UIColor")) {
            color->SetColor(player.playerColor);
            color->DOColor();
        }
        // Connected within the build, so that the engine is already listening when StartRace is
        // called.
        links += tracker->raceStarted.Connect(engine, &CarEngine::RespawnCar);
        if (PlayUISliderSound* sound = Entry(h->playUISliderSounds, k, "playUISliderSounds"))
            sound->sliderSoundPlayer = On<SliderSoundPlayer>(car, "SliderSoundPlayer");
        SliderDelegateSound* sound = Entry(h->sliderDelegateSounds, k, "sliderDelegateSounds");
        if (thrower && sound) {
            links += thrower->OnReload.Connect(sound, &SliderDelegateSound::SetSystemSet);
            links += thrower->OnAbortNinjaRope.Connect(sound, &SliderDelegateSound::OnAbortSound);
        }
        // A person's run is recorded for the ghost of the track; a computer's is not.
        if (auto* recorder = car->GetComponent<GhostRecorder>()) {
            if (player.IsComputer())
                recorder->Stop();
            else
                recorder->Begin(player.playerName);
        }
        GhostCar* ghost = k < ghostCars.size() ? ghostCars[k].Get() : nullptr;
        // The load stands last in the test, so the store is read only for a person who wants the
        // ghost and whose car has a detector, since Show needs its car sides. The cars share
        // ghostScratch one after another.
        if (ghost && !player.IsComputer() && player.ghost && detector &&
            GhostStore::Load(currentMapName, ghostScratch) == GhostStore::LoadResult::Loaded)
            ghost->Show(ghostScratch, detector->availableCarSides, player.playerColor);
        if (player.IsComputer()) {
            ComputerOpponents* drivers = computerOpponents.Get();
            // A level that gets no driver is logged but does not stop the build; the car stays in
            // the race.
            if (!drivers || !drivers->Drive(i, player.computerLevel))
                platform::Log::Error("player " + std::to_string(i) + " (" + player.playerName +
                                     ") has no computer driver of level '" + player.computerLevel + "'");
        }
    }
    // Waits for the end of the loop because the lists must be complete. They hold only cars that
    // have the component, so they can be shorter than curPlayerTrackers.
    input->Setup(throwers, detectors);
    tracker->SetTracker(curPlayerTrackers);

    // The listener and the centre rig: free of the manager, still surviving scene loads.
    Transform* cameraStart = level->GetCameraStartingPosition();
    Wiring::Require(cameraStart, "LevelSetup", "cameraStartingPosition");
    CenterRig* centre = playerCenterRig.Get();
    AudioListenerRig* listener = audioListenerRig.Get();
    if (cameraStart) centre->transform()->SetPosition(cameraStart->Position());
    auto* follow = listener->GetComponent<FollowRig>();
    // With a split screen the listener belongs to no single view, so it follows the centre rig,
    // which is given the transforms of all cars. With one view it hangs on rig 0 at local zero and
    // moves with that rig, so its own following must be off.
    if (isSplitScreen) {
        centre->gameObject()->SetActive(true);
        centre->SetTransforms(carTransforms);
        for (Transform* rig : {listener->transform(), centre->transform()}) {
            rig->SetParent(nullptr);
            if (cameraStart) rig->SetPosition(cameraStart->Position());
        }
        if (follow) {
            follow->SetTargetPlayer(centre->transform());
            follow->SetEnabled(true);
        }
    } else {
        listener->transform()->SetParent(curCamerRigs[0]->transform(), false);
        listener->transform()->SetLocalPosition({0, 0, 0});
        if (follow) follow->SetEnabled(false);
    }
    h->SetMiddleGroundImage(isSplitScreen);
    for (auto& car : curPlayerTrackers)
        if (Tracker* t = car.Get()) t->SetupOnChangedLapTime(tracker);
    if (KeyBoardInput* keys = h->keyBoardInput.Get()) keys->SetPlayerNumber(playerNumber);
    inGameMenu->DoStart();
    tracker->StartRace();
}

// Per car: progress, hook, one death and respawn while the life events are still wired (so every part
// is left as after a respawn), road detector, respawn timer, life events, lap times. The build's own
// connections for the car go with the hook: only its slider sounds could hear the rest, and must not.
void GameManager::Unlink() {
    // Without players or complete wiring there is no race to take apart.
    if (playerNumber < 1 || !wired) return;
    HUD* h = hud.Get();
    for (size_t k = 0; k < curPlayerTrackers.size(); ++k) {
        Tracker* car = curPlayerTrackers[k].Get();
        if (!car) continue;
        // A car without a view was built without a display, so the unlink calls below must get the
        // same null.
        PlayerHUD* display =
            static_cast<int>(k) < raceViewCount ? Entry(h->playerHUDS, k, "playerHUDS") : nullptr;
        auto* respawn = On<RespawnTimer>(car, "RespawnTimer");
        auto* thrower = On<ThrowHook>(car, "ThrowHook");
        auto* engine = On<CarEngine>(car, "CarEngine");
        auto* detector = On<FrictionDetection>(car, "FrictionDetection");
        car->UnlinkOnChangedLap(display, levelSetup.Get());
        if (display) display->SetCar(nullptr);
        if (thrower) {
            thrower->DoOnDeath();
            thrower->UnlinkOnSetSliderValue(uiInput.Get());
        }
        carLinks[k].Clear();
        if (engine) {
            engine->ResetCar();
            engine->RespawnCar();
        }
        if (detector) {
            detector->DoReset();
            detector->UnlinkOnChangedCarSide(thrower);
            detector->UnlinkOnRoadPlayerHUD(display);
            detector->UnlinkOnChangedFriction(engine);
        }
        if (respawn) {
            respawn->FadeExplosion();
            respawn->Respawn();
            respawn->UnlinkRespawnCar(engine);
        }
        if (engine) engine->UnlinkOnDeath(respawn, thrower, car, detector);
        car->UnlinkOnChangedLapTime(raceTracker.Get());
        if (display && display->thisPlayerHUDGameObject) display->thisPlayerHUDGameObject->SetActive(false);
        if (auto* recorder = car->GetComponent<GhostRecorder>()) recorder->Stop();
        if (k < ghostCars.size())
            if (GhostCar* ghost = ghostCars[k].Get()) ghost->Hide();
        car->gameObject()->SetActive(false);
    }
    if (ComputerOpponents* drivers = computerOpponents.Get()) drivers->ReleaseAll();
}

// Counts the connections held in the rig and car lists. Those made in Awake and by the Setup calls
// are not included. ResetCameras empties the first part and Unlink the second.
size_t GameManager::RaceLinkCount() const {
    size_t n = rigLinks.Size();
    for (const platform::ConnectionList& links : carLinks) n += links.Size();
    return n;
}

// Returns rig 0 from its car to the manager and gives it the whole screen again, undoing what
// SetCameraViews and BuildRace did to it.
void GameManager::ResetCameras() {
    if (!wired) return;
    FollowRig* rig0 = curCamerRigs[0].Get();
    rig0->transform()->SetPosition(transform()->Position());
    rig0->transform()->SetParent(transform());
    if (auto* split = rig0->GetComponent<SplitCamera>()) split->SetCameraRect(SplitCamera::ViewRect(0, 1));
    // The rigs of the other cars were copies for this race.
    rigLinks.Clear();
    // Starts at 1 because rig 0 serves the next race as well. The links are cleared before this
    // loop, so the event keeps no connection to a destroyed rig.
    for (size_t i = 1; i < curCamerRigs.size(); ++i) {
        FollowRig* rig = curCamerRigs[i].Get();
        if (!rig) continue;
        world()->DestroyImmediate(rig->gameObject());
    }
    curCamerRigs.resize(1);
    // Done once rig 0 is back at the manager, because the shared rigs take over its position here.
    HangSharedRigsUnder(rig0->transform());
}

} // namespace game
