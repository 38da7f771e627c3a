// CarArt: the recipes of the cars' pictures. Cars are seen from above facing +x (right), drawn in
// white and greys so the player's colour, which multiplies them, shows through. At 40 pixels per
// metre a car picture is 2.2 m x 1.1 m, the size of its collider.
#pragma once

#include "Canvas.h"

namespace cargen {

class CarArt {
public:
    static constexpr int kCarWidth = 88;
    static constexpr int kCarHeight = 44;
    static constexpr int kOutlineMargin = 3;
    static constexpr int kExplosionFrame = 64;
    static constexpr int kExplosionFrames = 8;
    static constexpr int kSmokeFrame = 32;
    static constexpr int kSmokeFrames = 4;
    static constexpr int kBlastRingFrame = 64;
    static constexpr int kBlastRingFrames = 6;
    static constexpr int kScorchSize = 64;
    static constexpr int kDebrisFrame = 24;
    static constexpr int kDebrisFrames = 4;
    static constexpr int kDustRingSize = 64;

    // Side 0, wheels down: bonnet with stripes, windscreen, roof with a number roundel, spoiler.
    static Canvas WheelsDown();
    // Side 1, roof down: floor pan, engine, axles, drive shaft, exhaust, tank.
    static Canvas RoofDown();
    // A dark rim around a car picture, kOutlineMargin pixels larger on every side.
    static Canvas Outline(const Canvas& car);
    // Frames side by side: a fireball that swells, cools and turns to smoke.
    static Canvas ExplosionStrip();
    // Frames side by side: a grey puff that grows and thins out.
    static Canvas SmokeStrip();
    // Frames side by side: the flash of a blast, a white-hot disc that opens into a thinning ring.
    static Canvas BlastRingStrip();
    // A burnt patch with a ragged edge, left on the ground where a car blew up.
    static Canvas Scorch();
    // The burnt-out shell left where a car blew up: the wheels-down car, charred, with embers.
    // Not tinted: it keeps its own colours.
    static Canvas Wreck();
    // Frames side by side, pieces thrown off by a blow-up: a wheel, the bonnet, a door (both light,
    // tinted by the player's colour) and the rear spoiler.
    static Canvas DebrisStrip();
    // A soft ring of dust pushed out by the blast (it grows with the explosion).
    static Canvas DustRing();
};

} // namespace cargen
