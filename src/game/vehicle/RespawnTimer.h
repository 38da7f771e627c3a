// RespawnTimer: what happens between a car's death and its return. On death it hides the car,
// switches its collider off and shows the explosion where the car died; after explostionFadeTime
// the explosion is switched off, and on the first frame after that in which respawnTime has passed
// the car is shown again and onRespawn tells the engine to bring it back. Game time: the timer
// stands still while play is stopped.
#pragma once

#include <vector>

#include "platform/core/ConnectionList.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class PolygonCollider2D;
class SpriteRenderer;
} // namespace platform

namespace game {

class CarEngine;
class EffectContainer;

class RespawnTimer : public platform::Component {
public:
    // Designer values.
    platform::Ref<platform::Transform> thisTransform; // this object's transform when unset
    float respawnTime = 0.0f;                         // seconds from death to respawn
    float explostionFadeTime = 0.0f;                  // seconds from death to the explosion's fade
    std::vector<platform::Ref<platform::SpriteRenderer>> disableSpritesOnDeath;
    platform::Ref<platform::PolygonCollider2D> polygonCollider2D;
    platform::Ref<EffectContainer> explosionEffect;

    // Run-time values.
    float respawnAtTime = 0.0f;
    float fadeAtTime = 0.0f;
    float curTime = 0.0f;
    bool isRaceGoingOn = false;
    bool isRespawning = false;
    bool hasFadedExplosion = false;
    platform::Event<> onRespawn;

    // The explosion is detached so that it stays where it was placed while the car drives on.
    void Awake() override;
    void Update() override;
    // The explosion left the car only to stay where it was placed; it goes with the car.
    void OnDestroy() override;

    void StartRespawnTimer();
    // Brings the car back at once: visible, collider on, then onRespawn.
    void Respawn();
    void FadeExplosion();
    void SetIsRaceGoingOn(bool value) { isRaceGoingOn = value; }
    void SetupRespawnCar(CarEngine* carEngine);
    void UnlinkRespawnCar(CarEngine* carEngine);

private:
    void SetCarShown(bool shown);
    platform::Transform* CarTransform() const;

    platform::ConnectionList respawnLinks; // made by SetupRespawnCar
};

} // namespace game
