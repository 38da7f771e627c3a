// Collider2D: the base of every 2D collision shape on a GameObject (box, circle, polygon, chain).
// A trigger collider reports enter and leave to the components of both objects instead of
// colliding. The physics world owns the Box2D fixtures behind it.
#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {

class Rigidbody2D;

class Collider2D : public Component {
public:
    // Designer values; changing them after creation rebuilds the fixture.
    bool isTrigger = false;

    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool trigger);

    // The body this collider moves with (on its object or a parent), or null for a static collider.
    Rigidbody2D* AttachedRigidbody() const;

protected:
    // Implemented by the physics layer: (re)creates the fixture after a change.
    virtual void Rebuild() {}
};

} // namespace platform
