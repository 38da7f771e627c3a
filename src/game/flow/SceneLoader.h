// SceneLoader performs every scene change the game asks for: loading screen on, BeforeSceneLoad,
// the end of the frame, the new scene, OnSceneLoad with its index, the end of that frame, a garbage
// collection, loading screen off. At most one scene-change routine runs; starting one stops the
// one before.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace game {

class SceneLoader : public platform::Component {
public:
    platform::Ref<platform::GameObject> loadingScreen; // designer
    int currentSceneIndex = -1;
    platform::RoutineHandle runningRoutine;
    platform::Event<int> OnSceneLoad;
    platform::Event<> BeforeSceneLoad;

    void Awake() override;
    void OnDestroy() override;

    void LoadScene(int sceneIndex);
    void ReloadScene() { LoadScene(currentSceneIndex); }
    int GetActiveSceneIndex() const;
    void StartWaitForEndFrame(bool load, int sceneIndex);
    platform::Routine WaitForEndOfFrame(bool load, int sceneIndex);

    // The platform's notification that a scene has finished loading.
    void SceneLoaded(int sceneIndex);

private:
    void SetLoadingScreen(bool on);
};

} // namespace game
