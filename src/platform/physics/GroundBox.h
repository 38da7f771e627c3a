// GroundBox: a flat rectangle in the x/y plane of its object (at the object's z, turned and scaled
// with its transform) that ground rays hit; ground sprites carry one so that a car can find the
// artwork under it. It takes no part in the 2D simulation. The object's layer is matched against
// the ray's layer mask.
#pragma once

#include "platform/core/Vector2.h"
#include "platform/scene/Component.h"

namespace platform {

struct Ray;
struct RaycastHit;

class GroundBox : public Component {
public:
    // Designer values, in local units of the object.
    Vector2 size{1.0f, 1.0f};
    Vector2 center{};
    // When two boxes are hit at the same distance (sprites side by side at one z), the higher
    // order wins, as the sprite drawn on top does.
    int order = 0;

    // Hit of the ray within [minDistance, maxDistance] along its normalised direction.
    bool Raycast(const Ray& ray, float minDistance, float maxDistance, RaycastHit& hit) const;
    // True when the world point, seen along the box's normal, lies on the box.
    bool Contains(Vector2 worldPoint) const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace platform
