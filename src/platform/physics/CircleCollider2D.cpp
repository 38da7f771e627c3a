/*
 * Describes a disc to the shape builder and asks for a rebuild when its radius is set.
 */
#include "platform/physics/CircleCollider2D.h"

#include "platform/physics/ShapeBuilder.h"

namespace platform {

void CircleCollider2D::SetRadius(float value) {
    radius = value;
    Rebuild();
}

void CircleCollider2D::BuildShapes(ShapeBuilder& builder) {
    builder.AddCircle(offset, radius);
}

} // namespace platform
