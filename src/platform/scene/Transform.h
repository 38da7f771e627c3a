// Transform: position, rotation and scale of a GameObject relative to its parent, and the ordered
// list of its children. World values are computed from the chain of parents on demand.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Matrix4x4.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/scene/Component.h"

namespace platform {

class Transform : public Component {
public:
    bool IsBehaviour() const override { return false; }

    Vector3 LocalPosition() const { return localPosition; }
    Quaternion LocalRotation() const { return localRotation; }
    Vector3 LocalScale() const { return localScale; }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion r);
    void SetLocalScale(Vector3 s);

    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 LossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion r);
    void SetPositionAndRotation(Vector3 p, Quaternion r);

    Vector3 Right() const { return Rotation().Rotate({1, 0, 0}); }
    Vector3 Up() const { return Rotation().Rotate({0, 1, 0}); }
    Vector3 Forward() const { return Rotation().Rotate({0, 0, 1}); }

    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(Vector3 p) const { return LocalToWorldMatrix().MultiplyPoint(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return WorldToLocalMatrix().MultiplyPoint(p); }
    Vector3 TransformDirection(Vector3 d) const { return Rotation().Rotate(d); }
    Vector3 InverseTransformDirection(Vector3 d) const { return Rotation().Inverse().Rotate(d); }

    Transform* Parent() const { return parent; }
    Transform* Root();
    // Re-parents; with worldPositionStays the world position, rotation and scale are kept, otherwise
    // the local values are. A parent inside this transform's own hierarchy is refused.
    bool SetParent(Transform* newParent, bool worldPositionStays = true);
    bool IsChildOf(const Transform* other) const;

    int ChildCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    Transform* Find(std::string_view childName) const;
    // This transform and every descendant, depth first in sibling order.
    void CollectHierarchy(std::vector<Transform*>& out);

    // Set whenever this transform or one of its parents moved; physics clears it after syncing.
    bool hasChanged = false;

private:
    friend class World;
    void MarkChanged();
    void DetachFromParentList();

    Vector3 localPosition{};
    Quaternion localRotation{};
    Vector3 localScale{1, 1, 1};
    Transform* parent = nullptr; // owned by the world's hierarchy, never dangling
    std::vector<Transform*> children;
};

} // namespace platform
