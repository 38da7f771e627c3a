/*
 * Toggles one object from the scene loader's event, subscribed in Awake and removed in OnDestroy;
 * the object stays hidden until a load is reported.
 */
#include "game/ui/RaceScreen.h"

#include "game/flow/SceneLoader.h"

namespace game {

void RaceScreen::Awake() {
    if (SceneLoader* loader = sceneLoader.Get()) loader->OnSceneLoad.Add(this, &RaceScreen::OnSceneLoad);
    if (platform::GameObject* s = screen.Get()) s->SetActive(false);
}

void RaceScreen::OnDestroy() {
    if (SceneLoader* loader = sceneLoader.Get()) loader->OnSceneLoad.Remove(this, &RaceScreen::OnSceneLoad);
}

void RaceScreen::OnSceneLoad(int sceneIndex) {
    // With the default menu index 1, scene 1 hides the screen and scene 2 shows it.
    if (platform::GameObject* s = screen.Get()) s->SetActive(sceneIndex > mainMenuSceneIndex);
}

} // namespace game
