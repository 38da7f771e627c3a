// BoxCollider2D: a rectangle of the given size centred on offset, in the object's local space.
#pragma once

#include "platform/physics/Collider2D.h"

namespace platform {

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1.0f, 1.0f}; // designer value, local units

    void SetSize(Vector2 value);

protected:
    void BuildShapes(ShapeBuilder& builder) override;
};

} // namespace platform
