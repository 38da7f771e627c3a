// Shows the race screen (HUD, players' controls, pause menu) only while a track scene is loaded:
// switched on when a race scene has loaded, off when the menu scene has.
#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace game {

class SceneLoader;

class RaceScreen : public platform::Component {
public:
    platform::Ref<platform::GameObject> screen; // designer
    platform::Ref<SceneLoader> sceneLoader;     // designer
    int mainMenuSceneIndex = 1;                 // designer

    void Awake() override;
    void OnDestroy() override;
    void OnSceneLoad(int sceneIndex);
};

} // namespace game
