#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/render/gpu_buffer.h"
#include "platform/render/gpu_mesh.h"
#include "platform/render/primitive_mesh.h"
#include "platform/render/render_view.h"
#include "platform/render/shader_program.h"
#include "platform/render/shadow_map.h"

namespace platform {

class World;

/// Draws the scene's mesh renderers: culled against the camera, batched into one instanced
/// draw per shape and detail level (opaque), shadow-mapped by the sun, see-through ones sorted
/// back to front. Round shapes are cut as finely as their size on screen (or in the shadow
/// map) needs: the smaller they show, the fewer triangles.
class MeshPass {
public:
    MeshPass(GlslDialect dialect, int shadowMapSize);

    /// Gathers, culls and uploads this frame's instances, and fits the shadow map.
    void Prepare(World& world, const RenderView& view, const LightSetup& light, RenderStats& stats);
    /// Draws the casters into the shadow map (when the light casts shadows and the map does not
    /// hold them already: it is drawn again only when the light's box or a caster changed).
    void DrawShadows(RenderStats& stats);
    /// Draws the opaque instances into the bound target.
    void DrawOpaque(const RenderView& view, const LightSetup& light, RenderStats& stats);
    /// Draws the see-through instances (blending on, depth writes off).
    void DrawTransparent(const RenderView& view, const LightSetup& light, RenderStats& stats);

private:
    struct Range {
        std::size_t first = 0;
        std::size_t count = 0;
    };
    /// A mesh of one shape at one detail level: shape * kMeshDetailCount + detail.
    static constexpr int kSlots = kPrimitiveMeshCount * kMeshDetailCount;
    struct Transparent {
        int slot;
        float distance;
        MeshInstance instance;
    };
    struct Caster {
        int shape;
        float radius;  // of its round part, for the detail its shadow needs
        MeshInstance instance;
    };
    void UseMeshShader(const RenderView& view, const LightSetup& light);
    /// Keeps the casters the light's box holds, each in the batch of the detail its shadow needs.
    void SortCasters(const Mat4& lightViewProjection, RenderStats& stats);
    /// Whether the shadow map holds this frame's casters seen through this frame's light box.
    bool ShadowMapCurrent() const;

    std::array<std::unique_ptr<GpuMesh>, kSlots> meshes_;
    ShaderProgram meshShader_;
    ShaderProgram shadowShader_;
    ShadowMap shadowMap_;
    GpuBuffer instanceBuffer_;

    // Scratch, kept between frames so that steady scenes do not allocate.
    struct Opaque {
        float distance;
        MeshInstance instance;
    };
    std::array<std::vector<Opaque>, kSlots> opaque_;
    std::vector<Caster> casters_;
    std::vector<Bounds> casterBounds_;
    std::array<std::vector<MeshInstance>, kSlots> castersByMesh_;
    std::vector<Transparent> transparent_;
    std::vector<MeshInstance> upload_;
    std::array<Range, kSlots> opaqueRanges_{};
    std::array<Range, kSlots> casterRanges_{};
    std::vector<std::pair<int, Range>> transparentRuns_;
    Mat4 lightViewProjection_;
    Mat4 shadowMatrix_;
    float shadowTexel_ = 0.0f;
    bool shadowsOn_ = false;
    // What the shadow map was last drawn with: while neither the light's box nor any caster
    // (its batch, transform or colour) changes, the map is kept and the casters are not drawn.
    bool shadowMapHeld_ = false;
    bool redrawShadows_ = false;
    Mat4 drawnLightViewProjection_;
    std::array<std::vector<MeshInstance>, kSlots> drawnCasters_;
};

}  // namespace platform
