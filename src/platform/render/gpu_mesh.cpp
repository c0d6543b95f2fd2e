/*
 * Copies a mesh's vertices and indices into static GPU buffers and draws many instances of it in
 * one call. The constructor records in the vertex array what stays fixed: the per-vertex layout,
 * the index buffer and which attributes advance per instance. DrawInstanced points the instance
 * attributes at the caller's buffer on each call, since the buffer and the first instance may
 * differ between draws.
 */
#include "platform/render/gpu_mesh.h"

#include <epoxy/gl.h>

#include <cstdint>

namespace platform {
namespace {

// A matrix attribute takes one location per column, so the model fills 3 to 6, the colour 7 and
// the normal matrix 8 to 10. The shader's inputs must use the same numbers.
constexpr GLuint kModelLocation = 3;
constexpr GLuint kColorLocation = 7;
constexpr GLuint kNormalMatrixLocation = 8;

const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

}  // namespace

GpuMesh::GpuMesh(const MeshData& data) : indexCount_(data.indices.size()), bounds_(data.bounds) {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vertexBuffer_);
    // Each glVertexAttribPointer call captures the buffer bound here, so this binding has to hold
    // until the three vertex attributes are set.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, uv)));
    glGenBuffers(1, &indexBuffer_);
    // The element buffer binding belongs to the vertex array, so it is made while vao_ is bound
    // and drawing needs to bind only vao_.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(kModelLocation + i);
        // Divisor 1 steps the attribute once per instance instead of once per vertex. Its pointer
        // is left for DrawInstanced to set.
        glVertexAttribDivisor(kModelLocation + i, 1);
    }
    glEnableVertexAttribArray(kColorLocation);
    glVertexAttribDivisor(kColorLocation, 1);
    for (GLuint i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(kNormalMatrixLocation + i);
        glVertexAttribDivisor(kNormalMatrixLocation + i, 1);
    }
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vao_);
}

void GpuMesh::DrawInstanced(unsigned instanceBuffer, std::size_t first, std::size_t count) const {
    if (count == 0) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Core 3.3 and ES 3.0 have no base instance, so the instance attributes start at `first`.
    const std::size_t base = first * sizeof(MeshInstance);
    constexpr GLsizei stride = sizeof(MeshInstance);
    // An instance is 29 floats, 116 bytes. With first = 2 the base is 232, and the model's second
    // column starts at 232 + 16 = 248.
    for (GLuint i = 0; i < 4; ++i) {
        glVertexAttribPointer(kModelLocation + i, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + offsetof(MeshInstance, model) + i * 4 * sizeof(float)));
    }
    glVertexAttribPointer(kColorLocation, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(MeshInstance, color)));
    for (GLuint i = 0; i < 3; ++i) {
        glVertexAttribPointer(kNormalMatrixLocation + i, 3, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + offsetof(MeshInstance, normalMatrix) + i * 3 * sizeof(float)));
    }
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount_), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
}

}  // namespace platform
