/*
 * Routes both interruptions into PauseRace, which asks the game manager's current state each time
 * and keeps none of its own.
 */
#include "game/ui/PauseOnInterruption.h"

#include "game/flow/GameManager.h"
#include "game/ui/IngameMenu.h"

namespace game {

bool PauseOnInterruption::RaceRunning() {
    GameManager* manager = GameManager::Instance.Get();
    IngameMenu* menu = manager ? manager->inGameMenu.Get() : nullptr;
    return manager && menu && manager->isInGame && !menu->isPaused && !menu->hasFinishedRace;
}

void PauseOnInterruption::PauseRace() {
    // A second interruption finds the race already paused and stops here.
    if (!RaceRunning()) return;
    // RaceRunning has just found both the manager and its menu present, so neither is tested
    // again.
    GameManager::Instance->inGameMenu->Pause(true);
}

void PauseOnInterruption::OnFocusChanged(bool focused) {
    if (!focused) PauseRace();
}

void PauseOnInterruption::OnPadDisconnected(int) {
    PauseRace();
}

} // namespace game
