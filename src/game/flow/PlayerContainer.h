// One player of a game: colour, name, the selection slot used and the palette index of the colour,
// and who drives: a person (computerLevel empty) or a computer driver of the named level
// ("casual", "expert"). A plain record made by the game manager from the player and level
// selection. A person may race the ghost of the track's best run in their own view.
#pragma once

#include <string>
#include <utility>

#include "platform/core/Color.h"

namespace game {

struct PlayerContainer {
    PlayerContainer(platform::Color playerColor, std::string playerName, int playerCorner, int playerColorId)
        : playerColor(playerColor), playerName(std::move(playerName)), playerCorner(playerCorner),
          playerColorId(playerColorId) {}

    platform::Color playerColor;
    std::string playerName;
    // Stored with the player; nothing during a race reads these two.
    int playerCorner = 0;
    int playerColorId = 0;
    // Empty for a person; else the level of the computer driver that drives this car.
    std::string computerLevel;
    // A person's choice: the best run of the track drives beside them in their view.
    bool ghost = false;

    bool IsComputer() const { return !computerLevel.empty(); }
};

} // namespace game
