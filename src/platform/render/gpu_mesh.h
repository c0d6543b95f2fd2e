#pragma once

#include <cstddef>

#include "platform/render/mesh_data.h"

namespace platform {

/// Per-instance data of a lit mesh draw, as the mesh shader reads it.
struct MeshInstance {
    float model[16];        // column-major object-to-world
    float color[4];         // material colour
    float normalMatrix[9];  // inverse transpose of the model's upper 3×3, column-major
};

/// A mesh in GPU buffers, drawn instanced from a shared instance buffer.
class GpuMesh {
public:
    explicit GpuMesh(const MeshData& data);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    /// Draws `count` instances starting at `first` in `instanceBuffer` (an array of `MeshInstance`).
    void DrawInstanced(unsigned instanceBuffer, std::size_t first, std::size_t count) const;
    const Bounds& LocalBounds() const { return bounds_; }
    std::size_t IndexCount() const { return indexCount_; }

private:
    unsigned vao_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    std::size_t indexCount_ = 0;
    Bounds bounds_;
};

}  // namespace platform
