#include "platform/render/gpu_buffer.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace platform {

GpuBuffer::GpuBuffer() {
    glGenBuffers(1, &id_);
}

GpuBuffer::~GpuBuffer() {
    glDeleteBuffers(1, &id_);
}

void GpuBuffer::Upload(const void* data, std::size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, id_);
    // Grow in steps so that a slowly growing scene does not change the size every frame.
    if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ + capacity_ / 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace platform
