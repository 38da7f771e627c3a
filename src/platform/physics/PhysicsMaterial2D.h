// PhysicsMaterial2D: the surface of a collider. Friction is Box2D's Coulomb coefficient (the
// geometric mean of both colliders is used for a contact); bounciness is the restitution, 0 for no
// bounce and 1 for a fully elastic one (the larger of both colliders wins).
#pragma once

namespace platform {

struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0.0f;

    constexpr bool operator==(const PhysicsMaterial2D&) const = default;
};

} // namespace platform
