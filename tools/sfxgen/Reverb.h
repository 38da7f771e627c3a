// A small mono room: parallel damped combs into series all-passes (the classic Schroeder layout).
// Enough to give chimes, the fanfare and the music some air.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace sfxgen {

class Reverb {
public:
    // roomSize 0..1 sets the tail length, damping 0..1 how fast highs die in it.
    Reverb(float roomSize, float damping);

    float Process(float in);

    // Mixes the room into a buffer. A circular buffer (a loop) is run twice so that the tail from its
    // end continues into its start.
    void Apply(std::vector<float>& buffer, float wet, float dry, bool circular);

private:
    struct Comb {
        std::vector<float> line;
        std::size_t pos = 0;
        float filter = 0.0f;
    };
    struct AllPass {
        std::vector<float> line;
        std::size_t pos = 0;
    };
    std::array<Comb, 8> combs;
    std::array<AllPass, 4> allPasses;
    float feedback;
    float damp;
};

} // namespace sfxgen
