/*
 * Ties a collider to the physics world: enabling registers it, disabling removes it, and setters
 * that affect its shapes go through Rebuild, which does nothing while unregistered.
 */
#include "platform/physics/Collider2D.h"

#include <box2d/box2d.h>

#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"

namespace platform {

uint64_t Collider2D::NextSerial() {
    static uint64_t next = 0;
    return ++next;
}

void Collider2D::SetTrigger(bool trigger) {
    if (isTrigger == trigger) return;
    isTrigger = trigger;
    Rebuild();
}

void Collider2D::SetOffset(Vector2 value) {
    offset = value;
    Rebuild();
}

void Collider2D::SetMaterial(const PhysicsMaterial2D& value) {
    material = value;
    // Friction and restitution can be set on existing fixtures, so no rebuild is needed.
    for (b2Fixture* f : fixtures) {
        f->SetFriction(value.friction);
        f->SetRestitution(value.bounciness);
    }
}

void Collider2D::SetDensity(float value) {
    density = value;
    Rebuild();
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    // While registered, the body recorded by the world answers; otherwise the hierarchy is
    // searched.
    if (physics) return attachedBody.Get();
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody2D>() : nullptr;
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    const b2Vec2 p(worldPoint.x, worldPoint.y);
    for (b2Fixture* f : fixtures)
        if (f->TestPoint(p)) return true;
    return false;
}

void Collider2D::Rebuild() {
    if (physics) physics->RebuildCollider(this);
}

void Collider2D::OnEnable() {
    if (PhysicsWorld2D* p = PhysicsWorld2D::Current()) p->AddCollider(this);
}

void Collider2D::OnDisable() {
    if (physics) physics->RemoveCollider(this);
}

void Collider2D::OnDestroy() {
    // Goes through Current because physics is set only while registered, and a disabled collider
    // can be destroyed too.
    if (PhysicsWorld2D* p = PhysicsWorld2D::Current()) p->ColliderDestroyed(this);
}

} // namespace platform
