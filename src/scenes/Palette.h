// The players' palette from assets/config/tuning.json ("players.palette": a list of
// {"name", "color"}), with a built-in palette when the file has none.
#pragma once

#include "game/flow/ColorPallet.h"

namespace scenes {

class Tuning;

class Palette {
public:
    static game::ColorPallet FromTuning(const Tuning& tuning);
    static const game::ColorPallet& Game();
};

} // namespace scenes
