// The game manager's face towards the menus and the HUD: the operations and events they call.
// GameManager implements it; menus and HUD hold a Ref<GameFlow> so they can be built and tested
// without the whole race assembly.
#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace game {

class GameFlow : public platform::Component {
public:
    // The one game manager, stored when it is created.
    static inline platform::Ref<GameFlow> Instance;

    // Raised once per finished car: 0-based finish position, the finish line text, the player's colour.
    platform::Event<int, const std::string&, platform::Color> OnPlayerFinished;
    // true when play starts or resumes, false when it stops (menus, pause, race finished).
    platform::Event<bool> OnChangedToIngame;

    virtual void InvokeChangedToInGame(bool isInGame) = 0;
    // Restart the same track (teardown, camera reset, the same scene again).
    virtual void ReloadScene() = 0;
    // -2: back to the menus (with teardown); -1: the race scene again; other: that build index.
    virtual void DoLoadScene(int code) = 0;
    virtual void SetOptionMenuGameObject(bool open) = 0;
    // The pause menu announces itself: the race tracker's raceFinished goes to its SetHasFinishedRace.
    virtual void SetIngameMenu() = 0;
    // The HUD announces itself: the race tracker's timeChanged goes to its UpdateDisplayTime.
    virtual void SetupRaceTrackerHUD() = 0;
    virtual void CloseApp() = 0;
    virtual int GetPlayerNumber() const = 0;
    virtual bool IsInGame() const = 0;
};

} // namespace game
