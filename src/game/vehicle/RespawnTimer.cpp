/*
 * Runs a car's death as two deadlines on the game clock, polled by Update. StartRespawnTimer
 * stamps both, hides the car and plays the explosion; Update then fades the explosion and, in a
 * later frame, calls Respawn, which raises onRespawn for the engines linked through
 * SetupRespawnCar.
 */
#include "game/vehicle/RespawnTimer.h"

#include "game/effects/EffectContainer.h"
#include "game/vehicle/CarEngine.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

namespace game {

platform::Transform* RespawnTimer::CarTransform() const {
    // Once thisTransform has been set, its Get() result is returned without falling back to this
    // object's transform, so callers check for null.
    return thisTransform.RawUnchecked() ? thisTransform.Get() : transform();
}

void RespawnTimer::Awake() {
    if (EffectContainer* explosion = explosionEffect.Get()) explosion->SetTransformParent(nullptr);
}

void RespawnTimer::OnDestroy() {
    EffectContainer* explosion = explosionEffect.Get();
    if (platform::GameObject* go = explosion ? explosion->ThisGameObject() : nullptr)
        go->world()->Destroy(go);
}

void RespawnTimer::SetCarShown(bool shown) {
    for (const platform::Ref<platform::SpriteRenderer>& r : disableSpritesOnDeath)
        if (platform::SpriteRenderer* renderer = r.Get()) renderer->SetEnabled(shown);
    if (platform::PolygonCollider2D* collider = polygonCollider2D.Get()) collider->SetEnabled(shown);
}

void RespawnTimer::StartRespawnTimer() {
    const float now = platform::Time::GameTime();
    curTime = now;
    // Dying at 10 s with respawnTime 2 and a fade time of 0.5 fades after 10.5 and respawns after
    // 12. With a fade time of 3, the respawn waits for the frame after the fade, past 13.
    respawnAtTime = now + respawnTime;
    fadeAtTime = now + explostionFadeTime;
    SetCarShown(false);
    isRespawning = true;
    hasFadedExplosion = false;
    EffectContainer* explosion = explosionEffect.Get();
    platform::Transform* car = CarTransform();
    if (explosion && car) {
        explosion->SetTransform(car->Position(), car->Rotation());
        explosion->DoOnEnable();
    }
}

void RespawnTimer::Update() {
    // The deadlines don't move while no race is going on, so one that passes meanwhile is acted on
    // once the race is on again.
    if (!isRaceGoingOn || !isRespawning) return;
    const float now = platform::Time::GameTime();
    curTime = now;
    // The fade and the respawn never share a frame, even when respawnTime <= explostionFadeTime.
    if (!hasFadedExplosion) {
        if (now > fadeAtTime) FadeExplosion();
        return;
    }
    if (now > respawnAtTime) Respawn();
}

void RespawnTimer::Respawn() {
    SetCarShown(true);
    // Cleared before the event, so listeners find the car shown and the timer idle.
    isRespawning = false;
    onRespawn.Invoke();
}

void RespawnTimer::FadeExplosion() {
    hasFadedExplosion = true;
    if (EffectContainer* explosion = explosionEffect.Get()) explosion->DoOnDisable();
}

void RespawnTimer::SetupRespawnCar(CarEngine* carEngine) {
    respawnLinks += onRespawn.Connect(carEngine, &CarEngine::RespawnCar);
}

void RespawnTimer::UnlinkRespawnCar(CarEngine* carEngine) {
    respawnLinks.Release(carEngine);
}

} // namespace game
