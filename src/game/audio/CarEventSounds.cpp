/*
 * Compares the car's hook, side and finish state in each LateUpdate with the values kept from the
 * pass before, and plays an effect where they differ. Enabling reloads those values, while the
 * tracker's lap event only raises a flag for the next LateUpdate to use up.
 */
#include "game/audio/CarEventSounds.h"

#include "game/hook/RopeScript.h"
#include "game/hook/ThrowHook.h"
#include "game/race/Tracker.h"
#include "game/vehicle/FrictionDetection.h"
#include "platform/scene/GameObject.h"

namespace game {

void CarEventSounds::Awake() {
    if (!throwHook.RawUnchecked()) throwHook = gameObject()->GetComponent<ThrowHook>();
    if (Tracker* car = tracker.Get()) {
        car->lapUp.Add(this, &CarEventSounds::OnLapUp);
        // Kept apart from tracker, so OnDestroy unsubscribes from the same object even if tracker
        // is pointed elsewhere later.
        subscribedTracker = car;
    }
}

void CarEventSounds::OnDestroy() {
    if (Tracker* car = subscribedTracker.Get()) car->lapUp.Remove(this, &CarEventSounds::OnLapUp);
    subscribedTracker = nullptr;
}

void CarEventSounds::OnEnable() {
    Settle();
}

void CarEventSounds::Settle() {
    const ThrowHook* hook = throwHook.Get();
    hadRopes = hook && hook->hasRopes;
    hadGrip = hadRopes && FirstRopeArrived();
    const Tracker* car = tracker.Get();
    wasFinished = car && car->HasFinishedRace();
    const FrictionDetection* detector = frictionDetection.Get();
    lastSide = detector ? detector->curCarSideIndex : 0;
    // A lap flagged before enabling is dropped; otherwise the first LateUpdate could chime for it
    // late.
    lapPending = false;
}

void CarEventSounds::Play(const platform::Ref<SoundEffect>& sound) {
    if (SoundEffect* effect = sound.Get()) effect->DoOnEnable();
}

bool CarEventSounds::FirstRopeArrived() const {
    const ThrowHook* hook = throwHook.Get();
    if (!hook || hook->ropes.empty()) return false;
    const RopeScript* rope = hook->ropes.front().Get();
    return rope && rope->hasArrived;
}

void CarEventSounds::OnLapUp() {
    // A flag, not a count: two laps before one LateUpdate give a single chime.
    lapPending = true;
}

void CarEventSounds::LateUpdate() {
    if (const ThrowHook* hook = throwHook.Get()) {
        const bool ropes = hook->hasRopes;
        // Falls back to false with the ropes, so the next throw can sound its grip again.
        const bool grip = ropes && FirstRopeArrived();
        if (ropes && !hadRopes) Play(hookThrowSound);
        if (grip && !hadGrip) Play(hookGripSound);
        if (!ropes && hadRopes && hook->canInput) Play(ropeReleaseSound);
        // Stored even when canInput kept the release silent, so it does not sound once input
        // returns.
        hadRopes = ropes;
        hadGrip = grip;
    }

    if (const FrictionDetection* detector = frictionDetection.Get()) {
        if (detector->curCarSideIndex != lastSide) Play(flipSound);
        lastSide = detector->curCarSideIndex;
    }

    const Tracker* car = tracker.Get();
    const bool finished = car && car->HasFinishedRace();
    if (finished && !wasFinished) {
        Play(finishSound);
    } else if (lapPending && !finished) {
        Play(lapSound);
    }
    wasFinished = finished;
    lapPending = false;
}

} // namespace game
