/*
 * Stops a rope link's motion on switch-on, and on switch-off frees it from parent and joint before
 * handing it back to its pool.
 */
#include "game/hook/Node.h"

#include "game/hook/NodePool.h"
#include "platform/scene/Transform.h"

namespace game {

void Node::DoOnEnable() {
    Effect::DoOnEnable();
    if (platform::Rigidbody2D* body = thisRigidbody2D.Get()) {
        body->SetVelocity({0.0f, 0.0f});
        body->SetAngularVelocity(0.0f);
    }
}

void Node::DoAwake() {
    if (!thisRigidbody2D.RawUnchecked()) thisRigidbody2D = GetComponent<platform::Rigidbody2D>();
    if (!thisHingeJoint2D.RawUnchecked()) thisHingeJoint2D = GetComponent<platform::HingeJoint2D>();
    Effect::DoAwake();
}

void Node::DoOnDisable() {
    if (platform::Transform* t = EffectTransform()) t->SetParent(nullptr, true);
    if (platform::HingeJoint2D* joint = thisHingeJoint2D.Get()) joint->SetConnectedBody(nullptr);
    // Must come before the base switch-off, while isEnabled still tells whether the node was on;
    // the call is virtual, so a rope goes to its own pool.
    if (isEnabled) ReturnToPool();
    Effect::DoOnDisable();
}

void Node::ReturnToPool() {
    if (game::NodePool* pool = nodePool.Get()) pool->ReturnToPool(this);
}

} // namespace game
