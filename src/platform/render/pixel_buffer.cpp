/*
 * Reads and writes RGBA8 image files through stb, which is compiled in here with internal linkage
 * and set to decode PNG, JPEG, TGA and BMP. Rows stay top first from load to save; only the pixel
 * lookup turns y around.
 */
#include "platform/render/pixel_buffer.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_TGA
#define STBI_ONLY_BMP
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image.h>
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <cstring>

#include "platform/base/error.h"

namespace platform {

Color PixelBuffer::At(int x, int yFromBottom) const {
    if (x < 0 || yFromBottom < 0 || x >= width || yFromBottom >= height) {
        throw ArgumentOutOfRangeError("Pixel (" + std::to_string(x) + ", " + std::to_string(yFromBottom) +
                                      ") is outside the " + std::to_string(width) + "x" +
                                      std::to_string(height) + " image");
    }
    // Rows are stored from the top, so y is flipped: in a 3x2 image, (1, 0) lies in row 1 and
    // starts at byte (1 * 3 + 1) * 4 = 16.
    const std::size_t row = static_cast<std::size_t>(height - 1 - yFromBottom);
    const std::uint8_t* p = &rgba[(row * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void PixelBuffer::SavePng(const std::string& path) const {
    if (width <= 0 || height <= 0) throw ArgumentError("Cannot save an empty image to " + path);
    // The last argument is the byte distance between rows, which are packed without padding.
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        throw ApplicationError("Cannot write the PNG file " + path);
    }
}

PixelBuffer PixelBuffer::LoadImage(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels yields w * h * 4 bytes whatever the file holds, exactly the size the
    // constructor below gives `rgba`.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (data == nullptr) {
        throw ApplicationError("Cannot read the image " + path + ": " + stbi_failure_reason());
    }
    PixelBuffer image(w, h);
    std::memcpy(image.rgba.data(), data, image.rgba.size());
    stbi_image_free(data);
    return image;
}

}  // namespace platform
