#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/font.h"
#include "platform/render/line_pass.h"
#include "platform/render/mesh_pass.h"
#include "platform/render/particle_pass.h"
#include "platform/render/render_view.h"
#include "platform/render/shader_program.h"
#include "platform/render/sprite_library.h"
#include "platform/render/ui_pass.h"
#include "platform/scene/world_system.h"

namespace platform {

class Camera;
class OffscreenTarget;
class World;

struct RendererSettings {
    /// Where sprite PNGs are looked up (the content root).
    std::string contentRoot;
    /// A folder holding DejaVuSans.ttf and DejaVuSans-Bold.ttf; empty looks in the usual places.
    std::string fontDirectory;
    int shadowMapSize = 2048;
    GlslDialect dialect = GlslDialect::Core330;
    /// Waits for the GPU after each pass and keeps the passes' times in the stats. It stops the
    /// passes from overlapping, so frames get slower: for finding where the time goes only.
    bool timePasses = false;
    /// Draws the whole shadow map in every frame, as if nothing were kept from the last: for
    /// comparing pictures and costs with what the renderer keeps.
    bool redrawWholeShadowMap = false;
};

/// Draws a world with OpenGL: the sky, the lit and shadowed meshes, line strips and debug
/// lines, particles, then the UI on top. As a world system it draws one frame in each
/// frame's render step, into the window's framebuffer (sized by the `Screen` service) or an
/// offscreen target. Made only by the window and screenshot paths: it needs a current
/// OpenGL context for its whole life. It adds itself to the world and removes itself again.
class Renderer : public WorldSystem {
public:
    /// Throws `ApplicationError` when a shader does not build or a font is missing.
    Renderer(World& world, RendererSettings settings = {});
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws into `target` from now on; nullptr draws into the window again.
    void SetTarget(const OffscreenTarget* target) { target_ = target; }
    /// Draws the frame into framebuffer `framebuffer` of `width`×`height` pixels.
    void DrawFrame(unsigned framebuffer, int width, int height);
    /// Draws a small scene with one of every kind of thing the renderer draws (lit, shadowed and
    /// see-through meshes, sky, strips, lines, particles, images, text) into the current target
    /// and waits for it. A software driver builds its shader code for each new combination of
    /// state when it is first drawn, which would otherwise make the game's first frames long;
    /// start-up calls this once, before the first frame. `Stats` then tell what it drew.
    void WarmUp();
    /// What the last frame drew.
    const RenderStats& Stats() const { return stats_; }

    /// The view a camera gives (its matrices, its eye) on a `width`×`height` target.
    static RenderView ViewOf(const Camera& camera, int width, int height);
    /// The font of that style, baked once per process and shared.
    static std::shared_ptr<const Font> SharedFont(FontStyle style, const std::string& directory = "");
    /// Starts baking both fonts on worker threads, so that a renderer made later finds them
    /// ready sooner (start-up makes the window meanwhile).
    static void PrefetchFonts(const std::string& directory = "");

    void Render() override;
    /// While off, the render step draws nothing: a window that runs several game ticks in one
    /// displayed frame draws only the last.
    void SetDrawing(bool drawing) { drawing_ = drawing; }

private:
    struct RenderTarget {
        unsigned framebuffer;
        int width;
        int height;
    };
    RenderTarget CurrentTarget() const;
    void DrawWorld(World& world, unsigned framebuffer, int width, int height);
    void DrawSky(World& world, const RenderView& view);
    static LightSetup GatherLight(World& world);
    /// With `timePasses` on, waits for the GPU and adds the time since the last lap to `pass`.
    void Lap(double& pass);
    /// Keeps the CPU at most `kFramesInFlight` frames ahead of the GPU: without it a software
    /// driver queues every frame asked of it, and its memory grows with the queue.
    void WaitForFrameInFlight();

    World& world_;
    RendererSettings settings_;
    const OffscreenTarget* target_ = nullptr;
    SpriteLibrary sprites_;
    MeshPass meshes_;
    LinePass lines_;
    ParticlePass particles_;
    UiPass ui_;
    ShaderProgram sky_;
    unsigned emptyVao_ = 0;
    static constexpr int kFramesInFlight = 2;
    /// The sky's grid: rows of about 20 pixels on a portrait screen keep the blend of its
    /// colours within 2/255 of the true gradient even at the horizon, where it is steepest.
    static constexpr int kSkyColumns = 8;
    static constexpr int kSkyRows = 48;
    /// The fences of the frames in flight (GLsync handles), oldest first by `nextFence_`.
    std::array<void*, kFramesInFlight> fences_{};
    int nextFence_ = 0;
    RenderStats stats_;
    std::chrono::steady_clock::time_point lapStart_;
    bool drawing_ = true;
};

}  // namespace platform
