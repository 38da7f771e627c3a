// Marks the object that carries the audio listener (with an AudioListenerTarget and a FollowRig).
// The game manager hangs it under the first camera in a one-player race and lets it follow the
// centre rig in a split screen; this component only tells the manager where it is.
#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace game {

class AudioListenerRig : public platform::Component {
public:
    platform::Ref<platform::Transform> thisTransform; // designer

    platform::Transform* ThisTransform() const { return thisTransform.Get(); }
};

} // namespace game
