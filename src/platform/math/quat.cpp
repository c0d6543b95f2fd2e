#include "platform/math/quat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// Radians to degrees in [0, 360), as a float that never rounds up to 360 and is never -0.
float WrapDegrees(double radians) {
    double degrees = std::fmod(radians * (180.0 / std::numbers::pi), 360.0);
    if (degrees < 0.0) degrees += 360.0;
    const float wrapped = static_cast<float>(degrees);
    if (wrapped >= 360.0f || wrapped == 0.0f) return 0.0f;
    return wrapped;
}

Quat FromBasis(Vec3 right, Vec3 up, Vec3 forward) {
    // Rotation matrix with columns right, up, forward.
    const float m00 = right.x, m01 = up.x, m02 = forward.x;
    const float m10 = right.y, m11 = up.y, m12 = forward.y;
    const float m20 = right.z, m21 = up.z, m22 = forward.z;
    const float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

}  // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    const Vec3 n = axis.Normalized();
    if (n == Vec3::Zero()) return Identity();
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(Vec3 degrees) {
    const Quat qx = AngleAxis(degrees.x, Vec3::Right());
    const Quat qy = AngleAxis(degrees.y, Vec3::Up());
    const Quat qz = AngleAxis(degrees.z, Vec3::Forward());
    return qy * qx * qz;
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = forward.Normalized();
    if (f == Vec3::Zero()) return Identity();
    const Vec3 right = Vec3::Cross(up, f).Normalized();
    // Up parallel to forward (or zero) leaves the roll open: take the smallest turn from +z,
    // which is also the limit of a forward leaning slightly into the screen.
    if (right == Vec3::Zero()) return FromToRotation(Vec3::Forward(), f);
    const Vec3 trueUp = Vec3::Cross(f, right);
    return FromBasis(right, trueUp, f);
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
    const Vec3 a = from.Normalized();
    const Vec3 b = to.Normalized();
    if (a == Vec3::Zero() || b == Vec3::Zero()) return Identity();
    const float d = std::clamp(Vec3::Dot(a, b), -1.0f, 1.0f);
    if (d > 0.999999f) return Identity();
    if (d < -0.999999f) {
        Vec3 axis = Vec3::Cross(Vec3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vec3::Cross(Vec3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    return AngleAxis(std::acos(d) * kRadToDeg, Vec3::Cross(a, b));
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float cosTheta = Dot(a, b);
    if (cosTheta < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    if (cosTheta > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .Normalized();
    }
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quat::Angle(Quat a, Quat b) {
    // atan2 of the relative rotation keeps small angles exact, where acos of the dot product
    // cannot resolve anything below about a tenth of a degree.
    const Quat r = a.Normalized().Inverse() * b.Normalized();
    const double sinHalf = std::sqrt(double(r.x) * r.x + double(r.y) * r.y + double(r.z) * r.z);
    return static_cast<float>(2.0 * std::atan2(sinHalf, std::fabs(double(r.w))) * (180.0 / std::numbers::pi));
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle <= maxDegrees) return to;
    return Slerp(from, to, std::max(0.0f, maxDegrees / angle));
}

Vec3 Quat::EulerAngles() const {
    // In double: close to straight up or down the angles are badly conditioned, and float
    // rounding would move the read-back rotation by a noticeable fraction of a degree.
    const double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (n <= 1e-12) return {};
    const double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double m02 = 2.0 * (qx * qz + qw * qy);
    const double m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double m12 = 2.0 * (qy * qz - qw * qx);
    const double m20 = 2.0 * (qx * qz - qw * qy);
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    // The rotation matrix of qy·qx·qz has -sin x at (1, 2) and cos x · (sin z, cos z) before it.
    const double cosX = std::hypot(m10, m11);
    const double ex = std::atan2(-m12, cosX);
    if (cosX < 1e-7) {
        // Straight up or down: y and z turn about the same axis, so z is taken as 0.
        return {WrapDegrees(ex), WrapDegrees(std::atan2(-m20, m00)), 0.0f};
    }
    return {WrapDegrees(ex), WrapDegrees(std::atan2(m02, m22)), WrapDegrees(std::atan2(m10, m11))};
}

Quat Quat::Normalized() const {
    const float length = std::sqrt(x * x + y * y + z * z + w * w);
    if (length <= 1e-5f) return Identity();
    return {x / length, y / length, z / length, w / length};
}

Quat Quat::operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 v) const {
    const Vec3 u{x, y, z};
    const Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
}

bool Quat::operator==(Quat o) const {
    return std::fabs(Dot(*this, o)) > 1.0f - 1e-6f;
}

}  // namespace platform
