#pragma once

#include "platform/render/pixel_buffer.h"

namespace platform {

/// A framebuffer of its own (colour + depth) to draw into instead of the window, and read back.
class OffscreenTarget {
public:
    /// Needs a current OpenGL context; throws `ApplicationError` if the driver refuses the size.
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    /// Makes it the draw target and sets the viewport to its size.
    void Bind() const;
    /// The pixels drawn so far, rows from the top.
    PixelBuffer ReadPixels() const;
    int Width() const { return width_; }
    int Height() const { return height_; }
    unsigned Framebuffer() const { return framebuffer_; }

private:
    int width_;
    int height_;
    unsigned framebuffer_ = 0;
    unsigned color_ = 0;
    unsigned depth_ = 0;
};

}  // namespace platform
