#include "game/effects/EffectRandom.h"

#include <random>

namespace game {

namespace {
std::mt19937& Generator() {
    static std::mt19937 generator(5489u);
    return generator;
}

// Uniform in [0, 1).
float Unit() {
    // 24 random bits fill a float's mantissa exactly.
    return static_cast<float>(Generator()() >> 8) * (1.0f / 16777216.0f);
}
} // namespace

void EffectRandom::Seed(uint32_t seed) {
    Generator().seed(seed);
}

float EffectRandom::Range(float min, float max) {
    return min + (max - min) * Unit();
}

platform::Vector2 EffectRandom::InsideUnitCircle() {
    // Rejection from the square keeps the density uniform over the disc.
    for (;;) {
        const platform::Vector2 p{Unit() * 2.0f - 1.0f, Unit() * 2.0f - 1.0f};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

platform::Vector3 EffectRandom::InsideUnitSphere() {
    for (;;) {
        const platform::Vector3 p{Unit() * 2.0f - 1.0f, Unit() * 2.0f - 1.0f, Unit() * 2.0f - 1.0f};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

} // namespace game
