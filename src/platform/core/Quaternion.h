// Rotation as a unit quaternion. The game turns things about z (the axis into the screen); the
// general form keeps the transform hierarchy exact for any rotation.
#pragma once

#include <cmath>

#include "platform/core/Vector3.h"

namespace platform {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quaternion&) const = default;

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        Vector3 n = axis.Normalized();
        float half = degrees * 0.5f * kDegToRad;
        float s = std::sin(half);
        return {n.x * s, n.y * s, n.z * s, std::cos(half)};
    }
    // Rotation about z by the given angle in degrees (counter-clockwise seen from the camera).
    static Quaternion FromZAngle(float degrees) { return AngleAxis(degrees, {0, 0, 1}); }
    // Euler angles in degrees, applied z, then x, then y.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
        return AngleAxis(yDeg, {0, 1, 0}) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
    }
    // Angle about z in degrees of a rotation that turns only about z, in (-180, 180].
    float ZAngle() const {
        Vector3 right = Rotate({1, 0, 0});
        return std::atan2(right.y, right.x) * kRadToDeg;
    }
    // A rotation whose forward (z) looks along forward and whose up (y) is as near to up as it can be.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = {0, 1, 0});

    constexpr Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion Normalized() const {
        float m = std::sqrt(x * x + y * y + z * z + w * w);
        return m > 1e-9f ? Quaternion{x / m, y / m, z / m, w / m} : Identity();
    }
    constexpr Vector3 Rotate(Vector3 v) const {
        // v' = v + 2w(q x v) + 2 q x (q x v)
        Vector3 q{x, y, z};
        Vector3 t = Vector3::Cross(q, v) * 2.0f;
        return v + t * w + Vector3::Cross(q, t);
    }
    constexpr Vector3 operator*(Vector3 v) const { return Rotate(v); }

    static constexpr float kDegToRad = 0.017453292519943295f;
    static constexpr float kRadToDeg = 57.29577951308232f;
};

inline Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() < 1e-12f) return Identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r.SqrMagnitude() < 1e-12f) {
        // forward parallel to up: pick any right axis.
        r = Vector3::Cross(Vector3{1, 0, 0}, f).Normalized();
        if (r.SqrMagnitude() < 1e-12f) r = Vector3::Cross(Vector3{0, 1, 0}, f).Normalized();
    }
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix columns r, u, f to quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

} // namespace platform
