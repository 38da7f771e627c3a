#include "Noise.h"

namespace sfxgen {

float Noise::Uniform() {
    // xorshift32: tiny, fast and more than random enough for sound.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
}

float Noise::PinkFrom(float w) {
    // Paul Kellet's refined filter: seven one-pole sections approximating a 1/f slope.
    b0 = 0.99886f * b0 + w * 0.0555179f;
    b1 = 0.99332f * b1 + w * 0.0750759f;
    b2 = 0.96900f * b2 + w * 0.1538520f;
    b3 = 0.86650f * b3 + w * 0.3104856f;
    b4 = 0.55000f * b4 + w * 0.5329522f;
    b5 = -0.7616f * b5 - w * 0.0168980f;
    const float pink = b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362f;
    b6 = w * 0.115926f;
    return pink * 0.2f;
}

float Noise::BrownFrom(float w) {
    // Leaky integration keeps it from wandering off.
    brown = 0.995f * brown + 0.06f * w;
    return brown * 1.6f;
}

} // namespace sfxgen
