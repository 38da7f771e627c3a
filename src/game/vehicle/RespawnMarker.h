// Shows where a dead car will come back and that it is about to: while the car's respawn timer runs,
// a ghost of the car (its own picture in its own colour, see-through) blinks at the respawn point,
// where the tracker has already put the hidden car. The blinking quickens over the last
// hurryTime seconds. Game time: it stands still while play is stopped. The landing (an object under
// the car whose trigger kicks up dust) is off while the car is away and comes on with its return.
#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class SpriteRenderer;
}

namespace game {

class RespawnTimer;

class RespawnMarker : public platform::Component {
public:
    // Designer values.
    platform::Ref<RespawnTimer> respawnTimer;           // the car's timer
    platform::Ref<platform::SpriteRenderer> carPicture; // the car's body, copied by the ghost
    platform::Ref<platform::SpriteRenderer> ghost;      // the ghost, on a child of the car
    platform::Ref<platform::GameObject> landing;        // on while the car is shown (optional)
    float ghostAlpha = 0.6f;                            // opacity of the ghost when lit
    float blinkPeriod = 0.4f;                           // seconds of one on-off cycle
    float hurryTime = 0.6f;                             // seconds before the return it blinks twice as fast

    // Run-time values.
    bool isShowing = false;

    void Awake() override;
    void LateUpdate() override;

    // Whether the ghost is lit at a time before the respawn (seconds left).
    bool IsLit(float secondsLeft) const;
};

} // namespace game
