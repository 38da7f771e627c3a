#include "platform/physics/Collider2D.h"

namespace platform {

void Collider2D::SetTrigger(bool trigger) {
    if (isTrigger == trigger) return;
    isTrigger = trigger;
    Rebuild();
}

Rigidbody2D* Collider2D::AttachedRigidbody() const { return nullptr; }

} // namespace platform
