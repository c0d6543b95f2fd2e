#pragma once

#include <memory>
#include <string>

#include "platform/render/offscreen_target.h"
#include "platform/render/pixel_buffer.h"
#include "platform/render/renderer.h"

namespace platform {

class Window;
class World;

/// Draws a world into a picture of its own size instead of a window: screenshots, tests and
/// tools. When no OpenGL context is current it opens a hidden window for one (this works
/// with SDL's offscreen driver, under Xvfb and on a desktop). While it lives, the world's
/// `Screen` reports the picture's size and the renderer draws into it in every frame's
/// render step; the screen size is put back afterwards.
class OffscreenRenderer {
public:
    /// Throws `ApplicationError` when no OpenGL context can be had.
    OffscreenRenderer(World& world, int width, int height, RendererSettings settings = {});
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    /// Draws the world as it is now (no frame runs) and reads the picture back.
    PixelBuffer Capture();
    /// The picture the last frame's render step drew.
    PixelBuffer ReadLastFrame() const { return target_->ReadPixels(); }
    Renderer& GetRenderer() { return *renderer_; }

private:
    World& world_;
    int previousWidth_;
    int previousHeight_;
    std::unique_ptr<Window> context_;
    std::unique_ptr<OffscreenTarget> target_;
    std::unique_ptr<Renderer> renderer_;
};

/// Draws `world` as it is now into a `width`×`height` PNG at `path`. Throws
/// `ApplicationError` when there is no OpenGL or the file cannot be written.
void RenderToPng(World& world, int width, int height, const std::string& path,
                 RendererSettings settings = {});

}  // namespace platform
