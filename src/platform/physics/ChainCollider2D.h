// ChainCollider2D: a wall along a polyline in the object's local space, open or closed (loop); a
// track's walls are made of these. Box2D's chains are smooth where links meet (nothing snags on
// the joins) but collide only on the right-hand side of their direction, so by default the chain
// is laid twice, once each way, and blocks from both sides. Chains have no inside: they stop
// things crossing the line, and OverlapPoint is never true for them.
#pragma once

#include <vector>

#include "platform/physics/Collider2D.h"

namespace platform {

class ChainCollider2D : public Collider2D {
public:
    // Designer values.
    std::vector<Vector2> points;
    bool loop = false;    // joins the last point back to the first
    bool twoSided = true; // false: blocks only on the right-hand side of the direction of travel

    void SetPoints(std::vector<Vector2> value);
    void SetLoop(bool value);
    void SetTwoSided(bool value);

protected:
    void BuildShapes(ShapeBuilder& builder) override;
};

} // namespace platform
