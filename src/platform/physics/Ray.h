// Ray: a half line from origin along direction (any length; casts normalise it).
#pragma once

#include "platform/core/Vector3.h"

namespace platform {

struct Ray {
    Vector3 origin{};
    Vector3 direction{};

    constexpr Ray() = default;
    constexpr Ray(Vector3 o, Vector3 d) : origin(o), direction(d) {}

    Vector3 GetPoint(float distance) const { return origin + direction.Normalized() * distance; }
};

} // namespace platform
