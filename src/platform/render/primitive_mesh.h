#pragma once

#include <string_view>

#include "platform/render/mesh_data.h"

namespace platform {

/// The built-in shapes a `MeshRenderer` can draw, in the usual unit sizes: a 1×1×1 box, a
/// sphere of diameter 1, a capsule and a cylinder of height 2 and diameter 1 (along y), a cone
/// of height 1 and base diameter 1 (apex up), and a 10×10 plane facing +y.
enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, Cone, Plane };

inline constexpr int kPrimitiveMeshCount = 6;

/// How finely round shapes are cut, finest first: the coarser levels serve objects that cover
/// few pixels (and their shadows), where the full count of triangles would only cost time.
enum class MeshDetail { Full, Medium, Low, Minimal };

inline constexpr int kMeshDetailCount = 4;

/// Builds the triangles of a built-in shape.
MeshData MakePrimitiveMesh(PrimitiveMesh shape, MeshDetail detail = MeshDetail::Full);
/// Whether the shape is cut more coarsely at lower detail (boxes and planes are not).
bool HasDetailLevels(PrimitiveMesh shape);
/// The coarsest detail whose outline strays from the true round outline by at most
/// `maxDeviation` for a shape `radius` across its round side, both in the same unit (pixels on
/// screen, texels in the shadow map).
MeshDetail DetailFor(float radius, float maxDeviation);
std::string_view PrimitiveMeshName(PrimitiveMesh shape);

}  // namespace platform
