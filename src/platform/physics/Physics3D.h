// Physics3D: the little 3D physics the top-view game needs. Ground rays run along z (into or out of
// the screen) against the GroundBoxes of the layers in a mask; loose pieces (Rigidbody3D) are
// integrated in the physics step (PhysicsWorld2D::FixedStep calls Step). z points into the screen,
// so "down" towards the ground is +z and the default gravity is (0, 0, 9.81).
#pragma once

#include <cstdint>

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class GroundBox;
class Rigidbody3D;

class Physics3D {
public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

    // Nearest ground box hit within maxDistance along the ray (direction normalised). On equal
    // distances the box with the higher order wins, then the one enabled first.
    static bool Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& hit);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                        RaycastHit& hit) {
        return Raycast(Ray(origin, direction), maxDistance, layerMask, hit);
    }
    // The topmost ground box (smallest z: nearest the camera) at a point of the plane, whatever
    // its z. hit.distance is the box's z relative to z = 0.
    static bool GroundAt(Vector2 point, uint32_t layerMask, RaycastHit& hit);

    static Vector3 Gravity();
    static void SetGravity(Vector3 gravity);

    // One integration step of every enabled Rigidbody3D.
    static void Step(float dt);

    // Components register while active and enabled.
    static void Register(GroundBox* box);
    static void Unregister(GroundBox* box);
    static void Register(Rigidbody3D* body);
    // A body made (or destroyed): the list of enabled bodies keeps room for every body there is,
    // so pieces that are switched on together during play (a blow-up's debris) never grow it.
    static void NoteBodyMade();
    static void NoteBodyGone();
    static void Unregister(Rigidbody3D* body);
    static size_t GroundBoxCount();
};

} // namespace platform
