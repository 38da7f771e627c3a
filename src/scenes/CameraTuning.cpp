/*
 * Fills the camera's look-ahead settings by starting from the Def's own defaults and letting each
 * "camera" key replace one field within its limits. The car's half length takes another route: it
 * is measured from the side colliders, and the Def's value stays when they yield nothing usable.
 */
#include "scenes/CameraTuning.h"

#include <algorithm>
#include <cmath>

#include "scenes/Tuning.h"

namespace scenes {

namespace {

// The farthest any side's collider reaches along the car's axis, or fallback when none is given.
float CarHalfLength(const Tuning& tuning, float fallback) {
    const nlohmann::json* sides = tuning.Node("car.sides");
    float reach = 0.0f;
    if (sides && sides->is_array())
        for (const nlohmann::json& side : *sides) {
            const auto collider = side.is_object() ? side.find("collider") : side.end();
            if (!side.is_object() || collider == side.end() || !collider->is_array()) continue;
            for (const nlohmann::json& point : *collider)
                if (point.is_array() && point.size() == 2 && point[0].is_number())
                    reach = std::max(reach, std::fabs(point[0].get<float>()));
        }
    // A reach of 0 means that no usable point was seen. Front and rear count alike: points at x =
    // 1.1 and x = -1.1 both give 1.1, and the largest value over all the sides wins.
    return reach > 0.0f && std::isfinite(reach) ? reach : fallback;
}

} // namespace

game::CameraLookAheadDef CameraTuning::Load(const Tuning& tuning) {
    constexpr Bounds kSeconds = Bounds::Between(0.0, 60.0);
    constexpr Bounds kMetres = Bounds::Between(0.0, 1.0e3);
    game::CameraLookAheadDef d;
    tuning.Read("camera.aheadSeconds", d.aheadSeconds, kSeconds);
    d.carHalfLength = CarHalfLength(tuning, d.carHalfLength);
    tuning.Read("camera.aheadMargin", d.aheadMargin, kMetres);
    tuning.Read("camera.behindMargin", d.behindMargin, kMetres);
    tuning.Read("camera.followAllowance", d.followAllowance, kMetres);
    tuning.Read("camera.minHalfExtent", d.minHalfExtent, Bounds::Between(1.0, 1.0e3));
    // The smoothing times and the heading speed have lower limits of 0.01 instead of 0, so a zero
    // in the file cannot reach the Def.
    tuning.Read("camera.offsetSmoothTime", d.offsetSmoothTime, Bounds::Between(0.01, 60.0));
    tuning.Read("camera.zoomSmoothTime", d.zoomSmoothTime, Bounds::Between(0.01, 60.0));
    tuning.Read("camera.headingMinSpeed", d.headingMinSpeed, Bounds::Between(0.01, 1.0e3));
    tuning.Read("camera.deathHoldTime", d.deathHoldTime, kSeconds);
    tuning.Read("camera.deathGlideTime", d.deathGlideTime, kSeconds);
    tuning.Read("camera.clearMargin", d.clearMargin, kMetres);
    tuning.Read("camera.maxClearZoom", d.maxClearZoom, Bounds::Between(1.0, 100.0));
    tuning.Read("camera.longSideShare", d.longSideShare, Bounds::Between(0.0, 1.0));
    return d;
}

} // namespace scenes
