/*
 * Update runs a two-state timer: while idle it adds up untouched time on the title page, and while
 * running it waits for input or for the finished race to time out. StartDemo copies the players'
 * set-up aside before overwriting it in the manager, and StopDemo writes that copy back. The
 * running flag makes a second start or a stray stop do nothing, so the copy is not overwritten by
 * the demo's own values.
 */
#include "game/ui/AttractMode.h"

#include <algorithm>

#include "game/flow/GameManager.h"
#include "game/ui/IngameMenu.h"
#include "game/ui/MainMenu.h"
#include "game/ui/OptionMenu.h"
#include "game/ui/WinScreen.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace game {

GameManager* AttractMode::Manager() const {
    if (GameManager* m = gameManager.Get()) return m;
    return GameManager::Instance.Get();
}

bool AttractMode::OnTitlePage() const {
    const GameManager* manager = Manager();
    const MainMenu* menu = mainMenu.Get();
    if (!manager || !menu) return false;
    if (manager->currentSceneIndex != manager->mainMenuSceneIndex || menu->CurrentMenu() != 0) return false;
    // A missing option menu counts as closed, whereas a missing manager or main menu counts as not
    // being on the title page.
    const OptionMenu* options = manager->optionMenu.Get();
    return !(options && options->isMenuOpen);
}

void AttractMode::Update() {
    const bool touched = platform::Input::State().AnyActivity();
    const float dt = platform::Time::UnscaledDeltaTime();
    if (running) {
        const IngameMenu* menu = inGameMenu.Get();
        // The count stays at zero until the race is finished, so endPause must be above zero or
        // the demo would stop on its first update.
        finishedFor = menu && menu->hasFinishedRace ? finishedFor + dt : 0.0f;
        if (touched || finishedFor >= endPause) StopDemo();
        return;
    }
    if (!OnTitlePage() || touched) {
        idle = 0.0f;
        return;
    }
    idle += dt;
    // StartDemo can refuse, for example when there are no tracks; idle then stays past idleTime
    // and the next untouched update tries again.
    if (idle >= idleTime) StartDemo();
}

void AttractMode::StartDemo() {
    GameManager* manager = Manager();
    if (!manager || running) return;
    const auto& tracks = manager->GetRaceTracks();
    if (tracks.empty() || playerColors.colors.size() < 2 || playerColors.colorNames.size() < 2) return;
    // With three tracks, a track of 7 becomes 2 and -1 becomes 0. The empty check above keeps the
    // upper bound from dropping below the lower one.
    const size_t trackIndex = static_cast<size_t>(std::clamp(track, 0, static_cast<int>(tracks.size()) - 1));
    savedPlayers = manager->players;
    savedPlayerNumber = manager->playerNumber;
    savedLapCount = manager->lapCount;
    savedMapName = manager->currentMapName;

    std::vector<PlayerContainer> drivers;
    for (int i = 0; i < 2; ++i) {
        const size_t c = static_cast<size_t>(i);
        drivers.emplace_back(playerColors.colors[c], playerColors.colorNames[c], i, i);
        drivers.back().computerLevel = driverLevel;
    }
    manager->SetPlayerNumber(0);
    manager->players.clear();
    manager->SetOpponents(drivers);
    manager->SetCurrentMapName(tracks[trackIndex].thisName);
    manager->SetLapCount(laps);
    running = true;
    finishedFor = 0.0f;
    idle = 0.0f;
    if (platform::GameObject* b = banner.Get()) b->SetActive(true);
    // Loading comes last, once the drivers, track name and lap count are all in the manager.
    manager->LoadScene(static_cast<int>(trackIndex));
}

void AttractMode::StopDemo() {
    if (!running) return;
    running = false;
    idle = 0.0f;
    if (platform::GameObject* b = banner.Get()) b->SetActive(false);
    GameManager* manager = Manager();
    // The race menu's way back, without its save of the high-score table: a demo has nothing to
    // save, and the table loaded now may be one a person ranked in before.
    if (IngameMenu* menu = inGameMenu.Get()) {
        if (WinScreen* screen = menu->winScreen.Get()) screen->ShowWinScreen(false);
        if (platform::GameObject* go = menu->winScreenGameObject.Get()) go->SetActive(false);
        menu->OnBackToMainMenu.Invoke(false);
        menu->GoToMenu(-1);
    }
    if (!manager) return;
    manager->DoLoadScene(-2);
    manager->SetPlayerNumber(savedPlayerNumber);
    manager->players = savedPlayers;
    manager->SetLapCount(savedLapCount);
    if (!savedMapName.empty()) manager->SetCurrentMapName(savedMapName);
}

} // namespace game
