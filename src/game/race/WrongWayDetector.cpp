/*
 * Each frame compares the car's distances to its last and next checkpoints with the previous
 * frame's, smooths the two rates and times how long they point the wrong way. The first frame
 * after a reset or a passage only stores a baseline, so judging starts one frame later.
 * SetWrongWay raises the event on real changes only.
 */
#include "game/race/WrongWayDetector.h"

#include <algorithm>
#include <cmath>

#include "game/race/Checkpoint.h"
#include "game/race/Tracker.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace game {

namespace {
float PlanarDistance(platform::Vector3 a, platform::Vector3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
} // namespace

void WrongWayDetector::OnEnable() {
    ResetWatch();
}

void WrongWayDetector::ResetWatch() {
    watchedLast = nullptr;
    watchedNext = nullptr;
    hasDistances = false;
    lastRate = nextRate = 0.0f;
    wrongFor = rightFor = 0.0f;
    SetWrongWay(false);
}

void WrongWayDetector::SetWrongWay(bool value) {
    if (isWrongWay == value) return;
    isWrongWay = value;
    changedWrongWay.Invoke(value);
}

void WrongWayDetector::Update() {
    const float dt = platform::Time::DeltaTime();
    // The rates below divide by dt, so a stopped clock must leave before them; the timers hold
    // too.
    if (!(dt > 0.0f)) return;
    Tracker* car = tracker.Get();
    Checkpoint* last = car ? car->lastCheckpoint.Get() : nullptr;
    Checkpoint* next = car ? car->nextCheckpoint.Get() : nullptr;
    if (!car || car->isDead || !last || !next) {
        // A car respawns at its last checkpoint facing the right way, whichever way it crossed it.
        if (car && car->isDead) respawned = true;
        // Resetting clears both conditions, so the following dead frames skip it.
        if (hasDistances || isWrongWay) ResetWatch();
        return;
    }
    const platform::Vector3 at =
        car->ThisTransform() ? car->ThisTransform()->Position() : transform()->Position();
    const float toLast = PlanarDistance(at, last->GetThisPosition());
    const float toNext = PlanarDistance(at, next->GetThisPosition());
    // A passage changes what the distances are measured to: their jump is no motion.
    const bool passage = hasDistances && (last != watchedLast.Get() || next != watchedNext.Get() ||
                                          car->increase != watchedTrackerIncrease);
    if (!hasDistances || passage) {
        if (passage) respawned = false;
        watchedLast = last;
        watchedNext = next;
        watchedTrackerIncrease = car->increase;
        // The first frame after a respawn is no passage, so respawned is still set here and
        // overrides a backwards crossing.
        watchedIncrease = car->increase || respawned;
        hasDistances = true;
        lastDistance = toLast;
        nextDistance = toNext;
        lastRate = nextRate = 0.0f;
        // Only the evidence restarts; a sign already showing stays until rightFor reaches
        // clearTime.
        wrongFor = 0.0f;
        return;
    }
    // A 0.02 s frame with 0.25 s smoothing moves each rate 8% towards its new value; the caps
    // prevent overshoot and division by zero.
    const float blend = std::min(1.0f, dt / std::max(rateSmoothTime, 1e-4f));
    lastRate += ((toLast - lastDistance) / dt - lastRate) * blend;
    nextRate += ((toNext - nextDistance) / dt - nextRate) * blend;
    lastDistance = toLast;
    nextDistance = toNext;

    const bool crossedBackwards = !watchedIncrease;
    // Closing on the last at 4 m/s while leaving the next at 4 gives 0.5 * (4 + 4) = 4, above the
    // default 3.
    const bool wrong = crossedBackwards ? std::min(lastRate, nextRate) >= wrongSpeed
                                        : 0.5f * (nextRate - lastRate) >= wrongSpeed;
    if (wrong) {
        wrongFor += dt;
        rightFor = 0.0f;
        if (wrongFor >= (crossedBackwards ? passageConfirmTime : confirmTime)) SetWrongWay(true);
    } else {
        rightFor += dt;
        wrongFor = 0.0f;
        if (rightFor >= clearTime) SetWrongWay(false);
    }
}

} // namespace game
