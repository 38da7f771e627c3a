// Clickable: a marker that tags an object as one the player may click. It has no behaviour; scene
// logic looks for it.
#pragma once

#include "platform/scene/Component.h"

namespace game {

class Clickable : public platform::Component {};

} // namespace game
