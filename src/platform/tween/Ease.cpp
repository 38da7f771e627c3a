/*
 * Every curve clamps its input through Clamp01 before applying its formula, and Evaluate only
 * picks the curve by type.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {
float Clamp01(float t) {
    // NaN is the one value unequal to itself; it becomes 0 here because std::clamp would pass it
    // through.
    return (t == t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
}
constexpr float kHalfPi = std::numbers::pi_v<float> * 0.5f;
} // namespace

float Ease::Evaluate(Type type, float t) {
    switch (type) {
    case Type::Linear: return Linear(t);
    case Type::InSine: return InSine(t);
    case Type::OutSine: return OutSine(t);
    case Type::InOutSine: return InOutSine(t);
    case Type::InCubic: return InCubic(t);
    case Type::OutCubic: return OutCubic(t);
    case Type::InOutCubic: return InOutCubic(t);
    }
    // Reached only by a value outside the enum.
    return Linear(t);
}

float Ease::Linear(float t) {
    return Clamp01(t);
}

float Ease::InSine(float t) {
    t = Clamp01(t);
    // Gives exactly 1 at the end, whatever the rounding of kHalfPi does to the cosine.
    if (t >= 1.0f) return 1.0f;
    return 1.0f - std::cos(t * kHalfPi);
}

float Ease::OutSine(float t) {
    t = Clamp01(t);
    if (t >= 1.0f) return 1.0f;
    return std::sin(t * kHalfPi);
}

float Ease::InOutSine(float t) {
    t = Clamp01(t);
    if (t >= 1.0f) return 1.0f;
    return 0.5f * (1.0f - std::cos(std::numbers::pi_v<float> * t));
}

float Ease::InCubic(float t) {
    t = Clamp01(t);
    return t * t * t;
}

float Ease::OutCubic(float t) {
    float u = 1.0f - Clamp01(t);
    return 1.0f - u * u * u;
}

float Ease::InOutCubic(float t) {
    t = Clamp01(t);
    if (t < 0.5f) return 4.0f * t * t * t;
    // u falls from 1 to 0 over the second half: t = 0.75 gives u = 0.5 and a result of 0.9375.
    // Both halves meet at 0.5.
    float u = -2.0f * t + 2.0f;
    return 1.0f - u * u * u * 0.5f;
}

} // namespace platform
