// PlayerInput: announces a press of the primary pointer: every frame while the primary mouse button
// is held, or in the frame a single finger touches the screen.
#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"

namespace game {

class PlayerInput : public platform::Component {
public:
    platform::Event<> HasClicked;

    void Update() override;
};

} // namespace game
