// The colour beyond a track's ground artwork. A camera that looks past the picture's edge (far
// ahead, zoomed out) would show its own clear colour there; this component, on the track scene,
// gives every camera that draws the race the track's surroundings colour instead, and gives each
// its own colour back when the track scene goes, so a camera outside a race keeps its default.
//
// The first player's camera rig lives in the boot scene and exists when the track loads; the game
// manager copies a rig for the second player while it builds the race, after the track scene has
// loaded. So the colour is given when the component is switched on and again each time play starts
// (the game manager's OnChangedToIngame(true), raised once the race is built).
#pragma once

#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class Camera;
}

namespace game {

class GameFlow;

class TrackBackground : public platform::Component {
public:
    platform::Color color;               // designer: the surroundings colour
    platform::Ref<GameFlow> gameManager; // GameFlow::Instance when left unset

    void OnEnable() override;
    void OnDisable() override;

    // Handler of the game manager's play-running switch.
    void SetInGame(bool inGame);
    // Gives the colour to every camera that does not have it from this component yet.
    void PaintCameras();
    // Gives every painted camera that still exists its own colour back.
    void RestoreCameras();

private:
    struct Painted {
        platform::Ref<platform::Camera> camera;
        platform::Color own; // the camera's colour before this component changed it
    };
    std::vector<Painted> painted;
    std::vector<platform::Camera*> found; // scratch list of the latest search
    platform::Ref<GameFlow> subscribed;
};

} // namespace game
