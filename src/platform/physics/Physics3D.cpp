/*
 * Holds one program-wide registry of enabled ground boxes and loose 3D bodies, and answers ray
 * queries by trying the boxes in turn. Both public queries go through Cast, which filters by
 * layer, asks the box for its hit and keeps the better one. Step moves the registered bodies under
 * the shared gravity. Register ignores a component already listed, so its list never holds it
 * twice.
 */
#include "platform/physics/Physics3D.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/physics/GroundBox.h"
#include "platform/physics/Rigidbody3D.h"
#include "platform/scene/GameObject.h"

namespace platform {

namespace {

struct Registry {
    std::vector<GroundBox*> boxes;
    std::vector<Rigidbody3D*> bodies;
    size_t bodiesMade = 0; // bodies in existence, enabled or not: the list's room
    Vector3 gravity{0.0f, 0.0f, 9.81f};
};

Registry& State() {
    // Built on first use, so components may register whatever order static objects are set up in.
    static Registry registry;
    return registry;
}

bool InMask(const GroundBox* box, uint32_t mask) {
    const int layer = box->gameObject()->layer;
    // The range test comes first because shifting by a negative count, or by 32 or more, is
    // undefined; such a layer matches no mask.
    return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

bool Better(const RaycastHit& candidate, const RaycastHit& best, bool haveBest) {
    if (!haveBest) return true;
    constexpr float kSame = 1e-5f;
    if (candidate.distance < best.distance - kSame) return true;
    if (candidate.distance > best.distance + kSame) return false;
    // Hits at 2.0 and 2.000005 count as level and go by order; the strict comparison keeps the box
    // registered earlier when the orders are equal too.
    return candidate.groundBox->order > best.groundBox->order;
}

bool Cast(const Ray& ray, float minDistance, float maxDistance, uint32_t mask, RaycastHit& out) {
    bool found = false;
    RaycastHit best, candidate;
    for (GroundBox* box : State().boxes) {
        if (!InMask(box, mask)) continue;
        if (!box->Raycast(ray, minDistance, maxDistance, candidate)) continue;
        if (Better(candidate, best, found)) {
            best = candidate;
            found = true;
        }
    }
    // On a miss the caller's hit is left as it was.
    if (found) out = best;
    return found;
}

} // namespace

bool Physics3D::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& hit) {
    if (!(maxDistance >= 0.0f)) return false;
    return Cast(ray, 0.0f, maxDistance, layerMask, hit);
}

bool Physics3D::GroundAt(Vector2 point, uint32_t layerMask, RaycastHit& hit) {
    const float inf = std::numeric_limits<float>::infinity();
    // The distance equals the box's z here, so the nearest hit is the smallest z, negative values
    // included.
    return Cast(Ray({point.x, point.y, 0.0f}, {0.0f, 0.0f, 1.0f}), -inf, inf, layerMask, hit);
}

Vector3 Physics3D::Gravity() {
    return State().gravity;
}

void Physics3D::SetGravity(Vector3 gravity) {
    State().gravity = gravity;
}

void Physics3D::Step(float dt) {
    if (!(dt > 0.0f)) return;
    // Stepping moves transforms only; no game code runs, so the list cannot change meanwhile.
    for (Rigidbody3D* body : State().bodies) body->Integrate(dt, State().gravity);
}

void Physics3D::Register(GroundBox* box) {
    auto& v = State().boxes;
    if (std::find(v.begin(), v.end(), box) == v.end()) v.push_back(box);
}

void Physics3D::Unregister(GroundBox* box) {
    auto& v = State().boxes;
    v.erase(std::remove(v.begin(), v.end(), box), v.end());
}

void Physics3D::Register(Rigidbody3D* body) {
    auto& v = State().bodies;
    if (std::find(v.begin(), v.end(), body) == v.end()) v.push_back(body);
}

void Physics3D::NoteBodyMade() {
    Registry& r = State();
    r.bodies.reserve(++r.bodiesMade);
}

void Physics3D::NoteBodyGone() {
    Registry& r = State();
    if (r.bodiesMade > 0) --r.bodiesMade;
}

void Physics3D::Unregister(Rigidbody3D* body) {
    auto& v = State().bodies;
    v.erase(std::remove(v.begin(), v.end(), body), v.end());
}

size_t Physics3D::GroundBoxCount() {
    return State().boxes.size();
}

} // namespace platform
