/*
 * Inverts an affine matrix stored as m[column][row]: the 3x3 part by cofactors over the
 * determinant, then the translation. The bottom row is not read, so a projection matrix would come
 * out wrong.
 */
#include "platform/core/Matrix4x4.h"

#include <cmath>

namespace platform {

Matrix4x4 Matrix4x4::Inverse() const {
    // Affine inverse: invert the upper 3x3 and transform the translation.
    const float a = m[0][0], b = m[1][0], c = m[2][0];
    const float d = m[0][1], e = m[1][1], f = m[2][1];
    const float g = m[0][2], h = m[1][2], i = m[2][2];
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float det = a * A + b * B + c * C;
    Matrix4x4 out;
    // A nearly flat matrix yields a default-made one instead of a division by almost zero.
    if (std::fabs(det) < 1e-12f) return out;
    const float inv = 1.0f / det;
    float r[3][3] = {{A * inv, -(b * i - c * h) * inv, (b * f - c * e) * inv},
                     {B * inv, (a * i - c * g) * inv, -(a * f - c * d) * inv},
                     {C * inv, -(a * h - b * g) * inv, (a * e - b * d) * inv}};
    // r[row][col]
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) out.m[col][row] = r[row][col];
    const float tx = m[3][0], ty = m[3][1], tz = m[3][2];
    // The new translation is the old one put through the inverted 3x3 and negated: scale 2 with
    // translation 6 gives scale 0.5 and translation -3.
    out.m[3][0] = -(out.m[0][0] * tx + out.m[1][0] * ty + out.m[2][0] * tz);
    out.m[3][1] = -(out.m[0][1] * tx + out.m[1][1] * ty + out.m[2][1] * tz);
    out.m[3][2] = -(out.m[0][2] * tx + out.m[1][2] * ty + out.m[2][2] * tz);
    return out;
}

} // namespace platform
