#include "game/vehicle/CarEngine.h"

#include <algorithm>

#include "game/audio/SoundPlayer.h"
#include "game/effects/SmokeEffectSpawner.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace game {

platform::Transform* CarEngine::CarTransform() const {
    return thisTransform.RawUnchecked() ? thisTransform.Get() : transform();
}

void CarEngine::Awake() {
    curAcceleration = acceleration;
    curMoveSpeedMax = moveSpeedMax;
    heatPreventionEndTime = platform::Time::GameTime() + startHeatPrevention;
    // A speed limit of 0 would make the volume factor infinite; such an engine stays quiet.
    engineVolumeFactor = moveSpeedMax > 0.0f ? 1.0f / moveSpeedMax : 0.0f;
    blowEngineVolumeFactor = carBlowEnginePlaySoundThreshold / 100.0f;
}

void CarEngine::Update() {
    if (!isRaceGoingOn || hasExploded) return;
    platform::Rigidbody2D* body = thisRigidbody2D.Get();
    platform::Transform* car = CarTransform();
    if (!body || !car) return;

    const platform::Vector2 v = body->Velocity();
    velocity = {v.x, v.y, 0.0f};
    const float speed = velocity.Magnitude();
    if (speed != curMoveSpeed) {
        curMoveSpeed = speed;
        ApplySpeed(speed);
    }
    StepHeat();

    // The drive force acts in the coming physics step, so it is added last: the frame in which the
    // engine blows up adds none and the wreck does not creep away from its respawn point.
    if (hasExploded) return;
    const platform::Vector3 forward = car->Right();
    body->AddForce(platform::Vector2{forward.x, forward.y} * (curAcceleration * platform::Time::DeltaTime()));
}

void CarEngine::ApplySpeed(float speed) {
    SoundPlayer* strained = carBlowEngineSoundPlayer.Get();
    if (speed > curMoveSpeedMax) {
        if (platform::Rigidbody2D* body = thisRigidbody2D.Get()) {
            const platform::Vector3 limited = velocity * (std::max(curMoveSpeedMax, 0.0f) / speed);
            const float fade = std::clamp(maxSpeedFade, 0.0f, 1.0f);
            body->SetVelocity(platform::Vector3::Lerp(velocity, limited, fade).XY());
        }
        if (strained) strained->SetPlaying(false);
    } else if (speed < carBlowEnginePlaySoundThreshold) {
        if (strained) {
            strained->SetSoundVolume(std::clamp(1.0f - speed * blowEngineVolumeFactor, 0.0f, 1.0f));
            strained->SetPlaying(true);
        }
    } else if (strained) {
        strained->SetPlaying(false);
    }

    if (SoundPlayer* running = carEngineSoundPlayer.Get()) {
        if (speed <= carEnginePlaySoundThreshold) {
            running->SetPlaying(false);
        } else {
            running->SetSoundVolume(std::min(speed * engineVolumeFactor, 1.0f));
            running->SetPlaying(true);
        }
    }
}

void CarEngine::StepHeat() {
    if (!(platform::Time::GameTime() > heatPreventionEndTime)) return;
    if (curMoveSpeed < minSpeed) {
        // The limit is tested before this frame's increase: the car dies on the first heating
        // frame after its heat reached the limit.
        if (heat >= maxHeat) {
            hasExploded = true;
            ResetCar();
            return;
        }
        const float speedShare = moveSpeedMax > 0.0f ? curMoveSpeed / moveSpeedMax : 0.0f;
        heat += heatIncrease * (speedShare + 1.0f);
        if (heat >= heatWarning) RequestSmoke();
        return;
    }
    if (heat == 0.0f) return;
    if (heat < 0.0f) {
        heat = 0.0f;
        return;
    }
    // At exactly minSpeed this cools by two steps, at high speed by nearly one. A car standing
    // still with a minSpeed of 0 counts as at minSpeed.
    const float slowShare = curMoveSpeed > 0.0f ? minSpeed / curMoveSpeed : 1.0f;
    heat = std::max(heat - (slowShare + 1.0f) * heatIncrease, 0.0f);
    RequestSmoke();
}

void CarEngine::RequestSmoke() {
    if (SmokeEffectSpawner* spawner = smokeEffectSpawner.Get())
        spawner->SpawnEffect(smokeScaleMultiplier * heat);
}

void CarEngine::ResetCar() {
    heat = 0.0f;
    if (platform::Rigidbody2D* body = thisRigidbody2D.Get()) {
        body->SetAngularVelocity(0.0f);
        body->SetVelocity({0.0f, 0.0f});
    }
    if (SoundPlayer* p = carEngineSoundPlayer.Get()) p->SetPlaying(false);
    if (SoundPlayer* p = carBlowEngineSoundPlayer.Get()) p->SetPlaying(false);
    if (SoundPlayer* p = carIgnitionSoundPlayer.Get()) p->Stop();
    OnDeath.Invoke();
}

void CarEngine::RespawnCar() {
    hasExploded = false;
    heatPreventionEndTime = platform::Time::GameTime() + startHeatPrevention;
    if (SoundPlayer* p = carIgnitionSoundPlayer.Get()) p->Play();
    OnRespawn.Invoke();
}

} // namespace game
