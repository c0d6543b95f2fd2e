/*
 * Owns a framebuffer with a colour and a depth renderbuffer, made together in the constructor and
 * deleted together in the destructor. Every method that calls OpenGL needs the context the object
 * was made in. Reading back flips the rows, because OpenGL counts them from the bottom and the
 * returned picture counts them from the top.
 */
#include "platform/render/offscreen_target.h"

#include <epoxy/gl.h>

#include <cstring>
#include <string>

#include "platform/base/error.h"

namespace platform {

OffscreenTarget::OffscreenTarget(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0) {
        throw ArgumentError("Offscreen target size must be positive, got " + std::to_string(width) + "x" +
                            std::to_string(height));
    }
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    // The status must be read while this framebuffer is bound; after the next line it would
    // describe the default one.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // A constructor that throws gets no destructor call, so the three objects are deleted here
        // by hand.
        glDeleteRenderbuffers(1, &depth_);
        glDeleteRenderbuffers(1, &color_);
        glDeleteFramebuffers(1, &framebuffer_);
        throw ApplicationError("Cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                               " offscreen framebuffer (status " + std::to_string(status) + ")");
    }
}

OffscreenTarget::~OffscreenTarget() {
    glDeleteRenderbuffers(1, &depth_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteFramebuffers(1, &framebuffer_);
}

void OffscreenTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
}

PixelBuffer OffscreenTarget::ReadPixels() const {
    PixelBuffer image(width_, height_);
    std::vector<std::uint8_t> bottomUp(image.rgba.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // Leaves the default framebuffer bound for reading, not whichever one was bound before the
    // call.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y) {
        // Row y comes from row height - 1 - y: in a picture 4 rows high, output row 0 is read row
        // 3.
        std::memcpy(&image.rgba[static_cast<std::size_t>(y) * row],
                    &bottomUp[static_cast<std::size_t>(height_ - 1 - y) * row], row);
    }
    return image;
}

}  // namespace platform
