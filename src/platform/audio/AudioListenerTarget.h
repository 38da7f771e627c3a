// Marks the object the audio listener sits on (the camera rig of a one-player race, the centre rig
// of a split screen). The first active one in creation order is used.
#pragma once

#include "platform/scene/Component.h"

namespace platform {

class AudioListenerTarget : public Component {};

} // namespace platform
