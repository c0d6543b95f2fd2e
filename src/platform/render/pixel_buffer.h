#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/color.h"

namespace platform {

/// An RGBA8 image in memory, rows from the top, as screenshots and sprites are kept.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    PixelBuffer() = default;
    PixelBuffer(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}

    /// The pixel at (x, y) with y counted from the bottom, as screen points are.
    Color At(int x, int yFromBottom) const;
    /// Writes a PNG; throws `ApplicationError` when the file cannot be written.
    void SavePng(const std::string& path) const;
    /// Reads a PNG (or any format stb_image knows) as RGBA; throws `ApplicationError`.
    static PixelBuffer LoadImage(const std::string& path);
};

}  // namespace platform
