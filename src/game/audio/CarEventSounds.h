// CarEventSounds: the sounds of what a car does in a race besides its engine: the hook thrown, the
// hook gripping (the head of the first rope arriving), the ropes let go, a flip, a new lap and the
// finish. It sits on the car beside the components it listens to, and plays pre-made sound effects
// (children of the car, made once with it), so a race frame allocates nothing for a sound.
//
// - Flip: the road detector's side in use changed. Only a flip changes it; its picture event is no
//   sign, as the race build raises it too (to show the flip button's picture).
// - Lap and finish: the tracker's lapUp marks a lap; whether it was the finishing one is known only
//   after the race tracker has handled the same lap (it sets the tracker's finished flag further down
//   that call), so the choice is made in LateUpdate: the fanfare for the lap that finished the race,
//   the chime for any other, and nothing for laps driven after the finish.
// - Hook: the thrower keeps its ropes in public state and has no events of its own for these
//   moments, so LateUpdate compares that state with the last frame's: ropes out (throw), the first
//   rope's head arrived (grip), ropes gone while the car can still steer (release; ropes lost by
//   death or by the race teardown make no release sound, the explosion is what is heard). The side
//   in use is watched the same way.
//
// The lap subscription is the car's own (made when this component wakes, removed when it goes), not
// part of a race's wiring. The thrower is taken from the car when left unset: the hook is added to
// a car after the car's recipe has run.
#pragma once

#include "game/audio/SoundEffect.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace game {

class FrictionDetection;
class ThrowHook;
class Tracker;

class CarEventSounds : public platform::Component {
public:
    // Designer values: what is listened to, and the effects played (any may be left unset).
    platform::Ref<ThrowHook> throwHook; // the car's own when unset
    platform::Ref<FrictionDetection> frictionDetection;
    platform::Ref<Tracker> tracker;
    platform::Ref<SoundEffect> hookThrowSound;
    platform::Ref<SoundEffect> hookGripSound;
    platform::Ref<SoundEffect> ropeReleaseSound;
    platform::Ref<SoundEffect> flipSound;
    platform::Ref<SoundEffect> lapSound;
    platform::Ref<SoundEffect> finishSound;

    // Run-time values: the state seen at the end of the last frame.
    bool hadRopes = false;
    bool hadGrip = false;
    int lastSide = 0;
    bool wasFinished = false;
    bool lapPending = false;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Handler of the tracker's new lap.
    void OnLapUp();

private:
    static void Play(const platform::Ref<SoundEffect>& sound);
    bool FirstRopeArrived() const;
    // Takes the watched state as it is now, so that switching on never sounds an old change.
    void Settle();

    platform::Ref<Tracker> subscribedTracker;
};

} // namespace game
