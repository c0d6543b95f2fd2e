#include "platform/render/mesh_pass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/render/frustum.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shader_sources.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

MeshInstance MakeInstance(const Mat4& model, Quat rotation, Vec3 scale, Color color) {
    MeshInstance instance;
    std::memcpy(instance.model, model.m.data(), sizeof(instance.model));
    instance.color[0] = color.r, instance.color[1] = color.g, instance.color[2] = color.b,
    instance.color[3] = color.a;
    // For M = R·S the inverse transpose of the 3×3 part is R·S⁻¹: the rotation's columns over the scale.
    const Mat4 r = Mat4::Rotation(rotation);
    const float inv[3] = {scale.x != 0 ? 1.0f / scale.x : 0.0f, scale.y != 0 ? 1.0f / scale.y : 0.0f,
                          scale.z != 0 ? 1.0f / scale.z : 0.0f};
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row)
            instance.normalMatrix[column * 3 + row] = r.At(row, column) * inv[column];
    }
    return instance;
}

/// How far a round outline may stray from the true one, in pixels on screen and in texels in
/// the shadow map: under a pixel, where the edge's smoothing hides it.
constexpr float kMaxOutlinePixels = 0.75f;
constexpr float kMaxOutlineTexels = 0.75f;

/// The radius of the round part of a built-in shape under `scale` (never less than it).
float RoundRadius(Vec3 scale) {
    return 0.5f * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
}

/// The detail a round shape of `radius` at `centre` needs for its size on screen.
MeshDetail ScreenDetail(float radius, Vec3 centre, const RenderView& view) {
    const float distance = Vec3::Distance(centre, view.position);
    if (distance <= radius) return MeshDetail::Full;
    const float tanHalf = std::tan(view.fieldOfView * std::numbers::pi_v<float> / 360.0f);
    const float pixels = radius / (distance * tanHalf) * 0.5f * static_cast<float>(view.height);
    return DetailFor(pixels, kMaxOutlinePixels);
}

/// The texels of a `size`² map seen through `lightViewProjection` that `bounds` may cover, with
/// `margin` texels to spare.
ShadowDamage::Rect TexelsOf(const Bounds& bounds, const Mat4& lightViewProjection, int size, int margin) {
    const Bounds clip = bounds.Transformed(lightViewProjection);
    const float texels = static_cast<float>(size);
    const Vec3 lo = (clip.Min() * 0.5f + Vec3{0.5f, 0.5f, 0.5f}) * texels;
    const Vec3 hi = (clip.Max() * 0.5f + Vec3{0.5f, 0.5f, 0.5f}) * texels;
    return {static_cast<int>(std::floor(lo.x)) - margin, static_cast<int>(std::floor(lo.y)) - margin,
            static_cast<int>(std::ceil(hi.x)) + margin, static_cast<int>(std::ceil(hi.y)) + margin};
}

/// Texels to spare around a caster: the rasteriser's rounding.
constexpr int kCasterMargin = 1;
/// Texels to spare around a receiver: its lookups are offset along the normal by 1.5 texels
/// and the linear filter reads the texels around the point.
constexpr int kReceiverMargin = 4;

int SlotOf(std::size_t shape, MeshDetail detail) {
    return static_cast<int>(shape) * kMeshDetailCount + static_cast<int>(detail);
}

}  // namespace

MeshPass::MeshPass(GlslDialect dialect, int shadowMapSize, bool redrawWholeShadowMap)
    : meshShader_(ShaderSources::Mesh().name, ShaderSources::Mesh().vertex, ShaderSources::Mesh().fragment,
                  dialect),
      shadowShader_(ShaderSources::ShadowDepth().name, ShaderSources::ShadowDepth().vertex,
                    ShaderSources::ShadowDepth().fragment, dialect),
      shadowMap_(shadowMapSize),
      damage_(shadowMapSize),
      redrawWholeShadowMap_(redrawWholeShadowMap) {
    for (int slot = 0; slot < kSlots; ++slot) {
        const auto shape = static_cast<PrimitiveMesh>(slot / kMeshDetailCount);
        const auto detail = static_cast<MeshDetail>(slot % kMeshDetailCount);
        // Boxes and planes have the full mesh only.
        if (detail != MeshDetail::Full && !HasDetailLevels(shape)) continue;
        meshes_[slot] = std::make_unique<GpuMesh>(MakePrimitiveMesh(shape, detail));
    }
}

void MeshPass::Prepare(World& world, const RenderView& view, const LightSetup& light, RenderStats& stats) {
    for (auto& list : opaque_) list.clear();
    mapCasters_.clear();
    casters_.clear();
    casterBounds_.clear();
    receiverBounds_.clear();
    transparent_.clear();
    upload_.clear();
    shadowBatches_.clear();
    damage_.BeginFrame();
    shadowsOn_ = light.shadows;

    const Frustum frustum(view.viewProjection);
    for (MeshRenderer* renderer : world.FindObjectsOfType<MeshRenderer>()) {
        if (!renderer->Visible()) continue;
        ++stats.meshObjects;
        const SceneObject& object = renderer->GetObject();
        const Quat rotation = object.Rotation();
        const Vec3 scale = object.LossyScale();
        const Mat4 model = Mat4::TRS(object.Position(), rotation, scale);
        const auto shape = static_cast<std::size_t>(renderer->Mesh());
        const Bounds bounds = meshes_[SlotOf(shape, MeshDetail::Full)]->LocalBounds().Transformed(model);
        const bool visible = frustum.Intersects(bounds);
        const Color color = renderer->GetColor();
        const bool opaque = color.a >= 0.999f;
        const bool casts = shadowsOn_ && renderer->CastShadows() && opaque;
        if (!visible && !casts) {
            ++stats.culledObjects;
            continue;
        }
        const MeshInstance instance = MakeInstance(model, rotation, scale, color);
        const bool round = HasDetailLevels(renderer->Mesh());
        const float radius = round ? RoundRadius(scale) : 0.0f;
        if (casts) {
            casters_.push_back({static_cast<int>(shape), radius, instance});
            casterBounds_.push_back(bounds);
        }
        if (!visible) {
            ++stats.culledObjects;
            continue;
        }
        ++stats.drawnObjects;
        receiverBounds_.push_back(bounds);
        const int mesh = SlotOf(shape, round ? ScreenDetail(radius, bounds.center, view) : MeshDetail::Full);
        if (opaque) {
            opaque_[mesh].push_back({Vec3::Distance(bounds.center, view.position), instance});
        } else {
            transparent_.push_back({mesh, Vec3::Distance(bounds.center, view.position), instance});
        }
    }

    if (shadowsOn_) {
        lightViewProjection_ = ShadowMap::FitLight(view, light.toLight, light.shadowDistance, casterBounds_,
                                                   shadowMap_.Size(), &shadowTexel_);
        SortCasters(lightViewProjection_, stats);
        FindShadowDamage(stats);
        BatchShadowCasters();
        drawnLightViewProjection_ = lightViewProjection_;
        std::swap(drawnCasters_, mapCasters_);
        shadowMapHeld_ = true;
        const Mat4 bias = Mat4::Translation({0.5f, 0.5f, 0.5f}) * Mat4::Scale({0.5f, 0.5f, 0.5f});
        shadowMatrix_ = bias * lightViewProjection_;
    }

    // Far first, so that see-through objects blend over what is behind them.
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Transparent& a, const Transparent& b) { return a.distance > b.distance; });

    if (!shadowsOn_) shadowMapHeld_ = false;
    for (int mesh = 0; mesh < kSlots; ++mesh) {
        // Near first within a batch, so that the depth test spares the shading of what is hidden.
        auto& opaque = opaque_[mesh];
        std::sort(opaque.begin(), opaque.end(),
                  [](const Opaque& a, const Opaque& b) { return a.distance < b.distance; });
        opaqueRanges_[mesh] = {upload_.size(), opaque.size()};
        for (const Opaque& o : opaque) upload_.push_back(o.instance);
    }
    transparentRuns_.clear();
    for (const Transparent& t : transparent_) {
        if (transparentRuns_.empty() || transparentRuns_.back().first != t.slot) {
            transparentRuns_.push_back({t.slot, {upload_.size(), 0}});
        }
        upload_.push_back(t.instance);
        ++transparentRuns_.back().second.count;
    }
    instanceBuffer_.Upload(upload_.data(), upload_.size() * sizeof(MeshInstance));
}

void MeshPass::SortCasters(const Mat4& lightViewProjection, RenderStats& stats) {
    // Only casters inside the sun's box reach the map.
    const Frustum lightFrustum(lightViewProjection);
    for (std::size_t i = 0; i < casters_.size(); ++i) {
        const Bounds& bounds = casterBounds_[i];
        if (!lightFrustum.Intersects(bounds)) continue;
        const Caster& caster = casters_[i];
        const auto shape = static_cast<std::size_t>(caster.shape);
        const MeshDetail detail = HasDetailLevels(static_cast<PrimitiveMesh>(shape)) && shadowTexel_ > 0.0f
                                      ? DetailFor(caster.radius / shadowTexel_, kMaxOutlineTexels)
                                      : MeshDetail::Full;
        mapCasters_.push_back({SlotOf(shape, detail), caster.instance,
                               TexelsOf(bounds, lightViewProjection, shadowMap_.Size(), kCasterMargin)});
        ++stats.shadowCasters;
    }
    std::sort(mapCasters_.begin(), mapCasters_.end(),
              [](const MapCaster& a, const MapCaster& b) { return CompareMapCasters(a, b) < 0; });
}

int MeshPass::CompareMapCasters(const MapCaster& a, const MapCaster& b) {
    // Only the batch and the transform decide what a caster puts in the map, not its colour.
    if (a.slot != b.slot) return a.slot < b.slot ? -1 : 1;
    return std::memcmp(a.instance.model, b.instance.model, sizeof(a.instance.model));
}

void MeshPass::FindShadowDamage(RenderStats& stats) {
    damage_.BeginFrame();
    if (redrawWholeShadowMap_) {
        damage_.InvalidateAll();
        damage_.Need({0, 0, shadowMap_.Size(), shadowMap_.Size()});
    } else if (!shadowMapHeld_ ||
               std::memcmp(drawnLightViewProjection_.m.data(), lightViewProjection_.m.data(),
                           sizeof(float) * lightViewProjection_.m.size()) != 0) {
        damage_.InvalidateAll();
    } else {
        // Both lists are sorted alike: walked side by side, a caster found in one only has moved,
        // appeared or gone (or changed its batch), and the texels under it, then or now, are stale.
        std::size_t now = 0, drawn = 0;
        while (now < mapCasters_.size() || drawn < drawnCasters_.size()) {
            const int order = now == mapCasters_.size() ? 1
                              : drawn == drawnCasters_.size()
                                  ? -1
                                  : CompareMapCasters(mapCasters_[now], drawnCasters_[drawn]);
            if (order < 0) {
                damage_.Invalidate(mapCasters_[now++].rect);
            } else if (order > 0) {
                damage_.Invalidate(drawnCasters_[drawn++].rect);
            } else {
                ++now, ++drawn;
            }
        }
    }
    // Only what is drawn on screen looks shadows up, and only under itself.
    for (const Bounds& receiver : receiverBounds_)
        damage_.Need(TexelsOf(receiver, lightViewProjection_, shadowMap_.Size(), kReceiverMargin));
    damage_.Rects();
    stats.shadowTexelsDrawn = damage_.Texels();
}

void MeshPass::BatchShadowCasters() {
    const std::vector<ShadowDamage::Rect>& rects = damage_.LastRects();
    for (std::size_t r = 0; r < rects.size(); ++r) {
        // A damaged rectangle is cleared, so every caster over it is drawn again, moved or not.
        for (const MapCaster& caster : mapCasters_) {
            if (!caster.rect.Overlaps(rects[r])) continue;
            if (shadowBatches_.empty() || shadowBatches_.back().rect != r ||
                shadowBatches_.back().slot != caster.slot) {
                shadowBatches_.push_back({r, caster.slot, {upload_.size(), 0}});
            }
            upload_.push_back(caster.instance);
            ++shadowBatches_.back().range.count;
        }
    }
}

void MeshPass::DrawShadows(RenderStats& stats) {
    const std::vector<ShadowDamage::Rect>& rects = damage_.LastRects();
    if (!shadowsOn_ || rects.empty()) return;
    stats.shadowMapDrawn = true;
    shadowMap_.BindTarget();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // Closed shapes need only the faces the sun sees, which halves the map's fill; open ones
    // (planes) go in with both sides so that they cast from either. The offset keeps lit
    // faces from shadowing themselves.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    shadowShader_.Use();
    shadowShader_.Set("uLightViewProjection", lightViewProjection_);
    std::size_t batch = 0;
    for (std::size_t r = 0; r < rects.size(); ++r) {
        ShadowMap::ClearRect(rects[r].x0, rects[r].y0, rects[r].x1, rects[r].y1);
        for (; batch < shadowBatches_.size() && shadowBatches_[batch].rect == r; ++batch) {
            const ShadowBatch& b = shadowBatches_[batch];
            if (static_cast<PrimitiveMesh>(b.slot / kMeshDetailCount) == PrimitiveMesh::Plane) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
            }
            meshes_[b.slot]->DrawInstanced(instanceBuffer_.Id(), b.range.first, b.range.count);
            ++stats.drawCalls;
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void MeshPass::UseMeshShader(const RenderView& view, const LightSetup& light) {
    meshShader_.Use();
    meshShader_.Set("uViewProjection", view.viewProjection);
    meshShader_.Set("uShadowMatrix", shadowMatrix_);
    meshShader_.Set("uNormalOffset", shadowsOn_ ? shadowTexel_ * 1.5f : 0.0f);
    meshShader_.Set("uToLight", light.toLight);
    meshShader_.Set("uLightColor", light.color);
    meshShader_.Set("uAmbientSky", light.ambientSky);
    meshShader_.Set("uAmbientGround", light.ambientGround);
    meshShader_.Set("uCameraPosition", view.position);
    meshShader_.Set("uShadowStrength", light.shadowStrength);
    meshShader_.Set("uSpecular", 0.15f);
    meshShader_.Set("uShadowsOn", shadowsOn_ ? 1 : 0);
    meshShader_.Set("uShadowMap", 1);
    shadowMap_.BindTexture(1);
}

void MeshPass::DrawOpaque(const RenderView& view, const LightSetup& light, RenderStats& stats) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Triangles wind so that (b - a) × (c - a) points outwards; in this left-handed space that
    // shows as clockwise on screen.
    glFrontFace(GL_CW);
    UseMeshShader(view, light);
    for (int mesh = 0; mesh < kSlots; ++mesh) {
        if (opaqueRanges_[mesh].count == 0) continue;
        meshes_[mesh]->DrawInstanced(instanceBuffer_.Id(), opaqueRanges_[mesh].first,
                                     opaqueRanges_[mesh].count);
        ++stats.drawCalls;
        stats.meshTriangles += static_cast<int>(meshes_[mesh]->IndexCount() / 3 * opaqueRanges_[mesh].count);
    }
}

void MeshPass::DrawTransparent(const RenderView& view, const LightSetup& light, RenderStats& stats) {
    if (transparentRuns_.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    UseMeshShader(view, light);
    for (const auto& [slot, range] : transparentRuns_) {
        meshes_[slot]->DrawInstanced(instanceBuffer_.Id(), range.first, range.count);
        ++stats.drawCalls;
        stats.meshTriangles += static_cast<int>(meshes_[slot]->IndexCount() / 3 * range.count);
    }
    glDepthMask(GL_TRUE);
}

}  // namespace platform
