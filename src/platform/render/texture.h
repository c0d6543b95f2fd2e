#pragma once

#include "platform/render/pixel_buffer.h"

namespace platform {

enum class TextureFilter { Linear, Nearest };

/// A 2D texture in GPU memory (RGBA8, or one red channel for masks and glyph fields).
class Texture {
public:
    /// From an RGBA image.
    Texture(const PixelBuffer& image, TextureFilter filter = TextureFilter::Linear);
    /// A single-channel texture (rows from the top), for glyph distance fields.
    Texture(int width, int height, const unsigned char* red);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    void Bind(int unit = 0) const;
    unsigned Id() const { return id_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    unsigned id_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace platform
