#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/mat4.h"
#include "platform/math/vec3_expect.h"

namespace platform {
namespace {

void ExpectIdentity(const Mat4& m, float tolerance) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(m.At(r, c), r == c ? 1.0f : 0.0f, tolerance) << r << "," << c;
    }
}

using test::ExpectNear;
void ExpectNear(Vec3 actual, Vec3 expected) {
    ExpectNear(actual, expected, 1e-5f);
}

TEST(Mat4, ColumnMajorLayoutAsOpenGLTakesIt) {
    const Mat4 t = Mat4::Translation({1, 2, 3});
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    ExpectNear(t.MultiplyPoint({1, 1, 1}), {2, 3, 4});
    ExpectNear(t.MultiplyVector({1, 1, 1}), {1, 1, 1});
}

TEST(Mat4, TRSMatchesQuaternionAndInverseUndoesIt) {
    const Vec3 t{3, -2, 7};
    const Quat q = Quat::Euler(20, 130, -40);
    const Vec3 s{2, 0.5f, 3};
    const Mat4 m = Mat4::TRS(t, q, s);
    const Vec3 p{0.3f, -1.2f, 2.0f};
    ExpectNear(m.MultiplyPoint(p), t + q * Vec3::Scale(s, p), 1e-4f);
    ExpectNear((Mat4::Translation(t) * Mat4::Rotation(q) * Mat4::Scale(s)).MultiplyPoint(p),
               m.MultiplyPoint(p), 1e-4f);
    ExpectIdentity(m * m.Inverse(), 1e-5f);
    ExpectIdentity(m.Inverse() * m, 1e-5f);
    ExpectNear(m.Inverse().MultiplyPoint(m.MultiplyPoint(p)), p, 1e-4f);
    ExpectIdentity(Mat4::Rotation(q) * Mat4::Rotation(q).Transposed(), 1e-6f);
}

TEST(Mat4, SingularInverseIsIdentity) {
    ExpectIdentity(Mat4::Scale({1, 0, 1}).Inverse(), 0.0f);
}

TEST(Mat4, PerspectiveLooksAlongPlusZ) {
    const float fov = 60.0f, aspect = 0.5f, nearPlane = 0.3f, farPlane = 100.0f;
    const Mat4 p = Mat4::Perspective(fov, aspect, nearPlane, farPlane);
    const float halfHeight = std::tan(fov * 0.5f * 3.14159265f / 180.0f);
    // Near and far planes go to clip depth -1 and +1.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, nearPlane}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, farPlane}).z, 1.0f, 1e-4f);
    // The top edge of the field of view and the side edge (narrower by the aspect).
    ExpectNear(p.MultiplyPoint({0, halfHeight * 10, 10}), {0, 1, p.MultiplyPoint({0, 0, 10}).z});
    EXPECT_NEAR(p.MultiplyPoint({halfHeight * aspect * 10, 0, 10}).x, 1.0f, 1e-5f);
    // Points in front have positive w, points behind negative.
    float w = 0;
    p.MultiplyPoint({0, 0, 5}, w);
    EXPECT_GT(w, 0.0f);
    p.MultiplyPoint({0, 0, -5}, w);
    EXPECT_LT(w, 0.0f);
    // Depth increases with distance.
    EXPECT_LT(p.MultiplyPoint({0, 0, 5}).z, p.MultiplyPoint({0, 0, 50}).z);
}

TEST(Mat4, ViewPutsWhatTheCameraFacesAtPositiveZ) {
    // The game camera stands at negative z looking along +z.
    const Mat4 v = Mat4::View({0, 0, -10}, Quat::Identity());
    ExpectNear(v.MultiplyPoint({0, 0, 0}), {0, 0, 10});
    ExpectNear(v.MultiplyPoint({1, 2, 0}), {1, 2, 10});
    // Turned to face +x, a point ahead along x is straight ahead in view space.
    const Mat4 turned = Mat4::View({1, 0, 0}, Quat::Euler(0, 90, 0));
    ExpectNear(turned.MultiplyPoint({6, 0, 0}), {0, 0, 5});
    ExpectNear(turned.MultiplyPoint({1, 0, -3}), {3, 0, 0});
    ExpectIdentity(turned * Mat4::TRS({1, 0, 0}, Quat::Euler(0, 90, 0), Vec3::One()), 1e-5f);
}

TEST(Mat4, OrthographicMapsTheBoxOntoClipSpace) {
    const Mat4 o = Mat4::Orthographic(0, 1080, 0, 1920, -1, 1);
    ExpectNear(o.MultiplyPoint({0, 0, -1}), {-1, -1, -1});
    ExpectNear(o.MultiplyPoint({1080, 1920, 1}), {1, 1, 1});
    ExpectNear(o.MultiplyPoint({540, 960, 0}), {0, 0, 0});
}

}  // namespace
}  // namespace platform
