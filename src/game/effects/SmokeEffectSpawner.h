// SmokeEffectSpawner: puts smoke puffs from a SmokePool around its position on the car, at most one
// per smokeEffectCoolDown seconds of game time. Puffs stay where they appeared while the car drives
// on, and all of them lie in the plane of the spawner's z at creation.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/scene/Component.h"

namespace game {

class SmokePool;

class SmokeEffectSpawner : public platform::Component {
public:
    platform::Ref<platform::Transform> thisTransform; // designer; this object's transform when unset
    platform::Ref<SmokePool> smokePool;               // designer
    float randomSpawnCircleRadius = 0.0f;             // designer; world units
    float smokeEffectCoolDown = 0.0f;                 // designer; seconds
    float nextSpawnTime = 0.0f;                       // game time before which no puff comes
    platform::Vector3 spawnPosition;                  // the latest puff's position; z fixed at creation

    void Awake() override;
    // One puff of the given size, unless the cool-down is running.
    void SpawnEffect(float size);

private:
    platform::Transform* SpawnerTransform() const;
};

} // namespace game
