// SwingDamping: how quickly a car stops turning depends on whether a rope holds it. While tied, the
// two ropes hold the car's heading across the rope and a light angular drag lets it follow the
// swing; once free, the car's own (heavy) drag stops the turn the swing gave it within a few degrees,
// so a released car drives on down the road it was swung onto instead of carrying on round, and a
// car that hits a wall is not spun along it.
//
// The free drag is the body's own, as the car was built; only the tied drag is set here.
#pragma once

#include "game/hook/ThrowHook.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Component.h"

namespace game {

class SwingDamping : public platform::Component {
public:
    platform::Ref<platform::Rigidbody2D> thisRigidbody2D; // designer: the car's body
    platform::Ref<ThrowHook> throwHook;                   // designer: the car's hook thrower
    float tiedAngularDrag = 3.0f;                         // designer: 1/s while the ropes are out

    // The body's angular drag when the component woke: the car's drag while free, 1/s.
    float freeAngularDrag = 0.0f;

    void Awake() override;
    void FixedUpdate() override;
};

} // namespace game
