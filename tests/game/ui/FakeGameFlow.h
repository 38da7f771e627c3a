// A game manager stand-in for the menu and HUD tests: records what the menus ask of it and does
// the little of the real manager's work that the menus rely on (publishing the play state,
// routing the race tracker's events, the options page's open and close, the quit-time save).
#pragma once

#include <vector>

#include "game/flow/GameFlow.h"
#include "game/race/RaceTracker.h"
#include "game/ui/HUD.h"
#include "game/ui/IngameMenu.h"
#include "game/ui/OptionMenu.h"
#include "platform/prefs/PlayerPrefs.h"

namespace uitest {

class FakeGameFlow : public game::GameFlow {
public:
    platform::Ref<game::RaceTracker> raceTracker;
    platform::Ref<game::HUD> hud;
    platform::Ref<game::IngameMenu> inGameMenu;
    platform::Ref<game::OptionMenu> optionMenu;
    bool isMainMenuScene = false;

    std::vector<bool> published; // every InvokeChangedToInGame
    std::vector<int> loads;      // every DoLoadScene code
    std::vector<bool> optionRequests;
    int reloads = 0;
    int closeRequests = 0;
    int ingameMenuCalls = 0;
    int hudCalls = 0;
    int playerNumber = 1;
    bool inGame = false;

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance.Get() == this) Instance.Reset();
    }
    void OnApplicationQuit() override {
        if (optionMenu) optionMenu->SaveSettingsContainer();
        platform::PlayerPrefs::Save();
    }

    void InvokeChangedToInGame(bool isInGame) override {
        inGame = isInGame;
        published.push_back(isInGame);
        OnChangedToIngame.Invoke(isInGame);
    }
    void ReloadScene() override { ++reloads; }
    void DoLoadScene(int code) override { loads.push_back(code); }
    void SetOptionMenuGameObject(bool open) override {
        optionRequests.push_back(open);
        if (!open && !isMainMenuScene && inGameMenu) inGameMenu->GoToMenu(0);
        if (optionMenu) optionMenu->DoSetOptionMenuGameObject();
    }
    void SetIngameMenu() override {
        ++ingameMenuCalls;
        if (raceTracker && inGameMenu) raceTracker->SetupRaceFinishedInGameMenu(inGameMenu.Get());
    }
    void SetupRaceTrackerHUD() override {
        ++hudCalls;
        if (raceTracker && hud) raceTracker->SetupTimeChanged(hud.Get());
    }
    void CloseApp() override { ++closeRequests; }
    int GetPlayerNumber() const override { return playerNumber; }
    bool IsInGame() const override { return inGame; }
};

} // namespace uitest
