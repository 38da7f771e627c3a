// CarFlipAnimation: shows a flip as the car rolling over about its long axis. The road detector
// puts the new side on the car at once (grip, mass and collider change in that frame); this only
// draws the roll: the car's pictures narrow to an edge while the side it left still shows, the new
// side shows from the half-way point as they widen again, and the car is drawn a little larger in
// the middle of the roll, as if lifted. After duration seconds of game time the pictures are at
// their own size with the new side's sprites. Nothing here touches the physics.
#pragma once

#include <memory>
#include <vector>

#include "game/vehicle/CarSide.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/scene/Component.h"

namespace platform {
class SpriteRenderer;
class Transform;
} // namespace platform

namespace game {

class FrictionDetection;

class CarFlipAnimation : public platform::Component {
public:
    // Designer values.
    platform::Ref<FrictionDetection> frictionDetection; // the car's side keeper, whose flips it shows
    platform::Ref<platform::SpriteRenderer> body;       // shows a side's carSprite
    platform::Ref<platform::SpriteRenderer> outline;    // shows a side's carSpriteOutline
    float duration = 0.3f;                              // seconds of one roll
    float lift = 0.15f;                                 // extra drawn size at the middle of the roll

    // Run-time values.
    bool isPlaying = false;
    float time = 0.0f;                       // seconds into the roll
    std::shared_ptr<const CarSide> fromSide; // the side shown in the first half

    // The drawn scale across the car (its width) and overall (the lift) at a share of the roll.
    static platform::Vector3 ScaleAt(float share, float lift);

    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Handler of the road detector's flip.
    void OnFlipped(const std::shared_ptr<const CarSide>& previous);

private:
    void Show(const CarSide* side);
    void SetScale(platform::Vector3 scale);
    void Finish();
};

} // namespace game
