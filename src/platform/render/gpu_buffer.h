#pragma once

#include <cstddef>

namespace platform {

/// A vertex buffer refilled every frame (the old storage is orphaned, so uploads never wait
/// for draws still reading it).
class GpuBuffer {
public:
    GpuBuffer();
    ~GpuBuffer();
    GpuBuffer(const GpuBuffer&) = delete;
    GpuBuffer& operator=(const GpuBuffer&) = delete;

    /// Replaces the contents; leaves the buffer bound to GL_ARRAY_BUFFER.
    void Upload(const void* data, std::size_t bytes);
    unsigned Id() const { return id_; }

private:
    unsigned id_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace platform
