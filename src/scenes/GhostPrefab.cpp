/*
 * Builds the two ends of the ghost feature: the car that shows a stored run and the recorder that
 * samples a live one. Build assembles a body, an outline and a rope line, then hands them to a
 * GhostCar on the root object. AddRecorder instead attaches to an existing car and reads from that
 * car's own components. Both are given a RaceTracker by the caller and take their limits from the
 * tuning.
 */
#include "scenes/GhostPrefab.h"

#include <algorithm>

#include "game/camera/CameraLayers.h"
#include "game/hook/ThrowHook.h"
#include "game/persistence/GhostRun.h"
#include "game/race/GhostRecorder.h"
#include "game/race/RaceTracker.h"
#include "game/vehicle/CarEngine.h"
#include "game/vehicle/FrictionDetection.h"
#include "game/vehicle/GhostCar.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "scenes/Tuning.h"

namespace scenes {

using platform::GameObject;

game::GhostCar* GhostPrefab::Build(platform::World& world, int playerIndex, game::RaceTracker* raceTracker,
                                   float ropeWidth, const Tuning& tuning) {
    platform::BuildScope scope(world);
    const int layer = game::CameraLayers::PlayerLayer(playerIndex);
    GameObject* root = world.CreateGameObject("Ghost " + std::to_string(playerIndex));
    root->layer = layer;
    world.DontDestroyOnLoad(root); // it waits switched off, so no component of its own could mark it
    // Each child gets the layer explicitly, as the root does, so that the whole car stays on one
    // player's view.
    auto child = [&](const char* name) {
        GameObject* go = world.CreateGameObject(name, root->transform());
        go->layer = layer;
        return go;
    };
    auto* outline = child("Outline")->AddComponent<platform::SpriteRenderer>(
        [](platform::SpriteRenderer& r) { r.sortingOrder = outlineOrder; });
    auto* body = child("Body")->AddComponent<platform::SpriteRenderer>(
        [](platform::SpriteRenderer& r) { r.sortingOrder = bodyOrder; });
    // The rope lies in the world's space, so it is not under the turning car.
    auto* rope = world.CreateGameObject("Ghost Rope " + std::to_string(playerIndex));
    rope->layer = layer;
    // The rope is a root object of its own, so it needs its own layer and its own mark to outlive
    // scene changes; switching off the car's root below does not switch it off either.
    world.DontDestroyOnLoad(rope);
    auto* line = rope->AddComponent<platform::LineRenderer>([&](platform::LineRenderer& l) {
        l.startWidth = l.endWidth = ropeWidth;
        l.useWorldSpace = true;
        l.sortingOrder = ropeOrder;
    });
    auto* ghost = root->AddComponent<game::GhostCar>([&](game::GhostCar& g) {
        g.bodyRenderer = body;
        g.outlineRenderer = outline;
        g.rope = line;
        g.raceTracker = raceTracker;
        g.alpha = tuning.Float("ghost.alpha", game::GhostCar::defaultAlpha);
    });
    root->SetActive(false);
    return ghost;
}

game::GhostRecorder* GhostPrefab::AddRecorder(GameObject* car, game::RaceTracker* raceTracker,
                                              const Tuning& tuning) {
    // No car means no recorder, and the caller gets null.
    if (!car) return nullptr;
    return car->AddComponent<game::GhostRecorder>([&](game::GhostRecorder& r) {
        r.raceTracker = raceTracker;
        // These look-ups see the car as it is now, so its engine, friction detection and hook must
        // be added before the recorder.
        r.engine = car->GetComponent<game::CarEngine>();
        r.detector = car->GetComponent<game::FrictionDetection>();
        r.thrower = car->GetComponent<game::ThrowHook>();
        r.sampleRate = std::clamp(tuning.Int("ghost.sampleRate", game::GhostRecorder::defaultSampleRate),
                                  game::GhostRun::minSampleRate, game::GhostRun::maxSampleRate);
        // At least one second is kept: a tuned 0.2 becomes 1, while 90 stays 90, as there is no
        // upper limit here.
        r.maxSeconds =
            std::max(tuning.Float("ghost.maxSeconds", game::GhostRecorder::defaultMaxSeconds), 1.0f);
    });
}

} // namespace scenes
