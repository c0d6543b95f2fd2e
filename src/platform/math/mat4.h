#pragma once

#include <array>

#include "platform/math/quat.h"
#include "platform/math/vec3.h"

namespace platform {

/// 4×4 float matrix, column-major (m[column * 4 + row]), as OpenGL takes it. Points are
/// column vectors: p' = M · p.
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Identity() { return {}; }
    static Mat4 Translation(Vec3 t);
    static Mat4 Rotation(Quat q);
    static Mat4 Scale(Vec3 s);
    /// Translation · rotation · scale.
    static Mat4 TRS(Vec3 t, Quat q, Vec3 s);
    /// Left-handed perspective: the camera looks along +z; clip depth in [-1, 1].
    static Mat4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    /// Left-handed orthographic projection onto clip space [-1, 1]³.
    static Mat4 Orthographic(float left, float right, float bottom, float top, float nearPlane,
                             float farPlane);
    /// World-to-view matrix of a camera at `position` with rotation `rotation`.
    static Mat4 View(Vec3 position, Quat rotation);

    float& At(int row, int column) { return m[column * 4 + row]; }
    float At(int row, int column) const { return m[column * 4 + row]; }
    Mat4 operator*(const Mat4& o) const;
    /// Transforms a point (w = 1), dividing by the resulting w.
    Vec3 MultiplyPoint(Vec3 p) const;
    /// Transforms a point (w = 1) without the divide; returns w through `w`.
    Vec3 MultiplyPoint(Vec3 p, float& w) const;
    Vec3 MultiplyVector(Vec3 v) const;
    /// General inverse; the identity when the matrix is singular.
    Mat4 Inverse() const;
    Mat4 Transposed() const;
};

}  // namespace platform
