// RaycastHit: what a ground ray found. groundBox is a checked handle, so a hit kept from an earlier
// frame reads null once the box is gone.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/physics/GroundBox.h"

namespace platform {

struct RaycastHit {
    Vector3 point{};       // world position of the hit
    float distance = 0.0f; // along the ray from its origin (negative for GroundAt above the line's start)
    Vector3 normal{};      // the box's plane normal, facing the ray
    Vector2 localPoint{};  // the hit in the box's local x/y
    // Across the box: u from its left edge (0) to its right edge (1), v from its bottom (0) to its
    // top (1), in the box's own axes.
    Vector2 textureCoord{};
    Ref<GroundBox> groundBox;

    GameObject* gameObject() const { return groundBox ? groundBox->gameObject() : nullptr; }
    Transform* transform() const { return groundBox ? groundBox->transform() : nullptr; }
};

} // namespace platform
