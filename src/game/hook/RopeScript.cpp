#include "game/hook/RopeScript.h"

#include "game/hook/NodePool.h"
#include "game/hook/RopePool.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace game {

namespace {

platform::Vector2 PlanePosition(const platform::Transform* t) {
    return t->Position().XY();
}

} // namespace

void RopeScript::Awake() {
    // The chain never holds more than the head and maxNodeCount nodes, so laying nodes never
    // allocates once the rope exists.
    nodes.reserve(static_cast<size_t>(maxNodeCount > 0 ? maxNodeCount : 0) + 1);
    // The line has a point per element plus the throw point.
    if (platform::LineRenderer* line = lineRenderer.Get())
        line->Reserve((maxNodeCount > 0 ? maxNodeCount : 0) + 3);
    Node::Awake();
}

void RopeScript::SetSpriteRenderer(bool enable, bool flipY, platform::Color color) {
    if (!enable) return;
    platform::SpriteRenderer* renderer = thisSpriteRenderer.Get();
    if (!renderer) return;
    renderer->SetEnabled(true);
    renderer->color = color;
    renderer->flipY = flipY;
}

void RopeScript::SetPlayerColor(platform::Color startColor, platform::Color endColor) {
    if (platform::LineRenderer* line = lineRenderer.Get()) {
        line->startColor = startColor;
        line->endColor = endColor;
    }
}

void RopeScript::DoOnEnable() {
    nodes.clear();
    nodes.push_back(platform::Ref<Node>(this));
    hasArrived = false;
    Node::DoOnEnable();
}

void RopeScript::DoOnDisable() {
    DestoryNodes();
    if (platform::LineRenderer* line = lineRenderer.Get()) line->SetPositionCount(0);
    // Only a first rope switches its hook sprite on; put away, a rope must not keep it on for a
    // later throw in which it is not the first.
    if (platform::SpriteRenderer* sprite = thisSpriteRenderer.Get()) sprite->SetEnabled(false);
    Node::DoOnDisable();
}

void RopeScript::DestoryNodes() {
    for (size_t i = 1; i < nodes.size(); ++i)
        if (Node* node = nodes[i].Get()) node->DoOnDisable();
    nodes.clear();
}

void RopeScript::ReturnToPool() {
    if (game::RopePool* pool = ropePool.Get()) pool->ReturnToPool(this);
}

void RopeScript::OnTriggerEnter(platform::Collider2D*) {
    hasArrived = true;
}

void RopeScript::Update() {
    platform::Transform* head = EffectTransform();
    if (!head) return;
    platform::Vector2 position = PlanePosition(head);
    if (!hasArrived) {
        const platform::Vector2 toGo = destiny - position;
        const float remaining = toGo.Magnitude();
        const float step = speed > 0.0f ? speed : 0.0f;
        position = remaining <= step ? destiny : position + toGo * (step / remaining);
        head->SetPosition(platform::Vector3(position.x, position.y, 0.0f));
    }

    if (position != destiny) {
        if (NeedsNode()) AddNode();
    } else if (!hasArrived) {
        hasArrived = true;
        if (Effect* grip = gripEffect.Get()) {
            grip->SetTransform(head->Position(), head->Rotation());
            grip->DoOnEnable();
        }
        while (NeedsNode()) AddNode();
        if (Node* last = LastElement())
            if (platform::HingeJoint2D* joint = last->thisHingeJoint2D.Get())
                joint->SetConnectedBody(firstRigidbody.Get());
        SetChainTurning();
    }
    UpdateLine();
}

void RopeScript::SetChainTurning() {
    // Nodes are laid at rest, but the car they are tied to is moving: left so, the chain is yanked
    // sideways on the first step, bows, and sets the car wobbling. Instead the chain starts as the
    // straight rope it would be if it had been swinging with the car all along: every element
    // turns about the hook at the rate at which the throw point goes round it.
    const platform::Rigidbody2D* car = firstRigidbody.Get();
    const platform::Transform* carEnd = firstNode.Get();
    const platform::Transform* head = EffectTransform();
    if (!car || !carEnd || !head || nodes.size() < 2) return;
    const platform::Vector2 hook = PlanePosition(head);
    const platform::Vector2 radius = PlanePosition(carEnd) - hook;
    const float lengthSquared = radius.SqrMagnitude();
    if (lengthSquared < 1e-6f) return;
    const platform::Vector2 lever = PlanePosition(carEnd) - car->WorldCenterOfMass();
    const float carTurn = car->AngularVelocity() * platform::Quaternion::kDegToRad;
    const platform::Vector2 endVelocity =
        car->Velocity() + platform::Vector2(-carTurn * lever.y, carTurn * lever.x);
    const float turn = platform::Vector2::Cross(radius, endVelocity) / lengthSquared; // rad/s about the hook
    for (size_t k = 1; k < nodes.size(); ++k) {
        Node* node = nodes[k].Get();
        platform::Rigidbody2D* body = node ? node->thisRigidbody2D.Get() : nullptr;
        if (!body || !node->ThisTransform()) continue;
        const platform::Vector2 r = PlanePosition(node->ThisTransform()) - hook;
        body->SetVelocity({-turn * r.y, turn * r.x});
        body->SetAngularVelocity(turn * platform::Quaternion::kRadToDeg);
    }
}

Node* RopeScript::LastElement() const {
    return nodes.empty() ? nullptr : nodes.back().Get();
}

bool RopeScript::NeedsNode() const {
    // A spacing of zero or less would lay nodes for ever; the bound keeps a rope from growing
    // without end while the car drives away from a head that stopped early.
    if (!(distance > 0.0f) || static_cast<int>(nodes.size()) - 1 >= maxNodeCount) return false;
    const platform::Transform* carEnd = firstNode.Get();
    const Node* last = LastElement();
    if (!carEnd || !last || !last->ThisTransform()) return false;
    return platform::Vector2::Distance(PlanePosition(carEnd), PlanePosition(last->ThisTransform())) >
           distance;
}

void RopeScript::AddNode() {
    game::NodePool* pool = NodePool();
    Node* last = LastElement();
    if (!pool || !last || !firstNode) return;
    const platform::Vector2 from = PlanePosition(last->ThisTransform());
    const platform::Vector2 direction = (PlanePosition(firstNode.Get()) - from).Normalized();
    const platform::Vector2 at = from + direction * distance;

    Node* node = pool->Get();
    if (!node) return;
    lastNode = node;
    node->DoOnEnable();
    node->SetTransform(platform::Vector3(at.x, at.y, 0.0f), platform::Quaternion::Identity());
    node->SetTransformParent(GetTransform());
    if (platform::HingeJoint2D* joint = last->thisHingeJoint2D.Get())
        joint->SetConnectedBody(node->thisRigidbody2D.Get());
    nodes.push_back(platform::Ref<Node>(node));
}

void RopeScript::UpdateLine() {
    platform::LineRenderer* line = lineRenderer.Get();
    if (!line) return;
    const int count = static_cast<int>(nodes.size());
    line->SetPositionCount(count);
    for (int i = 0; i < count; ++i)
        if (const Node* element = nodes[static_cast<size_t>(i)].Get())
            if (const platform::Transform* t = element->ThisTransform()) line->SetPosition(i, t->Position());
    if (count >= 2)
        if (const platform::Transform* carEnd = firstNode.Get())
            line->SetPosition(count - 1, carEnd->Position());
}

} // namespace game
