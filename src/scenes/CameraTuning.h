// Reads the cameras' look-ahead and zoom ("camera" section of tuning.json) into its Def. The car's
// half length is not a camera value: it is the reach of the car's outline ahead of its centre, taken
// from the sides' colliders ("car.sides"), so a longer car widens the view by itself.
#pragma once

#include "game/camera/CameraLookAheadDef.h"

namespace scenes {

class Tuning;

class CameraTuning {
public:
    // Missing or ill-typed values keep the Def's defaults; values out of range are brought into it.
    static game::CameraLookAheadDef Load(const Tuning& tuning);
};

} // namespace scenes
