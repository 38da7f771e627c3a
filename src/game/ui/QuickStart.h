// The title page's race buttons: each starts a race on the chosen track for its number of players,
// named and coloured after the first colours of the palette, as the player selection would.
#pragma once

#include "game/flow/ColorPallet.h"
#include "game/ui/TrackChooser.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace game {

class QuickStart : public platform::Component {
public:
    int players = 1;   // designer
    int laps = 3;      // designer
    int trackIndex = 0; // designer
    ColorPallet palette; // designer
    platform::Ref<TrackChooser> trackChooser; // designer, may be empty: then trackIndex

    void StartRace();
    void Quit();
};

} // namespace game
