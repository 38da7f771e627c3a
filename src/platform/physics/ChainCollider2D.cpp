/*
 * Passes the polyline, shifted by offset, to the shape builder; each setter triggers a rebuild.
 */
#include "platform/physics/ChainCollider2D.h"

#include "platform/physics/ShapeBuilder.h"

namespace platform {

void ChainCollider2D::SetPoints(std::vector<Vector2> value) {
    points = std::move(value);
    Rebuild();
}

void ChainCollider2D::SetLoop(bool value) {
    loop = value;
    Rebuild();
}

void ChainCollider2D::SetTwoSided(bool value) {
    twoSided = value;
    Rebuild();
}

void ChainCollider2D::BuildShapes(ShapeBuilder& builder) {
    if (points.empty()) return;
    // Shifting a copy keeps repeated rebuilds from adding offset to the designer points again.
    std::vector<Vector2> shifted = points;
    for (Vector2& p : shifted) p += offset;
    builder.AddChain(shifted, loop, twoSided);
}

} // namespace platform
