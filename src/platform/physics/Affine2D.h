// Affine2D: a 2D affine map (2x2 linear part plus translation). The physics layer uses it to carry
// collider shapes from their object's space into the space of the body they are fixed to; only the
// x/y part of a transform matters there, since the track lies in the plane z = 0.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/core/Matrix4x4.h"
#include "platform/core/Vector2.h"

namespace platform {

struct Affine2D {
    // x' = a x + c y + tx, y' = b x + d y + ty
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static Affine2D FromMatrix(const Matrix4x4& m) {
        return {m.m[0][0], m.m[0][1], m.m[1][0], m.m[1][1], m.m[3][0], m.m[3][1]};
    }
    // Rigid frame: rotation by angle (radians) then translation.
    static Affine2D Frame(Vector2 position, float angleRadians) {
        const float cs = std::cos(angleRadians), sn = std::sin(angleRadians);
        return {cs, sn, -sn, cs, position.x, position.y};
    }

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    float Determinant() const { return a * d - b * c; }
    // Length of the longest image of a unit vector along an axis (circle radii scale by this).
    float MaxAxisScale() const { return std::max(std::hypot(a, b), std::hypot(c, d)); }

    Affine2D Inverse() const {
        const float det = Determinant();
        if (std::fabs(det) < 1e-20f) return {0, 0, 0, 0, 0, 0};
        const float inv = 1.0f / det;
        Affine2D r{d * inv, -b * inv, -c * inv, a * inv, 0.0f, 0.0f};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    // (this * o)(p) = this(o(p))
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    bool NearlyEqual(const Affine2D& o, float eps = 1e-5f) const {
        return std::fabs(a - o.a) <= eps && std::fabs(b - o.b) <= eps && std::fabs(c - o.c) <= eps &&
               std::fabs(d - o.d) <= eps && std::fabs(tx - o.tx) <= eps && std::fabs(ty - o.ty) <= eps;
    }
};

} // namespace platform
