/*
 * Stores position, rotation and scale relative to the parent and works out world values by walking
 * up the chain on each call, so no cached result can go stale. Setters of world values convert
 * into the parent's space first. Changes of place or parent flag the whole subtree, and a new
 * parent also makes the world refresh the active state.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace platform {

void Transform::MarkChanged() {
    hasChanged = true;
    for (Transform* c : children) c->MarkChanged();
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition = p;
    MarkChanged();
}

void Transform::SetLocalRotation(Quaternion r) {
    localRotation = r.Normalized();
    MarkChanged();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale = s;
    MarkChanged();
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
    return parent ? parent->LocalToWorldMatrix() * local : local;
}

Vector3 Transform::Position() const {
    // The object's own rotation and scale do not move its origin, so the parent's matrix is
    // enough.
    return parent ? parent->LocalToWorldMatrix().MultiplyPoint(localPosition) : localPosition;
}

Quaternion Transform::Rotation() const {
    return parent ? parent->Rotation() * localRotation : localRotation;
}

Vector3 Transform::LossyScale() const {
    // Multiplied axis by axis without regard to rotation, so it is only approximate under a
    // rotated parent with uneven scale.
    return parent ? Vector3::Scale(parent->LossyScale(), localScale) : localScale;
}

void Transform::SetPosition(Vector3 p) {
    localPosition = parent ? parent->InverseTransformPoint(p) : p;
    MarkChanged();
}

void Transform::SetRotation(Quaternion r) {
    // World rotation is parent * local, so the local one is inverse(parent) * world.
    localRotation = (parent ? parent->Rotation().Inverse() * r : r).Normalized();
    MarkChanged();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion r) {
    SetPosition(p);
    SetRotation(r);
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent) t = t->parent;
    return t;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent)
        if (t == other) return true;
    return false;
}

void Transform::DetachFromParentList() {
    if (!parent) return;
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent = nullptr;
}

bool Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) return true;
    // IsChildOf starts at the transform itself, so this also refuses making it its own parent. A
    // cycle would keep the walks up the chain from ending.
    if (newParent && newParent->IsChildOf(this)) return false;
    GameObject* go = gameObject();
    // The scene and the world values must be read while the old parent is still linked, because
    // they are computed through it.
    const int oldScene = go->SceneIndex();
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const Vector3 worldScale = LossyScale();

    DetachFromParentList();
    if (newParent) {
        parent = newParent;
        newParent->children.push_back(this);
    } else {
        // A new top-level object stays in the scene its hierarchy belonged to.
        go->sceneIndex = oldScene;
    }
    if (worldPositionStays) {
        localPosition = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        localRotation = (parent ? parent->Rotation().Inverse() * worldRot : worldRot).Normalized();
        if (parent) {
            Vector3 ps = parent->LossyScale();
            // World scale 6 under a parent scale of 2 gives local scale 3. An axis on which the
            // parent's scale is 0 gets 0 instead of a division by zero.
            localScale = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                          ps.z != 0 ? worldScale.z / ps.z : 0};
        } else {
            localScale = worldScale;
        }
    }
    MarkChanged();
    // Whether the object is active in the hierarchy depends on its parents, so it is worked out
    // again after the move.
    go->world()->UpdateActiveState(go);
    return true;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
    return children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent) return 0;
    auto it = std::find(parent->children.begin(), parent->children.end(), this);
    return static_cast<int>(it - parent->children.begin());
}

// The index counts positions after this transform has been taken out. With children A, B, C,
// moving A to 2 leaves B, C and then gives B, C, A. Values out of range are clamped to the ends.
void Transform::SetSiblingIndex(int index) {
    if (!parent) return;
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // The count still includes this transform, so it is one too high after the removal and the
    // clamp brings it to the end.
    SetSiblingIndex(static_cast<int>(parent ? parent->children.size() : 0));
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : children)
        if (c->gameObject()->name == childName) return c;
    return nullptr;
}

// Appends to out without clearing it, each parent before its children.
void Transform::CollectHierarchy(std::vector<Transform*>& out) {
    out.push_back(this);
    for (size_t i = 0; i < children.size(); ++i) children[i]->CollectHierarchy(out);
}

} // namespace platform
