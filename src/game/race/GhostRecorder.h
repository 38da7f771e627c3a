// GhostRecorder: records its car's run for the ghost of a track's best run. Switched on by the game
// manager for a person's car at the race build (Begin) and closed when that car finishes
// (Finish), it writes the car's pose, side, visibility and hook at sampleRate samples a second of
// race time. The race clock moves in whole frames, so a sample that falls between two frames is
// taken between the poses of those frames (position linearly, heading along the shorter arc); the
// states are those of the later frame.
//
// The samples' storage is reserved once for maxSeconds of racing (kept between races), so a
// recording allocates nothing during play; a run longer than that stops recording and is not kept.
#pragma once

#include "game/persistence/GhostRun.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace game {

class CarEngine;
class FrictionDetection;
class RaceTracker;
class ThrowHook;

class GhostRecorder : public platform::Component {
public:
    // Designer values.
    platform::Ref<RaceTracker> raceTracker;
    platform::Ref<CarEngine> engine;
    platform::Ref<FrictionDetection> detector;
    platform::Ref<ThrowHook> thrower;
    static constexpr int defaultSampleRate = GhostRun::defaultSampleRate;
    static constexpr float defaultMaxSeconds = 300.0f;
    int sampleRate = defaultSampleRate;   // samples per second of race time
    float maxSeconds = defaultMaxSeconds; // the longest run it keeps

    // Starts a fresh recording at race time 0 from where the car stands.
    void Begin(const std::string& playerName);
    // Ends the recording at the car's finish; true when the whole run was recorded.
    bool Finish(float raceTime);
    void Stop() { recording = false; }
    bool IsRecording() const { return recording; }
    bool Overflowed() const { return overflowed; }
    const GhostRun& Run() const { return run; }

    // The car's pose now, as a sample would hold it.
    GhostRun::Pose CurrentPose() const;

    void LateUpdate() override;

private:
    size_t Capacity() const;
    void Take(const GhostRun::Pose& pose);

    GhostRun run;
    bool recording = false;
    bool overflowed = false;
    GhostRun::Pose lastPose;
    float lastTime = 0.0f;
};

} // namespace game
