#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/vec2.h"
#include "platform/math/vec3.h"
#include "platform/render/bounds.h"

namespace platform {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

/// Triangles on the CPU: vertices, indices (three per triangle) and the local bounds.
/// Triangles wind so that (b - a) × (c - a) points out of the surface.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    Bounds bounds;

    /// Adds a triangle, turning it to face along the vertices' normals.
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    /// Two triangles a-b-c and a-c-d.
    void AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
    std::uint32_t AddVertex(Vec3 position, Vec3 normal, Vec2 uv);
    void ComputeBounds();
};

}  // namespace platform
