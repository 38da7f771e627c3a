// CarEngine: makes a car go. While the race runs it pushes the car forward along its local +x axis
// every frame, caps its speed, plays the running and strained engine loops, and keeps a heat value
// that rises while the car is slower than minSpeed (stuck on a wall, crawling) and falls while it
// moves. When the heat has reached maxHeat the engine blows up: the car dies (OnDeath) until its
// respawn timer brings it back (RespawnCar, OnRespawn).
//
// Heat changes by a fixed step per frame, not per second. The car's other components are wired to
// the two life events by SetupOnDeath, a template on the hook thrower's type (its DoOnDeath and
// DoOnRespawn handlers).
#pragma once

#include "game/race/Tracker.h"
#include "game/vehicle/FrictionDetection.h"
#include "game/vehicle/RespawnTimer.h"
#include "platform/core/ConnectionList.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/scene/Component.h"

namespace platform {
class Rigidbody2D;
}

namespace game {

class SmokeEffectSpawner;
class SoundPlayer;

class CarEngine : public platform::Component {
public:
    // Designer values.
    platform::Ref<platform::Transform> thisTransform; // this object's transform when unset
    platform::Ref<platform::Rigidbody2D> thisRigidbody2D;
    platform::Ref<SoundPlayer> carEngineSoundPlayer;      // running-engine loop
    platform::Ref<SoundPlayer> carBlowEngineSoundPlayer;  // strained-engine loop at low speed
    platform::Ref<SoundPlayer> carIgnitionSoundPlayer;    // ignition at every (re)start
    platform::Ref<SmokeEffectSpawner> smokeEffectSpawner; // puffs of a hot engine
    float acceleration = 0.0f;                            // drive force per second of frame time, N/s
    float moveSpeedMax = 1.0f;                            // speed limit, m/s
    float maxSpeedFade = 1.0f;                    // 0..1: how hard the limit bites each frame (1 = clamp)
    float minSpeed = 0.0f;                        // below this the engine heats, m/s
    float maxHeat = 1.0f;                         // the engine blows up at this heat
    float heatIncrease = 0.0f;                    // heat step per frame
    float heatWarning = 1.0f;                     // smoke from this heat on while heating
    float startHeatPrevention = 0.0f;             // seconds after creation and respawn without heating
    float carEnginePlaySoundThreshold = 0.0f;     // the engine loop plays above this speed
    float carBlowEnginePlaySoundThreshold = 0.0f; // the strained loop plays below this speed
    float smokeScaleMultiplier = 0.0f;            // puff size per unit of heat

    // Run-time values.
    float engineVolumeFactor = 0.0f;     // 1 / moveSpeedMax
    float blowEngineVolumeFactor = 0.0f; // carBlowEnginePlaySoundThreshold / 100
    float heatPreventionEndTime = 0.0f;  // game time until which heat is not counted
    float curAcceleration = 0.0f;
    float curMoveSpeedMax = 0.0f;
    platform::Vector3 velocity; // the body's velocity read this frame (z = 0)
    float heat = 0.0f;
    float curMoveSpeed = 0.0f;
    platform::Event<> OnDeath;
    platform::Event<> OnRespawn;
    bool isRaceGoingOn = false;
    bool hasExploded = false;

    void Awake() override;
    // The drive step, while the race runs and the engine is whole.
    void Update() override;

    void SetIsRaceGoingOn(bool value) { isRaceGoingOn = value; }
    void SetCurAcceleration(float factor) { curAcceleration = acceleration * factor; }
    void SetCurMoveSpeedMax(float factor) { curMoveSpeedMax = moveSpeedMax * factor; }
    // The road detector's friction handler: the ground factor scales both.
    void SetCurAccelerationAndSetCurMoveSpeedMax(float factor) {
        SetCurAcceleration(factor);
        SetCurMoveSpeedMax(factor);
    }
    float GetCurMoveSpeed() const { return curMoveSpeed; }
    // The car dies: heat 0, the body stopped, the engine sounds off, then OnDeath.
    void ResetCar();
    // The car comes back: heat grace period, ignition, then OnRespawn.
    void RespawnCar();

    // OnDeath runs, in order: the thrower's DoOnDeath, the respawn timer (it places the explosion
    // where the car died), the tracker's OnDeath and then its ResetCar (it moves the car to its
    // respawn point), the road detector's HasExploded. OnRespawn runs the tracker's OnRespawn, the
    // thrower's DoOnRespawn, the road detector's HasRespawned. UnlinkOnDeath releases what
    // SetupOnDeath made for those components.
    template <typename Thrower>
    void SetupOnDeath(RespawnTimer* respawnTimer, Thrower* throwHook, Tracker* tracker,
                      FrictionDetection* frictionDetection) {
        lifeLinks += OnDeath.Connect(throwHook, &Thrower::DoOnDeath);
        lifeLinks += OnDeath.Connect(respawnTimer, &RespawnTimer::StartRespawnTimer);
        lifeLinks += OnDeath.Connect(tracker, &Tracker::OnDeath);
        lifeLinks += OnRespawn.Connect(tracker, &Tracker::OnRespawn);
        lifeLinks += OnDeath.Connect(tracker, &Tracker::ResetCar);
        lifeLinks += OnDeath.Connect(frictionDetection, &FrictionDetection::HasExploded);
        lifeLinks += OnRespawn.Connect(throwHook, &Thrower::DoOnRespawn);
        lifeLinks += OnRespawn.Connect(frictionDetection, &FrictionDetection::HasRespawned);
    }
    template <typename Thrower>
    void UnlinkOnDeath(RespawnTimer* respawnTimer, Thrower* throwHook, Tracker* tracker,
                       FrictionDetection* frictionDetection) {
        for (const void* target :
             {static_cast<const void*>(respawnTimer), static_cast<const void*>(throwHook),
              static_cast<const void*>(tracker), static_cast<const void*>(frictionDetection)})
            lifeLinks.Release(target);
    }

private:
    // Speed limit and engine sounds for a speed that differs from the last one stored.
    void ApplySpeed(float speed);
    // Heat up or cool down one step; may blow the engine up.
    void StepHeat();
    void RequestSmoke();
    platform::Transform* CarTransform() const;

    platform::ConnectionList lifeLinks; // made by SetupOnDeath
};

} // namespace game
