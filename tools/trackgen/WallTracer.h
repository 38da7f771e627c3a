// Walls for any layout: the edge of the drivable corridor (road and dirt of every route, forks
// included) traced on the corridor field with marching squares into closed polylines, then thinned
// to the few points that keep each within a tolerance of the traced line.
#pragma once

#include <vector>

#include "CorridorField.h"
#include "platform/core/Vector2.h"

namespace trackgen {

class WallTracer {
public:
    // Every closed contour where the field's distance equals halfWidth, in world units, each
    // simplified to within tolerance metres; consecutive points stay at least minSegment apart.
    static std::vector<std::vector<platform::Vector2>> Trace(const CorridorField& field, float halfWidth,
                                                             float tolerance, float minSegment);
    // Douglas-Peucker on a closed polyline.
    static std::vector<platform::Vector2> Simplify(const std::vector<platform::Vector2>& loop,
                                                   float tolerance);
};

} // namespace trackgen
