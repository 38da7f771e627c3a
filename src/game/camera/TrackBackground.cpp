/*
 * Recolours the background of cameras while the component is enabled and undoes it on disable.
 * PaintCameras records each camera's colour in painted before overwriting it, and RestoreCameras
 * reads that list back. It may run repeatedly, since cameras already recorded are skipped.
 */
#include "game/camera/TrackBackground.h"

#include <algorithm>

#include "game/flow/GameFlow.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"

namespace game {

void TrackBackground::OnEnable() {
    PaintCameras();
    GameFlow* flow = gameManager ? gameManager.Get() : GameFlow::Instance.Get();
    if (flow) {
        flow->OnChangedToIngame.Add(this, &TrackBackground::SetInGame);
        // Kept so that OnDisable unsubscribes from this same flow, even if gameManager or Instance
        // has changed since.
        subscribed = flow;
    }
}

void TrackBackground::OnDisable() {
    if (GameFlow* flow = subscribed.Get()) flow->OnChangedToIngame.Remove(this, &TrackBackground::SetInGame);
    subscribed = nullptr;
    RestoreCameras();
}

void TrackBackground::SetInGame(bool inGame) {
    if (inGame) PaintCameras();
}

void TrackBackground::PaintCameras() {
    found.clear();
    world()->FindObjectsOfType<platform::Camera>(found, true);
    for (platform::Camera* camera : found) {
        // Recording a camera twice would save the track colour as its own, and restoring would
        // then leave it painted.
        const bool known = std::any_of(painted.begin(), painted.end(),
                                       [&](const Painted& p) { return p.camera.Get() == camera; });
        if (known) continue;
        painted.push_back({camera, camera->backgroundColor});
        camera->backgroundColor = color;
    }
}

void TrackBackground::RestoreCameras() {
    for (const Painted& p : painted)
        if (platform::Camera* camera = p.camera.Get()) camera->backgroundColor = p.own;
    painted.clear();
}

} // namespace game
