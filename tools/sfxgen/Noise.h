// Deterministic noise for the synthesiser: the same seed gives the same sound on every run, so the
// generated files only change when a recipe does.
#pragma once

#include <cstdint>

namespace sfxgen {

class Noise {
public:
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}

    // Uniform in [0, 1).
    float Uniform();
    float Uniform(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
    // White noise in [-1, 1).
    float White() { return 2.0f * Uniform() - 1.0f; }
    // Pink (-3 dB per octave) noise of roughly unit peak.
    float Pink() { return PinkFrom(White()); }
    // Brown (-6 dB per octave) noise of roughly unit peak.
    float Brown() { return BrownFrom(White()); }
    // The same colourings applied to white samples from elsewhere (a loop's own noise).
    float PinkFrom(float white);
    float BrownFrom(float white);

private:
    std::uint32_t state;
    float b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
    float brown = 0;
};

} // namespace sfxgen
