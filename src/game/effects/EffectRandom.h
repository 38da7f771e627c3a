// EffectRandom: the random draws of the effects (uniform numbers, points inside the unit circle and
// the unit sphere) from one seeded generator, so a run with the same seed repeats exactly.
#pragma once

#include <cstdint>

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace game {

class EffectRandom {
public:
    static void Seed(uint32_t seed);
    // Uniform between min and max (either order; min when they are equal).
    static float Range(float min, float max);
    static platform::Vector2 InsideUnitCircle();
    static platform::Vector3 InsideUnitSphere();
};

} // namespace game
