// The title page's race buttons: each starts a race on the first track for its number of players,
// named and coloured after the first colours of the palette, as the player selection would.
#pragma once

#include "game/flow/ColorPallet.h"
#include "platform/scene/Component.h"

namespace game {

class QuickStart : public platform::Component {
public:
    int players = 1;   // designer
    int laps = 3;      // designer
    int trackIndex = 0; // designer
    ColorPallet palette; // designer

    void StartRace();
    void Quit();
};

} // namespace game
