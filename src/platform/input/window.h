#pragma once

#include <cstdint>
#include <string>

#include "platform/render/shader_program.h"

struct SDL_Window;

namespace platform {

struct WindowOptions {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    /// A hidden window only carries an OpenGL context (screenshots, tests).
    bool hidden = false;
    bool resizable = true;
    bool vsync = true;
    /// Ask for OpenGL ES 3.0 only (to check that everything also runs there).
    bool openGlEs = false;
    std::string title = "Siegeball";
};

/// Pixel size of a window or drawable.
struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

/// An SDL window with a current OpenGL context: 3.3 core where the driver offers it, else
/// OpenGL ES 3.0. High-DPI aware: the drawable may have more pixels than the window has points.
class Window {
public:
    /// Opens the window and makes its context current; throws `ApplicationError` on failure.
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Size in window points (what mouse coordinates are in).
    PixelSize Size() const;
    /// Size in drawable pixels (what the renderer and the screen service use).
    PixelSize DrawableSize() const;
    void SwapBuffers();
    void MakeCurrent();
    std::uint32_t Id() const;
    /// Fills the screen (the desktop's size) or goes back to a window; false when SDL refuses.
    bool SetFullscreen(bool fullscreen);
    /// Shows an error box over the window on the desktop and waits until the player closes it;
    /// false (at once) for a hidden window, off a desktop (the offscreen driver), or when SDL
    /// cannot show one.
    bool ShowError(const std::string& title, const std::string& message);
    SDL_Window* Handle() const { return window_; }
    GlslDialect Dialect() const { return dialect_; }
    /// Whether buffer swaps wait for the display's refresh.
    bool VsyncOn() const { return vsync_; }

    /// Whether a real display (X11 or Wayland) can be opened (see `DisplayProbe`, which also keeps
    /// SDL's video started for a window opened next). `reason` says why not.
    static bool DisplayAvailable(std::string* reason = nullptr);
    /// Starts SDL's video (once more: each start wants its `SDL_QuitSubSystem`); false with the
    /// reason when it cannot.
    static bool StartVideo(std::string* reason = nullptr);
    /// For windows that only carry a context: where no display can be opened, asks SDL for
    /// its offscreen driver, which still gives an OpenGL context (Mesa through EGL).
    static void UseOffscreenDriverWithoutDisplay();

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    GlslDialect dialect_ = GlslDialect::Core330;
    bool vsync_ = false;
};

}  // namespace platform
