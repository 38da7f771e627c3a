// Marks a car object as a player's car. No behaviour of its own.
#pragma once

#include "platform/scene/Component.h"

namespace game {

class Player : public platform::Component {};

} // namespace game
