// Tells when a car is being driven the wrong way round the track, for the "WRONG WAY" sign of its
// player's display. It watches the car's tracker and measures how the car's distances to the
// checkpoint it passed last and to the one it must reach next change:
//  - after a passage the right way, the car is going the wrong way when it closes on the last
//    checkpoint while drawing away from the next one, at wrongSpeed or more (half the difference of
//    the two rates), for confirmTime;
//  - after a passage the wrong way (a checkpoint crossed backwards), when it draws away from both at
//    wrongSpeed or more, for passageConfirmTime: the crossing already said which way it goes.
// The sign goes when the condition has failed for clearTime, and at once when the car dies. A car
// respawns at its last checkpoint facing the right way, so until its next passage it is judged as
// after a passage the right way, even if it had crossed that checkpoint backwards (else a road that
// leads away from the next checkpoint at first, as into a hairpin, would show the sign at once).
// Swinging round a hairpin the right way never closes on the last checkpoint while leaving the next
// one behind, and a full turn round the hook (about 1.2 s backwards at top speed on a 6 m rope) is
// shorter than confirmTime. The rates are smoothed over rateSmoothTime; they restart whenever the
// tracker changes its checkpoints. Game time: it stands still while play is stopped.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class Rigidbody2D;
}

namespace game {

class Checkpoint;
class Tracker;

class WrongWayDetector : public platform::Component {
public:
    // Designer values.
    platform::Ref<Tracker> tracker;  // the car's tracker
    float wrongSpeed = 3.0f;         // metres per second the car must go the wrong way
    float confirmTime = 1.5f;        // seconds, between checkpoints
    float passageConfirmTime = 0.3f; // seconds, after a checkpoint crossed backwards
    float clearTime = 0.5f;          // seconds without the condition before the sign goes
    float rateSmoothTime = 0.25f;    // seconds, smoothing of the distance rates

    // Run-time values.
    platform::Ref<Checkpoint> watchedLast; // the checkpoints the distances below belong to
    platform::Ref<Checkpoint> watchedNext;
    bool watchedIncrease = false;        // the direction of the tracker's latest passage (right way
                                         // after a respawn until the next passage)
    bool watchedTrackerIncrease = false; // the tracker's own value of it
    bool respawned = false;              // no passage since the car last respawned
    bool hasDistances = false;
    float lastDistance = 0.0f; // metres to the checkpoint passed last
    float nextDistance = 0.0f; // metres to the checkpoint to reach next
    float lastRate = 0.0f;     // metres per second, smoothed; > 0: drawing away
    float nextRate = 0.0f;
    float wrongFor = 0.0f; // seconds the condition has held
    float rightFor = 0.0f; // seconds it has not
    bool isWrongWay = false;
    platform::Event<bool> changedWrongWay; // raised when isWrongWay changes

    void OnEnable() override;
    void Update() override;

    bool IsWrongWay() const { return isWrongWay; }
    // Forgets everything measured; the sign goes.
    void ResetWatch();

private:
    void SetWrongWay(bool value);
};

} // namespace game
