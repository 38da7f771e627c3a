// SliderSoundPlayer: the sound players that belong to one touch slider (picked up, dragged, let
// go); the slider sounds use places 0, 1 and 2.
#pragma once

#include <vector>

#include "game/audio/SoundPlayer.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace game {

class SliderSoundPlayer : public platform::Component {
public:
    std::vector<platform::Ref<SoundPlayer>> SliderSoundPlayers; // designer
};

} // namespace game
