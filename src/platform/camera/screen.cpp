/*
 * Stores the window size and tells listeners of changes. The new size is stored before Resized is
 * raised, and repeating the current size raises nothing.
 */
#include "platform/camera/screen.h"

#include <string>

#include "platform/base/error.h"

namespace platform {

Screen::Screen(World&) {}

void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        throw ArgumentError("Screen size must be positive, got " + std::to_string(width) + "x" +
                            std::to_string(height));
    }
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    Resized.Raise(width_, height_);
}

}  // namespace platform
