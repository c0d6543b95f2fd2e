/*
 * Uploads pixels into a 2D texture and owns the GL object until destruction. Both constructors
 * take a bound, configured texture from one helper and then fill its level 0, so a GL context must
 * be current from construction to destruction.
 */
#include "platform/render/texture.h"

#include <epoxy/gl.h>

namespace platform {
namespace {

GLuint MakeTexture(GLint filter) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Only level 0 is ever filled, and GL's default minifying filter expects mipmaps, so without
    // this the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are tightly packed: under the default alignment of 4, a one-channel row 5 pixels wide
    // would be read as 8 bytes and the picture would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    return id;
}

}  // namespace

Texture::Texture(const PixelBuffer& image, TextureFilter filter)
    : width_(image.width), height_(image.height) {
    id_ = MakeTexture(filter == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
}

Texture::Texture(int width, int height, const unsigned char* red) : width_(width), height_(height) {
    id_ = MakeTexture(GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width_, height_, 0, GL_RED, GL_UNSIGNED_BYTE, red);
}

Texture::~Texture() {
    glDeleteTextures(1, &id_);
}

void Texture::Bind(int unit) const {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, id_);
}

}  // namespace platform
