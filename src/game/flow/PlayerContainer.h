// One player of a game: colour, name, the selection slot used and the palette index of the colour.
// A plain record made by the game manager from the player selection.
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
};

} // namespace game
