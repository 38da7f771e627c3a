/*
 * Samples the car's pose against the race clock into run. Begin takes sample 0 and sets lastPose
 * and lastTime; LateUpdate then fills in the sample times that fell due since the previous frame,
 * and Finish runs it once more before closing. When the storage is full, Take ends the recording,
 * and Finish returns false.
 */
#include "game/race/GhostRecorder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/hook/RopeScript.h"
#include "game/hook/ThrowHook.h"
#include "game/race/RaceTracker.h"
#include "game/vehicle/CarEngine.h"
#include "game/vehicle/FrictionDetection.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace game {

using platform::Vector2;

size_t GhostRecorder::Capacity() const {
    const int rate = std::clamp(sampleRate, GhostRun::minSampleRate, GhostRun::maxSampleRate);
    const float seconds = std::max(maxSeconds, 0.0f);
    // The added 1 is the sample at time 0. The defaults, 300 s at 20 a second, want 6001 samples
    // and are cut to maxSamples, 6000.
    const double wanted = std::floor(static_cast<double>(seconds) * rate) + 1.0;
    return static_cast<size_t>(std::min(wanted, static_cast<double>(GhostRun::maxSamples)));
}

GhostRun::Pose GhostRecorder::CurrentPose() const {
    GhostRun::Pose p;
    const platform::Transform* t = transform();
    p.position = t->Position().XY();
    const Vector2 heading = t->Right().XY();
    p.angle = std::atan2(heading.y, heading.x);
    const CarEngine* e = engine.Get();
    p.shown = gameObject()->ActiveInHierarchy() && !(e && e->hasExploded);
    if (const FrictionDetection* d = detector.Get()) p.side = d->curCarSideIndex;
    p.hookPoint = p.position;
    if (const ThrowHook* h = thrower.Get(); h && h->hasRopes && !h->ropes.empty())
        if (const RopeScript* rope = h->ropes[0].Get()) {
            p.ropeOut = true;
            p.hookPoint = rope->transform()->Position().XY();
        }
    return GhostRun::Quantised(p);
}

void GhostRecorder::Begin(const std::string& playerName) {
    run.sampleRate = std::clamp(sampleRate, GhostRun::minSampleRate, GhostRun::maxSampleRate);
    run.raceTime = 0.0f;
    run.playerName = playerName.substr(0, GhostRun::maxNameBytes);
    run.samples.clear();
    run.samples.reserve(Capacity());
    overflowed = false;
    recording = true;
    lastTime = 0.0f;
    lastPose = CurrentPose();
    Take(lastPose);
}

bool GhostRecorder::Finish(float raceTime) {
    if (!recording) return false;
    // This must come before recording is cleared, or LateUpdate would return at once.
    LateUpdate(); // the samples up to this frame
    recording = false;
    run.raceTime = raceTime;
    return !overflowed && !run.samples.empty();
}

void GhostRecorder::Take(const GhostRun::Pose& pose) {
    if (run.samples.size() >= Capacity()) {
        overflowed = true;
        recording = false;
        return;
    }
    run.samples.push_back(pose);
}

void GhostRecorder::LateUpdate() {
    if (!recording) return;
    const RaceTracker* tracker = raceTracker.Get();
    if (!tracker) return;
    const float now = tracker->raceTime;
    // A clock that has not advanced adds no sample, and the division by now - lastTime below
    // cannot be by zero.
    if (!(now > lastTime)) return;
    const GhostRun::Pose pose = CurrentPose();
    const float step = 1.0f / static_cast<float>(run.sampleRate);
    // The due time comes from the sample count, so rounding does not build up. With 5 samples at
    // 20 a second it is 0.25; frames at 0.24 and 0.28 give f = 0.25. A long frame can yield
    // several samples. Testing recording ends the loop when Take refuses a sample, as the count
    // then stops growing.
    for (float due = static_cast<float>(run.samples.size()) * step; recording && due <= now;
         due = static_cast<float>(run.samples.size()) * step) {
        const float f = std::clamp((due - lastTime) / (now - lastTime), 0.0f, 1.0f);
        GhostRun::Pose between = pose;
        between.position = lastPose.position + (pose.position - lastPose.position) * f;
        // The remainder picks the shorter arc: from 3.0 to -3.0 radians the turn is about 0.28,
        // not -6.0.
        const float turn = std::remainder(pose.angle - lastPose.angle, 2.0f * std::numbers::pi_v<float>);
        between.angle = lastPose.angle + turn * f;
        // With the hook out in just one of the two frames there is nothing to interpolate between,
        // so the later frame's point stands.
        if (pose.ropeOut && lastPose.ropeOut)
            between.hookPoint = lastPose.hookPoint + (pose.hookPoint - lastPose.hookPoint) * f;
        // A car that jumped (a respawn) is not drawn gliding there: the later frame's pose.
        if (pose.shown != lastPose.shown) between = pose;
        Take(GhostRun::Quantised(between));
    }
    lastPose = pose;
    lastTime = now;
}

} // namespace game
