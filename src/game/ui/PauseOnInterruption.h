// Pauses a running race when the player is interrupted: the window loses focus, or a game pad
// is unplugged. The race is kept; the pause menu shows, as if the pause button had been pressed.
#pragma once

#include "platform/scene/Component.h"

namespace game {

class PauseOnInterruption : public platform::Component {
public:
    void OnFocusChanged(bool focused);
    void OnPadDisconnected(int slot);

    // True when a race runs unpaused and unfinished.
    static bool RaceRunning();
    static void PauseRace();
};

} // namespace game
