#include "scenes/CameraTuning.h"

#include <algorithm>
#include <cmath>

#include "scenes/Tuning.h"

namespace scenes {

namespace {

float AtLeast(float value, float low) {
    return std::isfinite(value) ? std::max(value, low) : low;
}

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
    return reach > 0.0f && std::isfinite(reach) ? reach : fallback;
}

} // namespace

game::CameraLookAheadDef CameraTuning::Load(const Tuning& tuning) {
    game::CameraLookAheadDef d;
    d.aheadSeconds = AtLeast(tuning.Float("camera.aheadSeconds", d.aheadSeconds), 0.0f);
    d.carHalfLength = CarHalfLength(tuning, d.carHalfLength);
    d.aheadMargin = AtLeast(tuning.Float("camera.aheadMargin", d.aheadMargin), 0.0f);
    d.behindMargin = AtLeast(tuning.Float("camera.behindMargin", d.behindMargin), 0.0f);
    d.followAllowance = AtLeast(tuning.Float("camera.followAllowance", d.followAllowance), 0.0f);
    d.minHalfExtent = AtLeast(tuning.Float("camera.minHalfExtent", d.minHalfExtent), 1.0f);
    d.offsetSmoothTime = AtLeast(tuning.Float("camera.offsetSmoothTime", d.offsetSmoothTime), 0.01f);
    d.zoomSmoothTime = AtLeast(tuning.Float("camera.zoomSmoothTime", d.zoomSmoothTime), 0.01f);
    d.headingMinSpeed = AtLeast(tuning.Float("camera.headingMinSpeed", d.headingMinSpeed), 0.01f);
    d.deathHoldTime = AtLeast(tuning.Float("camera.deathHoldTime", d.deathHoldTime), 0.0f);
    d.deathGlideTime = AtLeast(tuning.Float("camera.deathGlideTime", d.deathGlideTime), 0.0f);
    d.clearMargin = AtLeast(tuning.Float("camera.clearMargin", d.clearMargin), 0.0f);
    d.maxClearZoom = AtLeast(tuning.Float("camera.maxClearZoom", d.maxClearZoom), 1.0f);
    return d;
}

} // namespace scenes
