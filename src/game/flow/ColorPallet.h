// The players' palette: colour i is called colorNames[i]. A player's name is the name of the colour
// they chose.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Color.h"

namespace game {

struct ColorPallet {
    std::vector<platform::Color> colors;
    std::vector<std::string> colorNames;
};

} // namespace game
