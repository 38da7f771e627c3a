// RopeScript: a thrown grappling hook. The head flies in a straight line from the car's throw
// point to its destination, a fixed distance of world units per frame (not per second, and also
// while the game is paused), and is at the same time the first element of a chain of Nodes laid
// behind it toward the car, each `distance` from the last and linked to it by that element's
// hinge joint. When the head reaches its destination it stays there for good, the chain is laid
// up to the car and the last element's joint is tied to the car's body, so the car swings round
// the hook on a chain of fixed length. A head whose trigger touches something on the way stops
// there and is never tied. A line is drawn through the chain from the hook to the throw point.
//
// The head's body is expected to be kinematic and moved only by the flight step (teleported, not
// glided, so the joints built in the next physics step see it where it was put). Switching the
// rope off sends every node and then the rope back to their pools with their joints cleared,
// which unties the car.
//
// maxNodeCount bounds the nodes of one rope: a head stopped early by its trigger would otherwise
// keep laying nodes for as long as the car drives away from the last one.
#pragma once

#include <vector>

#include "game/hook/Node.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Transform.h"

namespace game {

class RopePool;

class RopeScript : public Node {
public:
    // Designer values.
    platform::Ref<platform::LineRenderer> lineRenderer;         // draws the rope
    platform::Ref<platform::SpriteRenderer> thisSpriteRenderer; // the hook sprite
    platform::Ref<Effect> gripEffect; // played where the head arrives, the hook's grip; may be unset
    float speed = 1.0f;               // world units the head moves per frame
    float distance = 0.5f;            // spacing of neighbouring elements of the chain, world units
    int maxNodeCount = 32;            // the most nodes one rope lays (the head not counted)

    // Run-time values.
    platform::Vector2 destiny{};
    platform::Ref<platform::Transform> firstNode;        // the throw point on the car
    platform::Ref<platform::Rigidbody2D> firstRigidbody; // the car's body
    bool hasArrived = false;
    std::vector<platform::Ref<Node>> nodes; // element 0 is the rope itself, then the nodes laid
    platform::Ref<Node> lastNode;

    // The pool this rope returns to; its pool sets it on every rope it makes.
    game::RopePool* RopePool() const { return ropePool.Get(); }
    void SetRopePool(game::RopePool* pool) { ropePool = pool; }

    void SetDestiny(platform::Vector2 value) { destiny = value; }
    void SetFirstNode(platform::Transform* value) { firstNode = value; }
    void SetFirstRigidbody(platform::Rigidbody2D* value) { firstRigidbody = value; }
    // With enable: the hook sprite on, in the colour, flipped vertically when flipY. Without:
    // nothing changes.
    void SetSpriteRenderer(bool enable, bool flipY, platform::Color color);
    // The line's colour at the hook (start) and at the car (end).
    void SetPlayerColor(platform::Color startColor, platform::Color endColor);

    platform::Transform* GetTransform() const { return EffectTransform(); }
    platform::SpriteRenderer* ThisSpriteRenderer() const { return thisSpriteRenderer.Get(); }
    platform::LineRenderer* LineRenderer() const { return lineRenderer.Get(); }

    // The chain is the rope alone and the head is flying; then the base switch-on.
    void DoOnEnable() override;
    // Every node back to its pool, the line emptied, then the node switch-off for the rope itself.
    void DoOnDisable() override;
    // Switches off every element after the first and empties the chain.
    void DestoryNodes();
    void ReturnToPool() override;

    void Awake() override;
    // Flight, node laying, the tie on arrival and the line, once per frame.
    void Update() override;
    // Any trigger contact stops the head where it is.
    void OnTriggerEnter(platform::Collider2D* other) override;

private:
    bool NeedsNode() const;
    void AddNode();
    void UpdateLine();
    // On arrival: the chain's nodes are set turning about the hook with the car's end of the rope.
    void SetChainTurning();
    // The last element of the chain, or null when the chain is empty or its last element is gone.
    Node* LastElement() const;

    platform::Ref<game::RopePool> ropePool;
};

} // namespace game
