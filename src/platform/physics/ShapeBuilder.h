// ShapeBuilder: turns the shapes a collider describes in its own object's space into Box2D fixtures
// on the body it is fixed to. Every shape is checked in body space against what Box2D accepts (at
// most 8 polygon vertices, no vertices closer than Box2D welds, a real area, chain links longer
// than the linear slop), so a degenerate shape is refused here with a reason instead of tripping
// an assertion or a division by zero inside Box2D. Internal to the physics layer.
#pragma once

#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "platform/core/Vector2.h"
#include "platform/physics/Affine2D.h"

namespace platform {

class ShapeBuilder {
public:
    // toBody maps the collider's local space into the body's space; base carries the material,
    // sensor flag and user data every fixture gets. Created fixtures are appended to out.
    ShapeBuilder(b2Body* body, const Affine2D& toBody, const b2FixtureDef& base,
                 std::vector<b2Fixture*>& out);

    bool AddCircle(Vector2 center, float radius);
    // A convex polygon of at most 8 vertices, either winding.
    bool AddConvex(const std::vector<Vector2>& points);
    // A polyline; loop closes it. twoSided adds the reversed chain too, because Box2D chains only
    // collide on the right-hand side of their direction.
    bool AddChain(const std::vector<Vector2>& points, bool loop, bool twoSided);

    // Records a shape that the collider itself found unusable.
    bool Reject(std::string reason);

    const Affine2D& ToBody() const { return toBody; }
    // Reason of the last refused shape.
    const std::string& LastError() const { return lastError; }
    int RefusedCount() const { return refused; }

private:
    void Create(const b2Shape& shape);

    b2Body* body;
    Affine2D toBody;
    b2FixtureDef def;
    std::vector<b2Fixture*>& out;
    std::string lastError;
    int refused = 0;
};

} // namespace platform
