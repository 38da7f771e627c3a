// GameManager: the one game manager. Owns the players, the track list, the chosen track and lap
// count; builds a race when a track scene has loaded (cars on the grid, camera views, the event
// wiring of every car, the HUD, the input router and the race tracker), tears it down again, and
// switches play on and off through OnChangedToIngame, freezing the game clock while play is off.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/flow/GameFlow.h"
#include "game/flow/PlayerContainer.h"
#include "game/flow/RaceTrack.h"
#include "game/persistence/GhostRun.h"
#include "platform/core/ConnectionList.h"
#include "platform/core/Ref.h"
#include "platform/scene/Prefab.h"

namespace platform {
class RectTransform;
}

namespace game {

class RaceTracker;
class OptionMenu;
class SaveManager;
class HighScoreManager;
class AudioListenerRig;
class CenterRig;
class SceneLoader;
class FollowRig;
class MainMenu;
class IngameMenu;
class HUD;
class UIInput;
class Tracker;
class SliderScaller;
class LevelSetup;
class ThrowHook;
class FrictionDetection;
class ComputerOpponents;
class GhostCar;

class GameManager : public GameFlow {
public:
    static inline platform::Ref<GameManager> Instance;
    static constexpr int MaxPlayerNumber = 2;
    // Laps of one race: each car keeps a lap time per lap, so the count sizes memory.
    static constexpr int MaxLapCount = 99;

    // Designer values.
    platform::Ref<RaceTracker> raceTracker;
    platform::Ref<OptionMenu> optionMenu;
    platform::Ref<SaveManager> saveManager;
    platform::Ref<HighScoreManager> highScoreManager;
    platform::Ref<AudioListenerRig> audioListenerRig;
    platform::Ref<CenterRig> playerCenterRig;
    platform::Ref<SceneLoader> sceneLoader;
    // The template copied for the views of the second and later players.
    platform::Prefab cameraRig;
    std::vector<platform::Ref<FollowRig>> curCamerRigs; // entry 0: the first player's rig, never destroyed
    platform::Ref<MainMenu> mainMenu;
    platform::Ref<IngameMenu> inGameMenu;
    platform::Ref<HUD> hud;
    platform::Ref<UIInput> uiInput;
    std::vector<platform::Ref<Tracker>> allPlayerTrackers;
    std::vector<platform::Ref<Tracker>> curPlayerTrackers;
    int mainMenuSceneIndex = 1;
    platform::Ref<SliderScaller> sliderScaller;
    // Per player: the screen pieces (controls, HUD boxes) that player's camera keeps the car out from
    // under; handed to the player's camera with its target.
    std::array<std::vector<platform::Ref<platform::RectTransform>>, MaxPlayerNumber> playerScreenPieces;
    // The drivers of the computer players; needed as soon as a race has one.
    platform::Ref<ComputerOpponents> computerOpponents;
    // Element k: the ghost that only player k's view shows.
    std::vector<platform::Ref<GhostCar>> ghostCars;

    int lapCount = 3;
    int playerNumber = 1;
    platform::Ref<LevelSetup> levelSetup;
    std::optional<std::vector<RaceTrack>> raceTracks;
    std::vector<PlayerContainer> players;
    int currentSceneIndex = 0;
    int raceSceneIndex = -1;
    // The last track asked for could not be built (its file was refused): the game went back to
    // the menus. Cleared by the next LoadScene(trackIndex).
    bool raceSceneFailed = false;
    bool isInGame = false;
    bool isSplitScreen = true;
    bool wired = false; // every designer reference is set (checked when the manager wakes)
    std::string currentMapName;

    int PlayerNumber() const { return playerNumber; }
    void SetPlayerNumberProperty(int n) { playerNumber = n; }

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    void SetPlayerNumber(int count);
    int GetMaxPlayerNumber() const { return MaxPlayerNumber; }
    void SetPlayerColors(const std::vector<platform::Color>& colors, const std::vector<std::string>& names,
                         const std::vector<int>& corners, const std::vector<int>& colorIds);
    // The computer players of the next races: every computer player so far is replaced by these,
    // after the people (at most MaxPlayerNumber players in all); the player number follows.
    void SetOpponents(const std::vector<PlayerContainer>& opponents);
    bool IsComputerPlayer(int playerId) const;
    int PeopleCount() const;
    // The views of a race: one per person, or one per car in a race of computers alone (the
    // demo); a computer racing people has no view of its own.
    int ViewCount() const;
    // A person's choice to race the track's ghost; ignored for computers and unknown players.
    void SetPlayerGhost(int playerId, bool on);
    void SetCurrentMapName(const std::string& name);
    const std::string& GetCurrentMapName() const { return currentMapName; }
    // Clamped to 1..MaxLapCount.
    void SetLapCount(int laps);
    void SetRaceTracks();
    const std::vector<RaceTrack>& GetRaceTracks() const;
    void LoadScene(int trackIndex);
    void DoLoadScene(int code) override;
    void ReloadScene() override;
    void InvokeChangedToInGame(bool inGame) override;
    void FinishedRace();
    void InvokePlayerFinished(int finishPosition, int playerId, float raceTime);
    void SetupRaceTrackerHUD() override;
    void SetIngameMenu() override;
    void SetOptionMenuGameObject(bool open) override;
    void Unlink();
    void CloseApp() override;
    SaveManager* GetSaveManager() const { return saveManager.Get(); }
    int GetPlayerNumber() const override { return playerNumber; }
    bool IsInGame() const override { return isInGame; }

    // The scene loader's OnSceneLoad handler.
    void SceneLoaded(int sceneIndex);

private:
    // Every designer reference the game needs: a missing one is reported (and stops the dev build).
    bool CheckWiring() const;
    void BuildRace();
    void SetCameraViews();
    void HangSharedRigsUnder(platform::Transform* parent);
    void ResetCameras();
    void FlushStore();

    std::string textBuffer;
    std::vector<platform::Ref<ThrowHook>> throwers;
    std::vector<platform::Ref<FrictionDetection>> detectors;
    std::vector<platform::Ref<platform::Transform>> carTransforms;
    int raceViewCount = 1; // the views of the race built last
    GhostRun ghostScratch; // a stored ghost read at a race build
    // What the race build subscribed itself, per car (its play switches, the race start, the
    // slider sounds of its HUD) and for the copied camera rigs; the teardown and the camera reset
    // release them.
    std::array<platform::ConnectionList, MaxPlayerNumber> carLinks;
    platform::ConnectionList rigLinks;

public:
    // Connections the race build made itself that are still held (none outside a race).
    size_t RaceLinkCount() const;
};

} // namespace game
