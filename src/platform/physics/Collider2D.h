// Collider2D: the base of every 2D collision shape on a GameObject (box, circle, polygon, chain).
// A trigger collider reports enter and leave to the components of both objects instead of
// colliding. The physics world owns the Box2D fixtures behind it.
//
// A collider is fixed to the nearest Rigidbody2D on its own object or up its parents; with none it
// is part of the world's one static ground body. A collider whose body is switched off has no
// fixtures until the body is switched on again. Shapes are given in the object's local space: the
// transform's position, rotation and scale (non-uniform too; circles take the larger axis) apply.
// The object's layer picks the row of PhysicsWorld2D's layer collision matrix.
//
// Designer values are read when the fixtures are built (Awake/OnEnable); to change them afterwards
// use the setters, or assign the fields and call Rebuild().
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/physics/Affine2D.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/scene/Component.h"

class b2Body;
class b2Fixture;

namespace platform {

class Rigidbody2D;
class PhysicsWorld2D;
class ShapeBuilder;

class Collider2D : public Component {
public:
    // Designer values.
    bool isTrigger = false;
    Vector2 offset{}; // local-space shift of the shape
    PhysicsMaterial2D material;
    // Only shares out the body's mass between colliders; the body's own mass value sets the total.
    float density = 1.0f;

    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool trigger);
    void SetOffset(Vector2 value);
    void SetMaterial(const PhysicsMaterial2D& value);
    void SetDensity(float value);

    // The body this collider moves with (on its object or a parent), or null for a static collider.
    Rigidbody2D* AttachedRigidbody() const;
    // True when the world point lies inside one of this collider's shapes (chains have no inside).
    bool OverlapPoint(Vector2 worldPoint) const;
    // Rebuilds the fixtures from the current designer values and transform.
    void Rebuild();

    // Box2D fixtures behind this collider; empty while switched off or refused as degenerate.
    const std::vector<b2Fixture*>& NativeFixtures() const { return fixtures; }
    bool HasShape() const { return !fixtures.empty(); }

    // Creation order of colliders; fixes the order in which a pair hears of its triggers.
    uint64_t Serial() const { return serial; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Adds this collider's shapes, in local space (offset included), to the builder.
    virtual void BuildShapes(ShapeBuilder& /*builder*/) {}

private:
    friend class PhysicsWorld2D;

    PhysicsWorld2D* physics = nullptr; // set while registered
    Ref<Rigidbody2D> attachedBody;     // null: on the ground body
    b2Body* fixtureBody = nullptr;     // where the fixtures live
    std::vector<b2Fixture*> fixtures;
    Affine2D builtToBody;
    int builtLayer = 0;
    bool reattachCandidate = false; // in the hierarchy of a body being added
    uint64_t serial = NextSerial();

    static uint64_t NextSerial();
};

} // namespace platform
