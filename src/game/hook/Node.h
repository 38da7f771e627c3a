// Node: one link of a grappling rope. A pooled effect with a dynamic body and a hinge joint; the
// joint holds the node to the next element toward the car (or, with nothing connected, to the
// point of the world where the node lies). Switching a node off unhooks it and hands it back to
// its NodePool, once however often it is switched off.
#pragma once

#include "game/effects/Effect.h"
#include "platform/core/Ref.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace game {

class NodePool;

class Node : public Effect {
public:
    platform::Ref<platform::Rigidbody2D> thisRigidbody2D;   // designer; this object's body when unset
    platform::Ref<platform::HingeJoint2D> thisHingeJoint2D; // designer; this object's joint when unset

    // The pool this node returns to; its pool sets it on every node it makes.
    game::NodePool* NodePool() const { return nodePool.Get(); }
    void SetNodePool(game::NodePool* pool) { nodePool = pool; }

    // The base switch-on. A node comes back out of its pool at rest: the velocity its body had when
    // it was last switched off is dropped, so a reused node never kicks the chain it joins.
    void DoOnEnable() override;
    // The base creation step; fills in the designer's body and joint when they were left unset.
    void DoAwake() override;
    // Detaches the node, clears its joint's connected body, returns it to its pool if it was on,
    // then the base switch-off.
    void DoOnDisable() override;
    void ReturnToPool() override;

protected:
    platform::Ref<game::NodePool> nodePool;
};

} // namespace game
