#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "platform/render/primitive_mesh.h"

namespace platform {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct ShapeCase {
    PrimitiveMesh shape;
    Vec3 min;
    Vec3 max;
    /// Enclosed volume for closed shapes, 0 for the open plane.
    float volume;
};

class PrimitiveMeshTest : public testing::TestWithParam<ShapeCase> {};

// Signed volume by the divergence theorem: only a closed surface whose triangles all face
// outwards gives the solid's volume, so a hole, a flipped triangle or a wrong size shows up.
float SignedVolume(const MeshData& mesh) {
    double sum = 0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const Vec3 a = mesh.vertices[mesh.indices[i]].position;
        const Vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
        const Vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
        sum += Vec3::Dot(a, Vec3::Cross(b, c)) / 6.0;
    }
    return static_cast<float>(sum);
}

// Both detail levels must be the same solid: the low one stands in for the full one on
// small objects and in shadows.
void ExpectShape(const ShapeCase& c, const MeshData& mesh, float volumeTolerance) {
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    EXPECT_NEAR(mesh.bounds.Min().x, c.min.x, 1e-4f);
    EXPECT_NEAR(mesh.bounds.Min().y, c.min.y, 1e-4f);
    EXPECT_NEAR(mesh.bounds.Min().z, c.min.z, 1e-4f);
    EXPECT_NEAR(mesh.bounds.Max().x, c.max.x, 1e-4f);
    EXPECT_NEAR(mesh.bounds.Max().y, c.max.y, 1e-4f);
    EXPECT_NEAR(mesh.bounds.Max().z, c.max.z, 1e-4f);
    for (const MeshVertex& v : mesh.vertices) EXPECT_NEAR(v.normal.Magnitude(), 1.0f, 1e-4f);
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        ASSERT_LT(mesh.indices[i + 2], mesh.vertices.size());
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex& d = mesh.vertices[mesh.indices[i + 2]];
        const Vec3 face = Vec3::Cross(b.position - a.position, d.position - a.position);
        ASSERT_GT(face.SqrMagnitude(), 0.0f) << "degenerate triangle " << i / 3;
        EXPECT_GT(Vec3::Dot(face, a.normal + b.normal + d.normal), 0.0f)
            << "triangle " << i / 3 << " faces inwards";
    }
    // Tessellation loses a little of a round solid's volume.
    if (c.volume > 0) {
        EXPECT_NEAR(SignedVolume(mesh), c.volume, c.volume * volumeTolerance);
    }
}

TEST_P(PrimitiveMeshTest, HasTheUsualSizeAndAClosedOutwardSurface) {
    const ShapeCase& c = GetParam();
    // Volume lost to the cut, at most, finest to coarsest.
    const float tolerance[kMeshDetailCount] = {0.03f, 0.08f, 0.15f, 0.35f};
    std::size_t finer = 0;
    for (int level = 0; level < kMeshDetailCount; ++level) {
        SCOPED_TRACE("detail level " + std::to_string(level));
        const MeshData mesh = MakePrimitiveMesh(c.shape, static_cast<MeshDetail>(level));
        ExpectShape(c, mesh, tolerance[level]);
        if (level == 0) {
            finer = mesh.indices.size();
            continue;
        }
        if (HasDetailLevels(c.shape)) {
            EXPECT_LT(mesh.indices.size(), finer) << "a coarser level should have fewer triangles";
        } else {
            EXPECT_EQ(mesh.indices.size(), finer);
        }
        finer = mesh.indices.size();
    }
}

// The detail follows the size on screen: full for large shapes, coarser as they shrink, never
// finer for a smaller shape, and the coarsest for specks.
TEST(PrimitiveMeshDetailTest, CoarsensAsTheShapeShowsSmaller) {
    EXPECT_EQ(DetailFor(500.0f, 0.75f), MeshDetail::Full);
    EXPECT_EQ(DetailFor(2.0f, 0.75f), MeshDetail::Minimal);
    EXPECT_EQ(DetailFor(0.0f, 0.75f), MeshDetail::Minimal);
    int previous = 0;
    for (float radius = 200.0f; radius > 1.0f; radius *= 0.9f) {
        const int level = static_cast<int>(DetailFor(radius, 0.75f));
        EXPECT_GE(level, previous) << "radius " << radius;
        previous = level;
    }
    EXPECT_EQ(previous, static_cast<int>(MeshDetail::Minimal));
    // Allowing a larger deviation never asks for more detail.
    for (float radius : {5.0f, 20.0f, 40.0f, 80.0f})
        EXPECT_GE(static_cast<int>(DetailFor(radius, 1.5f)), static_cast<int>(DetailFor(radius, 0.75f)));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveMeshTest,
    testing::Values(
        ShapeCase{PrimitiveMesh::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 1.0f},
        ShapeCase{PrimitiveMesh::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, kPi / 6.0f},
        ShapeCase{
            PrimitiveMesh::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, kPi * 0.25f + kPi / 6.0f},
        ShapeCase{PrimitiveMesh::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, kPi * 0.5f},
        ShapeCase{PrimitiveMesh::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, kPi * 0.25f / 3.0f},
        ShapeCase{PrimitiveMesh::Plane, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}, 0.0f}),
    [](const testing::TestParamInfo<ShapeCase>& shape) {
        return std::string(PrimitiveMeshName(shape.param.shape));
    });

TEST(PrimitiveMesh, PlaneFacesUp) {
    const MeshData plane = MakePrimitiveMesh(PrimitiveMesh::Plane);
    for (std::size_t i = 0; i < plane.indices.size(); i += 3) {
        const Vec3 a = plane.vertices[plane.indices[i]].position;
        const Vec3 b = plane.vertices[plane.indices[i + 1]].position;
        const Vec3 c = plane.vertices[plane.indices[i + 2]].position;
        EXPECT_GT(Vec3::Cross(b - a, c - a).y, 0.0f);
    }
}

}  // namespace
}  // namespace platform
