/*
 * Draws a world into a framebuffer through OpenGL and keeps the CPU from running far ahead of the
 * GPU. Render picks the target and hands it to DrawFrame, which waits on an old fence, draws
 * through DrawWorld and leaves a new fence behind. DrawWorld fills the view, light and stats that
 * it passes from one pass to the next, in an order the depth buffer and blending depend on. Font
 * baking stands apart: it is shared by the whole process and can start before any renderer exists.
 */
#include "platform/render/renderer.h"

#include <epoxy/gl.h>

#include <future>
#include <map>
#include <mutex>

#include "platform/base/error.h"
#include "platform/camera/camera.h"
#include "platform/camera/screen.h"
#include "platform/render/font_atlas_cache.h"
#include "platform/render/light.h"
#include "platform/render/offscreen_target.h"
#include "platform/render/render_environment.h"
#include "platform/render/render_warm_up_scene.h"
#include "platform/render/shader_sources.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

Vec3 Rgb(Color c) {
    return {c.r, c.g, c.b};
}

}  // namespace

namespace {

// Fonts by file, each baked once per process on a worker thread of its own; `SharedFont` waits
// for it, `PrefetchFonts` only starts it.
std::shared_future<std::shared_ptr<const Font>> FontBake(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_future<std::shared_ptr<const Font>>> fonts;
    // The lock covers only the lookup and the start of a bake. The bake runs on its own thread and
    // callers wait on the returned copy after the lock is released, so one slow font does not hold
    // up a request for another.
    std::lock_guard lock(mutex);
    // A path seen for the first time gets an empty future here, which `valid()` reports as false.
    // If a bake throws, the future stays valid and keeps the exception, so each later `get()` for
    // that path throws it again and no new bake starts.
    auto& font = fonts[path];
    if (!font.valid()) {
        // Baked once per font file and machine; later runs read the atlas back.
        font = std::async(std::launch::async, [path] { return FontAtlasCache().Load(path); }).share();
    }
    return font;
}

}  // namespace

std::shared_ptr<const Font> Renderer::SharedFont(FontStyle style, const std::string& directory) {
    return FontBake(Font::Locate(style, directory)).get();
}

void Renderer::PrefetchFonts(const std::string& directory) {
    // The `try` sits inside the loop, so failing to locate the regular font still lets the bold
    // one start. Dropping the returned future does not block, because the map in FontBake holds
    // another copy of it.
    for (FontStyle style : {FontStyle::Regular, FontStyle::Bold}) {
        try {
            FontBake(Font::Locate(style, directory));
        } catch (const Error&) {
            // A missing font is reported by the renderer that needs it.
        }
    }
}

Renderer::Renderer(World& world, RendererSettings settings)
    : world_(world),
      settings_(std::move(settings)),
      sprites_(settings_.contentRoot),
      meshes_(settings_.dialect, settings_.shadowMapSize, settings_.redrawWholeShadowMap),
      lines_(settings_.dialect),
      particles_(settings_.dialect),
      ui_(settings_.dialect, SharedFont(FontStyle::Regular, settings_.fontDirectory),
          SharedFont(FontStyle::Bold, settings_.fontDirectory)),
      sky_(ShaderSources::Sky().name, ShaderSources::Sky().vertex, ShaderSources::Sky().fragment,
           settings_.dialect) {
    // A core profile refuses to draw without a bound vertex array, even when the shader reads no
    // attributes, as in DrawSky.
    glGenVertexArrays(1, &emptyVao_);
    // Registration comes last: if a font or shader throws earlier in construction, the destructor
    // does not run and the world is not left holding a dead system.
    world_.AddSystem(*this);
}

Renderer::~Renderer() {
    world_.RemoveSystem(*this);
    for (void* fence : fences_) {
        if (fence != nullptr) glDeleteSync(static_cast<GLsync>(fence));
    }
    glDeleteVertexArrays(1, &emptyVao_);
}

RenderView Renderer::ViewOf(const Camera& camera, int width, int height) {
    RenderView view;
    const SceneObject& eye = camera.GetObject();
    view.view = camera.ViewMatrix();
    view.projection = camera.ProjectionMatrix();
    // The view matrix is applied first and the projection second, so the order of the factors
    // matters.
    view.viewProjection = view.projection * view.view;
    view.position = eye.Position();
    const Quat rotation = eye.Rotation();
    view.forward = rotation * Vec3::Forward();
    view.right = rotation * Vec3::Right();
    view.up = rotation * Vec3::Up();
    view.fieldOfView = camera.FieldOfView();
    view.aspect = camera.Aspect();
    view.nearPlane = camera.NearClipPlane();
    view.farPlane = camera.FarClipPlane();
    view.width = width;
    view.height = height;
    return view;
}

LightSetup Renderer::GatherLight(World& world) {
    LightSetup setup;
    const RenderEnvironment* environment = world.FindObjectOfType<RenderEnvironment>();
    setup.ambientSky =
        Rgb(environment != nullptr ? environment->AmbientSky() : RenderEnvironment::kDefaultAmbientSky);
    setup.ambientGround =
        Rgb(environment != nullptr ? environment->AmbientGround() : RenderEnvironment::kDefaultAmbientGround);
    const Light* light = world.FindObjectOfType<Light>();
    // With no light the setup keeps its defaults: black sun colour and no shadows, leaving ambient
    // light alone.
    if (light == nullptr) return setup;
    // The light's forward is the way its rays travel, while shading wants the way back to the sun,
    // hence the minus.
    setup.toLight = -light->GetObject().Forward().Normalized();
    setup.color = Rgb(light->GetColor()) * light->Intensity();
    // A strength of 0 switches shadows off altogether. The clamp below limits larger values, so
    // 1.5 becomes 1.
    setup.shadows = light->Shadows() && light->ShadowStrength() > 0.0f;
    setup.shadowStrength = std::clamp(light->ShadowStrength(), 0.0f, 1.0f);
    setup.shadowDistance = light->ShadowDistance();
    return setup;
}

void Renderer::DrawSky(World& world, const RenderView& view) {
    const RenderEnvironment* environment = world.FindObjectOfType<RenderEnvironment>();
    if (environment == nullptr) return;
    sky_.Use();
    sky_.Set("uInverseViewProjection", view.viewProjection.Inverse());
    sky_.Set("uTop", environment->SkyTop());
    sky_.Set("uHorizon", environment->SkyHorizon());
    sky_.Set("uBottom", environment->SkyBottom());
    sky_.Set("uGrid", kSkyColumns, kSkyRows);
    // Pixels hidden by meshes are not shaded twice: the sky is tested against their depth.
    glEnable(GL_DEPTH_TEST);
    // LEQUAL also passes fragments whose depth equals the stored one, which LESS would reject.
    // Depth writes are off, so the sky leaves the meshes' depth intact for the passes that follow.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    // Two triangles per grid cell: 6 × 8 × 48 = 2304 vertices, with no vertex buffer bound here.
    glDrawArrays(GL_TRIANGLES, 0, 6 * kSkyColumns * kSkyRows);
    glBindVertexArray(0);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    ++stats_.drawCalls;
}

void Renderer::Lap(double& pass) {
    if (!settings_.timePasses) return;
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    // Adds rather than assigns, since DrawWorld laps `prepare` twice: once for the meshes and once
    // for the UI.
    pass += std::chrono::duration<double, std::milli>(now - lapStart_).count();
    lapStart_ = now;
}

void Renderer::WaitForFrameInFlight() {
    // The slot about to be reused holds the oldest fence. With two slots, frames 0 and 1 find
    // theirs null and go straight on; frame 2 returns to slot 0 and waits for frame 0.
    void*& fence = fences_[static_cast<std::size_t>(nextFence_)];
    if (fence == nullptr) return;
    // A second at most: a lost fence must not hang the game.
    glClientWaitSync(static_cast<GLsync>(fence), GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
    glDeleteSync(static_cast<GLsync>(fence));
    fence = nullptr;
}

void Renderer::DrawFrame(unsigned framebuffer, int width, int height) {
    WaitForFrameInFlight();
    {
        const World::Drawing drawing(world_);
        DrawWorld(world_, framebuffer, width, height);
    }
    // The fence goes in after all of the frame's commands, so it signals only once they are done.
    // It fills the slot that WaitForFrameInFlight has just emptied.
    fences_[static_cast<std::size_t>(nextFence_)] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    nextFence_ = (nextFence_ + 1) % kFramesInFlight;
}

void Renderer::DrawWorld(World& world, unsigned framebuffer, int width, int height) {
    stats_ = {};
    RenderStats::PassTimes& ms = stats_.passMs;
    if (settings_.timePasses) {
        glFinish();
        lapStart_ = std::chrono::steady_clock::now();
    }
    const Camera* camera = Camera::Main(world);
    std::optional<RenderView> view;
    LightSetup light;
    if (camera != nullptr) {
        view = ViewOf(*camera, width, height);
        light = GatherLight(world);
        meshes_.Prepare(world, *view, light, stats_);
        Lap(ms.prepare);
        meshes_.DrawShadows(stats_);
        Lap(ms.shadows);
    }
    ui_.Build(world, sprites_, stats_);
    Lap(ms.prepare);

    // Bound only after the shadow map and UI preparation, so the target and viewport hold whatever
    // those steps left set.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    const Color clear = camera != nullptr ? camera->BackgroundColor() : Color::Black();
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    // glClear obeys the depth mask, so with writes off the old depth would survive into this
    // frame.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (view) meshes_.DrawOpaque(*view, light, stats_);
    Lap(ms.opaque);
    if (view) {
        // The sky follows the opaque meshes so that their depth can reject it, and comes before
        // lines, see-through meshes and particles so that these blend over it.
        DrawSky(world, *view);
        Lap(ms.sky);
        lines_.Draw(world, *view, stats_);
        meshes_.DrawTransparent(*view, light, stats_);
        Lap(ms.rest);
        particles_.Draw(world, *view, sprites_, stats_);
        Lap(ms.particles);
    }
    ui_.Draw(width, height, stats_);
    Lap(ms.ui);
}

void Renderer::WarmUp() {
    // A separate world keeps the warm-up objects out of the game's own. Calling DrawWorld directly
    // bypasses the fences, so glFinish does the waiting instead.
    World scratch;
    RenderWarmUpScene::Build(scratch);
    const RenderTarget target = CurrentTarget();
    DrawWorld(scratch, target.framebuffer, target.width, target.height);
    // The warm-up's picture is never shown: the next frame clears it.
    glFinish();
}

Renderer::RenderTarget Renderer::CurrentTarget() const {
    if (target_ != nullptr) return {target_->Framebuffer(), target_->Width(), target_->Height()};
    const Screen& screen = world_.Service<Screen>();
    // Framebuffer 0 is the window's own. The size is read anew on each call, so a resize takes
    // effect with the next frame.
    return {0, screen.Width(), screen.Height()};
}

void Renderer::Render() {
    const RenderTarget target = CurrentTarget();
    DrawFrame(target.framebuffer, target.width, target.height);
}

}  // namespace platform
