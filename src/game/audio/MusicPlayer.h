// MusicPlayer: marks the object that carries the menu music's audio source; the music itself is the
// source's designer settings (its clip, looping, playing on wake).
#pragma once

#include "platform/scene/Component.h"

namespace game {

class MusicPlayer : public platform::Component {};

} // namespace game
