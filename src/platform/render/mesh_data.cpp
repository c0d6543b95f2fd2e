/*
 * Builds an indexed triangle mesh on the CPU. AddVertex returns the index that AddTriangle and
 * AddQuad take, so vertices must be added before the triangles that use them. ComputeBounds covers
 * only the vertices present when it is called.
 */
#include "platform/render/mesh_data.h"

#include <algorithm>
#include <limits>

namespace platform {

std::uint32_t MeshData::AddVertex(Vec3 position, Vec3 normal, Vec2 uv) {
    vertices.push_back({position, normal.Normalized(), uv});
    return static_cast<std::uint32_t>(vertices.size() - 1);
}

void MeshData::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vec3 pa = vertices[a].position, pb = vertices[b].position, pc = vertices[c].position;
    // The cross product is twice the triangle's area in length, so the test below drops slivers
    // and adds no indices for them.
    const Vec3 face = Vec3::Cross(pb - pa, pc - pa);
    if (face.SqrMagnitude() < 1e-14f) return;  // poles of a sphere collapse a quad's corner
    const Vec3 normal = vertices[a].normal + vertices[b].normal + vertices[c].normal;
    // Swapping two corners reverses the face: with face (0, 0, -2) and summed normals (0, 0, 3)
    // the dot product is -6, so b and c trade places.
    if (Vec3::Dot(face, normal) < 0.0f) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
}

void MeshData::AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    // The corners must follow the quad's outline, as both triangles share the diagonal a-c.
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void MeshData::ComputeBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    constexpr float kMax = std::numeric_limits<float>::max();
    // The inverted start values make the first vertex set both corners.
    Vec3 lo{kMax, kMax, kMax}, hi{-kMax, -kMax, -kMax};
    for (const MeshVertex& v : vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    }
    bounds = Bounds::FromMinMax(lo, hi);
}

}  // namespace platform
