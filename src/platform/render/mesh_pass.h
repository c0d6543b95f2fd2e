#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/render/gpu_buffer.h"
#include "platform/render/gpu_mesh.h"
#include "platform/render/primitive_mesh.h"
#include "platform/render/render_view.h"
#include "platform/render/shader_program.h"
#include "platform/render/shadow_damage.h"
#include "platform/render/shadow_map.h"

namespace platform {

class World;

/// Draws the scene's mesh renderers: culled against the camera, batched into one instanced
/// draw per shape and detail level (opaque), shadow-mapped by the sun, see-through ones sorted
/// back to front. Round shapes are cut as finely as their size on screen (or in the shadow
/// map) needs: the smaller they show, the fewer triangles.
class MeshPass {
public:
    /// `redrawWholeShadowMap` draws all of the map in every frame, keeping nothing.
    MeshPass(GlslDialect dialect, int shadowMapSize, bool redrawWholeShadowMap = false);

    /// Gathers, culls and uploads this frame's instances, and fits the shadow map.
    void Prepare(World& world, const RenderView& view, const LightSetup& light, RenderStats& stats);
    /// Draws the casters into the shadow map where it does not hold them already and something on
    /// screen looks a shadow up: nothing while no caster moves, the tiles a caster left or entered
    /// when some do, the tiles under what is on screen when the light's box changed.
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
    /// A caster as the shadow map holds it: its batch, its instance and the texels it covers.
    struct MapCaster {
        int slot;
        MeshInstance instance;
        ShadowDamage::Rect rect;
    };
    /// Casters drawn into one rectangle of the map, from one batch.
    struct ShadowBatch {
        std::size_t rect;
        int slot;
        Range range;
    };
    void UseMeshShader(const RenderView& view, const LightSetup& light);
    /// Keeps the casters the light's box holds, each in the batch of the detail its shadow needs,
    /// in a fixed order (by batch, then by transform) whatever order the scene gives them.
    void SortCasters(const Mat4& lightViewProjection, RenderStats& stats);
    /// Finds what must be drawn again: of the texels the meshes on screen look their shadows up
    /// in, those the map does not hold for this light's box, or that a caster left or entered.
    void FindShadowDamage(RenderStats& stats);
    /// Orders casters by batch, then by transform.
    static int CompareMapCasters(const MapCaster& a, const MapCaster& b);
    /// Puts each damaged rectangle's casters in the upload (first in it), by batch.
    void BatchShadowCasters();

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
    std::vector<Bounds> receiverBounds_;  // of the meshes on screen, which look shadows up
    std::vector<MapCaster> mapCasters_;
    std::vector<Transparent> transparent_;
    std::vector<MeshInstance> upload_;
    std::array<Range, kSlots> opaqueRanges_{};
    std::vector<ShadowBatch> shadowBatches_;
    std::vector<std::pair<int, Range>> transparentRuns_;
    Mat4 lightViewProjection_;
    Mat4 shadowMatrix_;
    float shadowTexel_ = 0.0f;
    bool shadowsOn_ = false;
    // What the shadow map holds: drawn through `drawnLightViewProjection_`, these casters (sorted
    // as `mapCasters_`). Only what differs from it is drawn again.
    bool shadowMapHeld_ = false;
    Mat4 drawnLightViewProjection_;
    std::vector<MapCaster> drawnCasters_;
    ShadowDamage damage_;
    bool redrawWholeShadowMap_;
};

}  // namespace platform
