/*
 * Opens an SDL window with an OpenGL context and owns both, together with one start of SDL's video
 * subsystem. The constructor starts video, tries a 3.3 core context unless ES was asked for, then
 * falls back to ES 3.0 and records the result in dialect_ for whoever picks shaders. The
 * destructor gives everything back in reverse order. The static helpers work without a window, and
 * the offscreen choice has to come before video starts, because SDL reads the driver hint at that
 * point.
 */
#include "platform/input/window.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string_view>

#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/input/display_probe.h"

namespace platform {
namespace {

// Gives back a window with its context, or nullptr with neither left open. The caller can then try
// again with the other profile.
SDL_Window* OpenWithContext(const WindowOptions& options, bool es, SDL_GLContext& context) {
    // SDL keeps these attributes between calls, so a second try would otherwise inherit settings
    // of the first. They must be set before the window is created, as its pixel format is chosen
    // then.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // Takes the desktop's resolution instead of switching the display mode.
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (window == nullptr) return nullptr;
    context = SDL_GL_CreateContext(window);
    if (context != nullptr) return window;
    // The caller sees just nullptr and could not close this window itself.
    SDL_DestroyWindow(window);
    return nullptr;
}

}  // namespace

Window::Window(const WindowOptions& options) {
    // Checked before video starts, so this throw has nothing to undo.
    if (options.width <= 0 || options.height <= 0) {
        throw ArgumentError("Window size must be positive, got " + std::to_string(options.width) + "x" +
                            std::to_string(options.height));
    }
    std::string reason;
    if (!StartVideo(&reason)) throw ApplicationError("Cannot start SDL video: " + reason);
    SDL_GLContext context = nullptr;
    if (!options.openGlEs) window_ = OpenWithContext(options, false, context);
    if (window_ == nullptr) {
        // Read before the second attempt, which can overwrite SDL's error text.
        const std::string coreError = options.openGlEs ? "not asked for" : SDL_GetError();
        window_ = OpenWithContext(options, true, context);
        if (window_ == nullptr) {
            const std::string esError = SDL_GetError();
            // A throwing constructor never reaches the destructor, so the start made by StartVideo
            // is given back here.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw ApplicationError("Cannot open an OpenGL 3.3 or OpenGL ES 3.0 window: " + coreError + "; " +
                                   esError);
        }
        dialect_ = GlslDialect::Es300;
    }
    context_ = context;
    // Adaptive vsync first, then plain vsync; without either the loop paces itself.
    vsync_ = options.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    // The driver's default may be to wait, so no vsync has to be asked for explicitly.
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
}

// The context goes before the window it was made for. SDL counts video starts, so the last call
// ends this window's own start and leaves others running.
Window::~Window() {
    if (context_ != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

PixelSize Window::Size() const {
    PixelSize s;
    SDL_GetWindowSize(window_, &s.width, &s.height);
    return s;
}

// On a display with two pixels per point, a window 540 points wide gives 1080 here and 540 from
// Size.
PixelSize Window::DrawableSize() const {
    PixelSize s;
    SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
    return s;
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

bool Window::SetFullscreen(bool fullscreen) {
    // Flag 0 means back to a normal window.
    return SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool Window::ShowError(const std::string& title, const std::string& message) {
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_HIDDEN) != 0) return false;
    // Off a desktop SDL would look for one of its own to show the box on, and could wait on it.
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL returns null when no video driver is running, and a string_view must not be built from
    // null.
    const std::string_view name = driver != nullptr ? driver : "";
    if (name != "x11" && name != "wayland") return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), window_) == 0;
}

std::uint32_t Window::Id() const {
    return SDL_GetWindowID(window_);
}

void Window::UseOffscreenDriverWithoutDisplay() {
    // Has no effect on video that is already running, so call it before opening a window.
    if (!DisplayAvailable()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
}

bool Window::StartVideo(std::string* reason) {
    // One stream of pointer events: SDL must not turn touches into mouse events or back.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL blocks the screensaver by default while video runs; this lets it come on.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    // Written on failure alone; on success the caller's string stays untouched.
    if (reason != nullptr) *reason = SDL_GetError();
    return false;
}

bool Window::DisplayAvailable(std::string* reason) {
    const DisplayProbe probe;
    // Unlike in StartVideo, the reason is written whether or not a display was found.
    if (reason != nullptr) *reason = probe.Reason();
    return probe.Available();
}

}  // namespace platform
