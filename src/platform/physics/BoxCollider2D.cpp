/*
 * Describes a rectangle to the shape builder as four corners, counter-clockwise from the lower
 * left.
 */
#include "platform/physics/BoxCollider2D.h"

#include <cmath>

#include "platform/physics/ShapeBuilder.h"

namespace platform {

void BoxCollider2D::SetSize(Vector2 value) {
    size = value;
    Rebuild();
}

void BoxCollider2D::BuildShapes(ShapeBuilder& builder) {
    // The sign of size is dropped: (-2, 1) gives half extents 1 and 0.5.
    const float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
    builder.AddConvex({offset + Vector2{-hx, -hy}, offset + Vector2{hx, -hy}, offset + Vector2{hx, hy},
                       offset + Vector2{-hx, hy}});
}

} // namespace platform
