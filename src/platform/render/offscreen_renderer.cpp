/*
 * Renders a world into a framebuffer of a chosen size, through a hidden window's OpenGL context if
 * none is current. The context must exist before the target and the renderer are made, and Capture
 * draws into the target before reading it back.
 */
#include "platform/render/offscreen_renderer.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "platform/camera/screen.h"
#include "platform/input/window.h"
#include "platform/scene/world.h"

namespace platform {

OffscreenRenderer::OffscreenRenderer(World& world, int width, int height, RendererSettings settings)
    : world_(world),
      previousWidth_(world.Service<Screen>().Width()),
      previousHeight_(world.Service<Screen>().Height()) {
    // With a context already current, the caller's dialect is used as given; otherwise the new
    // window's dialect replaces it, so that shaders match the context they compile in.
    if (SDL_GL_GetCurrentContext() == nullptr) {
        Window::UseOffscreenDriverWithoutDisplay();
        WindowOptions options;
        options.width = 64;
        options.height = 64;
        options.hidden = true;
        options.resizable = false;
        options.vsync = false;
        options.title = "Siegeball (offscreen)";
        context_ = std::make_unique<Window>(options);
        settings.dialect = context_->Dialect();
    }
    target_ = std::make_unique<OffscreenTarget>(width, height);
    world.Service<Screen>().SetSize(width, height);
    renderer_ = std::make_unique<Renderer>(world, std::move(settings));
    renderer_->SetTarget(target_.get());
}

OffscreenRenderer::~OffscreenRenderer() {
    // The renderer goes first because it was given a pointer to the target. Both go while context_
    // is still open, since members are destroyed only after this body.
    renderer_.reset();
    target_.reset();
    world_.Service<Screen>().SetSize(previousWidth_, previousHeight_);
}

PixelBuffer OffscreenRenderer::Capture() {
    renderer_->DrawFrame(target_->Framebuffer(), target_->Width(), target_->Height());
    return target_->ReadPixels();
}

void RenderToPng(World& world, int width, int height, const std::string& path, RendererSettings settings) {
    OffscreenRenderer renderer(world, width, height, std::move(settings));
    renderer.Capture().SavePng(path);
}

}  // namespace platform
