// AttractMode: the demo that plays itself on the title page. After idleTime seconds of real time
// with the title page shown and nobody touching anything, it starts a race of two computer
// drivers (driverLevel) on track `track` for `laps` laps, with a "Press any key" banner over it.
// Any input (a key, a button, the mouse, a touch, a stick) ends the demo and returns to the title
// page, as does the end of the race after endPause seconds.
//
// The demo leaves nothing behind: computers write no high scores and record no ghost, and the race
// set-up the players had chosen (players, laps, track) is put back when it ends, so the store is
// never written to on its account.
#pragma once

#include <string>
#include <vector>

#include "game/flow/ColorPallet.h"
#include "game/flow/PlayerContainer.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class GameObject;
}

namespace game {

class GameManager;
class IngameMenu;
class MainMenu;

class AttractMode : public platform::Component {
public:
    static constexpr float defaultIdleTime = 30.0f;
    static constexpr int defaultLaps = 1;
    static constexpr float defaultEndPause = 4.0f;

    // Designer values.
    platform::Ref<GameManager> gameManager; // GameManager::Instance when left unset
    platform::Ref<MainMenu> mainMenu;
    platform::Ref<IngameMenu> inGameMenu;
    platform::Ref<platform::GameObject> banner; // shown during the demo
    ColorPallet playerColors;                   // the demo cars take the first two colours
    std::string driverLevel = "expert";
    float idleTime = defaultIdleTime; // seconds of real time
    int laps = defaultLaps;
    int track = 0;
    float endPause = defaultEndPause; // seconds of real time after the demo race ends

    bool IsRunning() const { return running; }
    float IdleSeconds() const { return idle; }

    void Update() override;

    void StartDemo();
    void StopDemo();

private:
    GameManager* Manager() const;
    bool OnTitlePage() const;

    bool running = false;
    float idle = 0.0f;
    float finishedFor = 0.0f;
    // The players' own race set-up, put back when the demo ends.
    std::vector<PlayerContainer> savedPlayers;
    int savedPlayerNumber = 1;
    int savedLapCount = 3;
    std::string savedMapName;
};

} // namespace game
