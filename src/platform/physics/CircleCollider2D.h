// CircleCollider2D: a disc of the given radius around offset, in the object's local space. Under a
// non-uniform scale the larger axis sets the radius.
#pragma once

#include "platform/physics/Collider2D.h"

namespace platform {

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f; // designer value, local units

    void SetRadius(float value);

protected:
    void BuildShapes(ShapeBuilder& builder) override;
};

} // namespace platform
