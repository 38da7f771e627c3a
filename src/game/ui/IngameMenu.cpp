/*
 * Switches a race between racing, paused and finished by toggling panels, in-game objects and the
 * win screen, and tells the game flow when play stops or resumes. Awake hooks up the listeners and
 * counts the panels, DoStart resets the state for each race, and SetHasFinishedRace changes what a
 * later Pause does. GoToMenu also hides the in-game objects, so callers that want them visible
 * must show them afterwards.
 */
#include "game/ui/IngameMenu.h"

#include "game/flow/GameFlow.h"
#include "game/persistence/HighScoreManager.h"
#include "game/ui/HUD.h"
#include "game/ui/WinScreen.h"
#include "platform/ui/Text.h"

namespace game {

using platform::GameObject;

GameFlow* IngameMenu::Flow() const {
    return gameManager ? gameManager.Get() : GameFlow::Instance.Get();
}

void IngameMenu::Awake() {
    GameFlow* flow = Flow();
    if (flow && winScreen) flow->OnPlayerFinished.Add(winScreen.Get(), &WinScreen::SetWinText);
    if (flow) flow->SetIngameMenu();
    // Both counts are zero before this point, and the loops over panels and in-game objects do
    // nothing while they are.
    menuCount = static_cast<int>(menus.size());
    inGameMenuCount = static_cast<int>(inGameMenus.size());
    if (HUD* hud = GetComponent<HUD>()) OnBackToMainMenu.Add(hud, &HUD::SetMiddleGroundImage);
    HideWinScreen();
}

void IngameMenu::OnDestroy() {
    UnlinkWinScreenText();
}

void IngameMenu::UnlinkWinScreenText() {
    GameFlow* flow = Flow();
    // Undoes the subscription made in Awake, so that the flow does not keep calling a win screen
    // that goes away with the race.
    if (flow && winScreen) flow->OnPlayerFinished.Remove(winScreen.Get(), &WinScreen::SetWinText);
}

void IngameMenu::HideWinScreen() {
    if (WinScreen* screen = winScreen.Get()) screen->ShowWinScreen(false);
    if (GameObject* go = winScreenGameObject.Get()) go->SetActive(false);
}

void IngameMenu::SetResumeCaption(const char* caption) {
    if (platform::Text* text = resumeText.Get()) text->SetText(caption);
}

void IngameMenu::DoStart() {
    GameFlow* flow = Flow();
    if (WinScreen* screen = winScreen.Get()) screen->SetupWinScreen(flow ? flow->GetPlayerNumber() : 0);
    hasFinishedRace = false;
    SetResumeCaption("Resume");
    HideWinScreen();
    GoToMenu(-1);
    isPaused = false;
    if (flow) flow->InvokeChangedToInGame(true);
    // Must follow GoToMenu(-1), which has just hidden these objects.
    SetInGameMenu(true);
}

void IngameMenu::GoToMenu(int index) {
    // The bound is the smaller of the stored count and the list's present size, so a list
    // shortened after Awake is not read past its end.
    for (int i = 0; i < menuCount && i < static_cast<int>(menus.size()); ++i) {
        GameObject* panel = menus[static_cast<size_t>(i)].Get();
        if (!panel) continue;
        if (i == index)
            panel->SetActive(true);
        else if (panel->ActiveSelf())
            panel->SetActive(false);
    }
    SetInGameMenu(false);
}

bool IngameMenu::IsMenuShown(int index) const {
    if (index < 0 || index >= menuCount || index >= static_cast<int>(menus.size())) return false;
    const GameObject* panel = menus[static_cast<size_t>(index)].Get();
    // Asks about the whole hierarchy, so an active panel under a hidden parent counts as not
    // shown.
    return panel && panel->ActiveInHierarchy();
}

void IngameMenu::SetInGameMenu(bool show) {
    for (int i = 0; i < inGameMenuCount && i < static_cast<int>(inGameMenus.size()); ++i)
        if (GameObject* go = inGameMenus[static_cast<size_t>(i)].Get()) go->SetActive(show);
}

void IngameMenu::Pause(bool pause) {
    GoToMenu(pause ? 0 : -1);
    SetInGameMenu(!pause);
    PauseGame(pause);
}

void IngameMenu::PauseGame(bool pause) {
    // Tested before the isPaused comparison: a race that ends unpaused has isPaused false, so the
    // resume button's Pause(false) would otherwise return early and never restart.
    if (hasFinishedRace) {
        HideWinScreen();
        if (GameFlow* flow = Flow()) flow->ReloadScene();
        return;
    }
    // Repeating the current state raises nothing, so the flow is told only of real changes.
    if (isPaused == pause) return;
    isPaused = pause;
    if (GameFlow* flow = Flow()) flow->InvokeChangedToInGame(!pause);
}

void IngameMenu::SetHasFinishedRace() {
    hasFinishedRace = true;
    SetResumeCaption("Restart");
    if (GameObject* go = winScreenGameObject.Get()) go->SetActive(true);
    if (WinScreen* screen = winScreen.Get()) screen->ShowWinScreen(true);
    SetInGameMenu(false);
}

void IngameMenu::GoToOptionMenu() {
    HideWinScreen();
    // Leaves isPaused as it is, so a paused race is still paused while the options are open.
    GoToMenu(-1);
    if (GameFlow* flow = Flow()) flow->SetOptionMenuGameObject(true);
}

void IngameMenu::GoToMainMenu() {
    HideWinScreen();
    // Reaches HUD::SetMiddleGroundImage when a HUD shares this object, which turns the
    // split-screen view off.
    OnBackToMainMenu.Invoke(false);
    GoToMenu(-1);
    // Scores are saved before the scene change is requested.
    if (HighScoreManager* scores = highScoreManager.Get()) scores->SaveScore();
    if (GameFlow* flow = Flow()) flow->DoLoadScene(-2);
}

void IngameMenu::CloseApp() {
    if (GameFlow* flow = Flow()) flow->CloseApp();
}

void IngameMenu::SetPlayerCount(int count) {
    if (WinScreen* screen = winScreen.Get()) screen->SetupWinScreen(count);
}

} // namespace game
