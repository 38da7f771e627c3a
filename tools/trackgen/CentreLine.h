// A closed centre line: control points smoothed with a centripetal Catmull-Rom spline and resampled
// at an even spacing, so that arc length, position and direction can be asked anywhere along it.
#pragma once

#include <vector>

#include "platform/core/Vector2.h"

namespace trackgen {

class CentreLine {
public:
    // controlPoints in driving order, closed (the last joins the first); step is the resampling
    // spacing in metres.
    CentreLine(const std::vector<platform::Vector2>& controlPoints, float step);

    float Length() const { return length; }
    // Arc length s is taken modulo Length().
    platform::Vector2 PositionAt(float s) const;
    platform::Vector2 DirectionAt(float s) const; // unit, along the driving direction
    // Unsigned curvature (1 / radius) near s.
    float CurvatureAt(float s) const;

    // The evenly spaced samples: samples()[i] lies at arc length i * Step().
    const std::vector<platform::Vector2>& Samples() const { return samples; }
    float Step() const { return step; }

private:
    std::vector<platform::Vector2> samples;
    std::vector<float> curvature;
    float step;
    float length = 0.0f;

    float Wrap(float s) const;
};

} // namespace trackgen
