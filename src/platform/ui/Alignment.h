// Alignment: the nine anchor points of a box, used for text inside its rectangle and for the
// children of a layout group inside its padding.
#pragma once

#include "platform/core/Vector2.h"

namespace platform {

enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Where the alignment sits in a box: x from 0 (left) to 1 (right), y from 0 (bottom) to 1 (top).
constexpr Vector2 AlignmentPoint(Alignment a) {
    const int i = static_cast<int>(a);
    const float column = static_cast<float>(i % 3) * 0.5f;
    const float row = 1.0f - static_cast<float>(i / 3) * 0.5f;
    return {column, row};
}

} // namespace platform
