/*
 * Finds where a ray meets a flat rectangle by taking the ray into the object's local space,
 * solving for the plane there and building the hit in world space again. Contains is the same test
 * with an unbounded ray along z. Between OnEnable and OnDisable the box is on Physics3D's list,
 * whose casts call Raycast.
 */
#include "platform/physics/GroundBox.h"

#include <cmath>
#include <limits>

#include "platform/physics/Physics3D.h"
#include "platform/physics/Ray.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Transform.h"

namespace platform {

bool GroundBox::Raycast(const Ray& ray, float minDistance, float maxDistance, RaycastHit& hit) const {
    const Vector3 dir = ray.direction.Normalized();
    if (dir.SqrMagnitude() == 0.0f) return false;
    const Transform* t = transform();
    const Matrix4x4 toLocal = t->WorldToLocalMatrix();
    const Vector3 o = toLocal.MultiplyPoint(ray.origin);
    const Vector3 d = toLocal.MultiplyVector(dir);
    // The box is the local plane z = 0; the affine map keeps the ray parameter, so s is a world
    // distance along dir.
    if (std::fabs(d.z) < 1e-12f) return false;
    const float s = -o.z / d.z;
    // Put as a negation so that a NaN s is refused as well.
    if (!(s >= minDistance && s <= maxDistance)) return false;
    const Vector2 local{o.x + d.x * s, o.y + d.y * s};
    const float w = std::fabs(size.x), h = std::fabs(size.y);
    if (w <= 0.0f || h <= 0.0f) return false;
    const float left = center.x - w * 0.5f, bottom = center.y - h * 0.5f;
    // With width 2 and centre 0, left is -1 and a local x of 0.5 gives u = 0.75.
    const float u = (local.x - left) / w, v = (local.y - bottom) / h;
    if (u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f) return false;
    hit.point = ray.origin + dir * s;
    hit.distance = s;
    Vector3 n = t->LocalToWorldMatrix().MultiplyVector({0.0f, 0.0f, 1.0f}).Normalized();
    if (Vector3::Dot(n, dir) > 0.0f) n = -n;
    hit.normal = n;
    hit.localPoint = local;
    hit.textureCoord = {u, v};
    hit.groundBox = Ref<GroundBox>(const_cast<GroundBox*>(this));
    return true;
}

bool GroundBox::Contains(Vector2 worldPoint) const {
    RaycastHit hit;
    const float inf = std::numeric_limits<float>::infinity();
    // The range is open both ways because a box at negative z is met at a negative s.
    return Raycast(Ray({worldPoint.x, worldPoint.y, 0.0f}, {0.0f, 0.0f, 1.0f}), -inf, inf, hit);
}

void GroundBox::OnEnable() {
    Physics3D::Register(this);
}

void GroundBox::OnDisable() {
    Physics3D::Unregister(this);
}

} // namespace platform
