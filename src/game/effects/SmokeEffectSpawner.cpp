/*
 * Emits at most one pooled puff per cooldown, at a random point in a circle around the spawner.
 * Callers may ask as often as they like.
 */
#include "game/effects/SmokeEffectSpawner.h"

#include "game/effects/EffectRandom.h"
#include "game/effects/SmokePool.h"
#include "game/race/GameConstants.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace game {

platform::Transform* SmokeEffectSpawner::SpawnerTransform() const {
    return thisTransform.RawUnchecked() ? thisTransform.Get() : transform();
}

void SmokeEffectSpawner::Awake() {
    if (platform::Transform* t = SpawnerTransform()) spawnPosition = t->Position();
}

void SmokeEffectSpawner::SpawnEffect(float size) {
    const float now = platform::Time::GameTime();
    if (!(now > nextSpawnTime)) return;
    // The cooldown starts before the pool is checked, so a failed attempt uses it up too. With a
    // cooldown of 0.5, a call at 10 blocks others through 10.5.
    nextSpawnTime = now + smokeEffectCoolDown;

    SmokePool* pool = smokePool.Get();
    platform::Transform* t = SpawnerTransform();
    if (!pool || !t) return;
    SmokeEffect* puff = pool->Get();
    if (!puff) return;

    const platform::Vector2 offset = EffectRandom::InsideUnitCircle() * randomSpawnCircleRadius;
    const platform::Vector3 here = t->Position();
    // Only x and y follow the spawner; z keeps its value from Awake.
    spawnPosition.x = here.x + offset.x;
    spawnPosition.y = here.y + offset.y;

    puff->SetTransform(spawnPosition, GameConstants::identityRotation);
    puff->SetTransformParent(nullptr);
    puff->SetScale({size, size, 1.0f});
    puff->DoOnEnable();
}

} // namespace game
