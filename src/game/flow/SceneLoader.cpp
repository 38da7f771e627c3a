#include "game/flow/SceneLoader.h"

#include "platform/app/Application.h"
#include "platform/app/Engine.h"

namespace game {

using platform::Engine;

void SceneLoader::Awake() {
    SetLoadingScreen(true);
    if (Engine* e = Engine::Current()) e->Scenes().sceneLoaded.Add(this, &SceneLoader::SceneLoaded);
}

void SceneLoader::OnDestroy() {
    if (Engine* e = Engine::Current()) e->Scenes().sceneLoaded.Remove(this, &SceneLoader::SceneLoaded);
}

void SceneLoader::SetLoadingScreen(bool on) {
    if (platform::GameObject* screen = loadingScreen.Get()) screen->SetActive(on);
}

void SceneLoader::LoadScene(int sceneIndex) {
    SetLoadingScreen(true);
    StartWaitForEndFrame(true, sceneIndex);
}

int SceneLoader::GetActiveSceneIndex() const {
    Engine* e = Engine::Current();
    return e ? e->Scenes().ActiveSceneIndex() : -1;
}

void SceneLoader::StartWaitForEndFrame(bool load, int sceneIndex) {
    StopRoutine(runningRoutine);
    runningRoutine = StartRoutine(WaitForEndOfFrame(load, sceneIndex));
}

platform::Routine SceneLoader::WaitForEndOfFrame(bool load, int sceneIndex) {
    if (load) BeforeSceneLoad.Invoke();
    co_await platform::EndOfFrame{};
    if (load) {
        if (Engine* e = Engine::Current()) e->Scenes().LoadScene(sceneIndex);
    } else {
        platform::Application::CollectGarbage();
        SetLoadingScreen(false);
    }
    co_await platform::NextFrame{};
}

void SceneLoader::SceneLoaded(int) {
    currentSceneIndex = GetActiveSceneIndex();
    // Started before the handlers run, so a handler that moves on to another scene (a track that
    // could not be built goes back to the menus) replaces it instead of being stopped by it.
    StartWaitForEndFrame(false, currentSceneIndex);
    OnSceneLoad.Invoke(currentSceneIndex);
}

} // namespace game
