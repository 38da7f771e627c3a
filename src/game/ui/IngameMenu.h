// The menu layer of a race: pauses and resumes it, shows the win screen when it is over, restarts
// it, opens the options panel, goes back to the main menu and quits. States: racing (no panel,
// in-game objects shown), paused (panel 0 shown, in-game objects hidden), finished (win screen
// shown, the resume button reads "Restart" and any Pause restarts the track). Lives on the HUD's
// object; the game manager resets it at every race build (DoStart).
#pragma once

#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class GameObject;
class Text;
} // namespace platform

namespace game {

class GameFlow;
class HighScoreManager;
class WinScreen;

class IngameMenu : public platform::Component {
public:
    // Designer values.
    std::vector<platform::Ref<platform::GameObject>> menus;       // index 0: the pause menu
    std::vector<platform::Ref<platform::GameObject>> inGameMenus; // shown only while racing unpaused
    platform::Ref<WinScreen> winScreen;
    platform::Ref<platform::GameObject> winScreenGameObject;
    platform::Ref<platform::Text> resumeText;
    platform::Ref<HighScoreManager> highScoreManager;
    platform::Ref<GameFlow> gameManager; // GameFlow::Instance when left unset

    int menuCount = 0;
    int inGameMenuCount = 0;
    bool hasFinishedRace = false;
    bool isPaused = false;
    // Raised with false when the players leave the race for the main menu.
    platform::Event<bool> OnBackToMainMenu;

    void Awake() override;
    void OnDestroy() override;

    // Last step of the race build, just before the race starts: always ends in racing.
    void DoStart();
    void Pause(bool pause);
    // Argument-free forms of Pause for the buttons: the pause button, and the resume button that
    // carries resumeText (which restarts the race once it is over).
    void OnPauseButton() { Pause(true); }
    void OnResumeButton() { Pause(false); }
    void PauseGame(bool pause);
    // Shows panel index and hides the others; -1 (or any index outside) hides every panel.
    void GoToMenu(int index);
    void SetInGameMenu(bool show);
    void GoToOptionMenu();
    void GoToMainMenu();
    void CloseApp();
    // Handler of the race tracker's raceFinished.
    void SetHasFinishedRace();
    void SetPlayerCount(int count);
    void UnlinkWinScreenText();

    // Whether panel index is shown (keyboard handling asks).
    bool IsMenuShown(int index) const;

private:
    GameFlow* Flow() const;
    void HideWinScreen();
    void SetResumeCaption(const char* caption);
};

} // namespace game
