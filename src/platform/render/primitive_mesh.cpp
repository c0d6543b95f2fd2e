/*
 * Builds the vertices and triangles of the built-in shapes and picks how finely to cut them. Round
 * shapes are made of rings of vertices around the y axis, which are stitched in pairs into walls
 * or closed with flat caps; a sphere is a stack of such rings, and a capsule is two half spheres
 * joined by one wall. The same table of segment and ring counts drives both the building and the
 * error estimate behind the choice of detail, so the two stay in step when it changes.
 */
#include "platform/render/primitive_mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

/// Segments around the axis and rings of a sphere from pole to pole, per detail level.
struct Tessellation {
    int segments;
    int sphereRings;
};

// The ring counts are all even because `Capsule` gives half of them to each of its ends.
Tessellation TessellationOf(MeshDetail detail) {
    switch (detail) {
        case MeshDetail::Full:
            return {24, 16};
        case MeshDetail::Medium:
            return {16, 10};
        case MeshDetail::Low:
            return {12, 6};
        case MeshDetail::Minimal:
            return {8, 4};
    }
    // Reached only by a value outside the enum, which gets the finest cut.
    return {24, 16};
}

/// How far a cut outline strays inside a circle of radius 1: the sagitta of the widest step,
/// around the axis or from ring to ring.
float Deviation(MeshDetail detail) {
    const Tessellation t = TessellationOf(detail);
    // At Full the steps are 360 / 24 = 15 and 180 / 16 = 11.25 degrees; the wider one gives 1 -
    // cos(7.5 degrees), about 0.0086. At Minimal both are 45 degrees, which gives about 0.076.
    const float step =
        std::max(2.0f * kPi / static_cast<float>(t.segments), kPi / static_cast<float>(t.sphereRings));
    return 1.0f - std::cos(step / 2.0f);
}

MeshData Box() {
    MeshData mesh;
    const Vec3 axes[3] = {Vec3::Right(), Vec3::Up(), Vec3::Forward()};
    for (int axis = 0; axis < 3; ++axis) {
        // Taking the next two axes in cyclic order gives each face two directions at right angles
        // to its normal. Faces share no vertices, since a corner needs a different normal on each
        // of its three faces.
        const Vec3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
        for (float side : {1.0f, -1.0f}) {
            const Vec3 n = axes[axis] * side;
            const Vec3 c = n * 0.5f;
            const auto a = mesh.AddVertex(c - u * 0.5f - v * 0.5f, n, {0, 0});
            const auto b = mesh.AddVertex(c + u * 0.5f - v * 0.5f, n, {1, 0});
            const auto d = mesh.AddVertex(c + u * 0.5f + v * 0.5f, n, {1, 1});
            const auto e = mesh.AddVertex(c - u * 0.5f + v * 0.5f, n, {0, 1});
            mesh.AddQuad(a, b, d, e);
        }
    }
    return mesh;
}

/// A ring of vertices around y at height `y` and radius `r`, with normals `normalFor(x, z)`.
template <typename NormalFn>
std::uint32_t AddRing(MeshData& mesh, int segments, float y, float r, float v, NormalFn normalFor) {
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    // The ring has segments + 1 vertices: the last sits where the first does but carries texture
    // coordinate 1 instead of 0, so the texture does not run backwards across the closing segment.
    for (int j = 0; j <= segments; ++j) {
        const float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
        const float x = std::cos(phi), z = std::sin(phi);
        mesh.AddVertex({x * r, y, z * r}, normalFor(x, z),
                       {static_cast<float>(j) / static_cast<float>(segments), v});
    }
    return first;
}

// Joins two rings with a wall of quads. Both must come from `AddRing` with this same segment
// count, as `j + 1` reaches their extra closing vertex.
void Stitch(MeshData& mesh, int segments, std::uint32_t lower, std::uint32_t upper) {
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j)
        mesh.AddQuad(lower + j, lower + j + 1, upper + j + 1, upper + j);
}

// Closes a shape with a fan of triangles around a centre vertex. The rim gets a ring of its own
// because the wall's vertices at the same place have normals pointing outwards, not along y.
void AddCap(MeshData& mesh, int segments, float y, float r, float facing) {
    const Vec3 n{0, facing, 0};
    const auto centre = mesh.AddVertex({0, y, 0}, n, {0.5f, 0.5f});
    const auto ring = AddRing(mesh, segments, y, r, 0.0f, [&](float, float) { return n; });
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j)
        mesh.AddTriangle(centre, ring + j, ring + j + 1);
}

/// Rings of a sphere of radius `r` from latitude `from` to `to` (radians from the top),
/// centred at height `centreY`; returns the first and last ring.
std::pair<std::uint32_t, std::uint32_t> AddSphereBand(MeshData& mesh, int segments, float r, float centreY,
                                                      float from, float to, int rings) {
    std::uint32_t first = 0, previous = 0;
    for (int i = 0; i <= rings; ++i) {
        // The angle runs down from the top, so each new ring lies below the previous one and is
        // passed to `Stitch` as the lower. At a pole the sine is 0 and the ring shrinks to a
        // point, yet it keeps all its vertices so that the stitching needs no special case.
        const float theta = from + (to - from) * static_cast<float>(i) / rings;
        const float s = std::sin(theta), c = std::cos(theta);
        const auto ring = AddRing(mesh, segments, centreY + c * r, s * r, theta / kPi, [&](float x, float z) {
            return Vec3{x * s, c, z * s};
        });
        if (i == 0) first = ring;
        if (i > 0) Stitch(mesh, segments, ring, previous);
        previous = ring;
    }
    return {first, previous};
}

MeshData Sphere(Tessellation t) {
    MeshData mesh;
    AddSphereBand(mesh, t.segments, 0.5f, 0.0f, 0.0f, kPi, t.sphereRings);
    return mesh;
}

MeshData Capsule(Tessellation t) {
    MeshData mesh;
    const auto top = AddSphereBand(mesh, t.segments, 0.5f, 0.5f, 0.0f, kPi / 2, t.sphereRings / 2);
    const auto bottom = AddSphereBand(mesh, t.segments, 0.5f, -0.5f, kPi / 2, kPi, t.sphereRings / 2);
    // The two equators, at y = 0.5 and y = -0.5, already have level normals, so one wall between
    // them is the whole straight part. With the radius of 0.5 at each end the height comes to 2.
    Stitch(mesh, t.segments, bottom.first, top.second);
    return mesh;
}

MeshData Cylinder(Tessellation t) {
    MeshData mesh;
    auto side = [](float x, float z) { return Vec3{x, 0, z}; };
    const auto lower = AddRing(mesh, t.segments, -1.0f, 0.5f, 0.0f, side);
    const auto upper = AddRing(mesh, t.segments, 1.0f, 0.5f, 1.0f, side);
    Stitch(mesh, t.segments, lower, upper);
    AddCap(mesh, t.segments, 1.0f, 0.5f, 1.0f);
    AddCap(mesh, t.segments, -1.0f, 0.5f, -1.0f);
    return mesh;
}

MeshData Cone(Tessellation t) {
    MeshData mesh;
    // The slant normal of a cone of height 1 and radius 0.5 leans up by atan(0.5).
    const float ny = 0.5f;
    // From rim to tip the surface goes 0.5 inwards and 1 up; its dot product with 1 outwards and
    // 0.5 up is -0.5 + 0.5 = 0, so this direction is at right angles to the slope.
    auto slant = [&](float x, float z) { return Vec3{x, ny, z}; };
    const auto base = AddRing(mesh, t.segments, -0.5f, 0.5f, 0.0f, slant);
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(t.segments); ++j) {
        // Each side triangle has its own tip vertex, whose normal points along the middle of its
        // segment: with 8 segments the first is at 22.5 degrees. A single shared tip could hold
        // only one direction for all sides.
        const float phi = 2.0f * kPi * (static_cast<float>(j) + 0.5f) / static_cast<float>(t.segments);
        const auto apex = mesh.AddVertex({0, 0.5f, 0}, slant(std::cos(phi), std::sin(phi)), {0.5f, 1});
        mesh.AddTriangle(base + j, base + j + 1, apex);
    }
    AddCap(mesh, t.segments, -0.5f, 0.5f, -1.0f);
    return mesh;
}

MeshData Plane() {
    MeshData mesh;
    const Vec3 n = Vec3::Up();
    const auto a = mesh.AddVertex({-5, 0, -5}, n, {0, 0});
    const auto b = mesh.AddVertex({5, 0, -5}, n, {1, 0});
    const auto c = mesh.AddVertex({5, 0, 5}, n, {1, 1});
    const auto d = mesh.AddVertex({-5, 0, 5}, n, {0, 1});
    mesh.AddQuad(a, b, c, d);
    return mesh;
}

}  // namespace

// Boxes and planes ignore the detail. The bounds are computed last, for every shape in one place,
// because they depend on the finished vertices.
MeshData MakePrimitiveMesh(PrimitiveMesh shape, MeshDetail detail) {
    const Tessellation t = TessellationOf(detail);
    MeshData mesh;
    switch (shape) {
        case PrimitiveMesh::Box:
            mesh = Box();
            break;
        case PrimitiveMesh::Sphere:
            mesh = Sphere(t);
            break;
        case PrimitiveMesh::Capsule:
            mesh = Capsule(t);
            break;
        case PrimitiveMesh::Cylinder:
            mesh = Cylinder(t);
            break;
        case PrimitiveMesh::Cone:
            mesh = Cone(t);
            break;
        case PrimitiveMesh::Plane:
            mesh = Plane();
            break;
    }
    mesh.ComputeBounds();
    return mesh;
}

// Must agree with `MakePrimitiveMesh`: the shapes named here are those built without the
// tessellation.
bool HasDetailLevels(PrimitiveMesh shape) {
    return shape != PrimitiveMesh::Box && shape != PrimitiveMesh::Plane;
}

MeshDetail DetailFor(float radius, float maxDeviation) {
    // Goes from coarsest to finest and relies on the enum's order. For a radius of 10 and a limit
    // of 0.5, Minimal strays by 0.76 and Low by 0.34, so Low is chosen. Full is not tested: it is
    // the answer even when it strays further than the limit.
    for (int level = kMeshDetailCount - 1; level > 0; --level) {
        const auto detail = static_cast<MeshDetail>(level);
        if (radius * Deviation(detail) <= maxDeviation) return detail;
    }
    return MeshDetail::Full;
}

std::string_view PrimitiveMeshName(PrimitiveMesh shape) {
    switch (shape) {
        case PrimitiveMesh::Box:
            return "Box";
        case PrimitiveMesh::Sphere:
            return "Sphere";
        case PrimitiveMesh::Capsule:
            return "Capsule";
        case PrimitiveMesh::Cylinder:
            return "Cylinder";
        case PrimitiveMesh::Cone:
            return "Cone";
        case PrimitiveMesh::Plane:
            return "Plane";
    }
    return "?";
}

}  // namespace platform
