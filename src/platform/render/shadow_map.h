#pragma once

#include <vector>

#include "platform/math/mat4.h"
#include "platform/render/bounds.h"
#include "platform/render/render_view.h"

namespace platform {

/// The sun's view of the scene for shadows: how it is fitted around the camera, and the
/// depth texture it is drawn into.
class ShadowMap {
public:
    /// Needs a current OpenGL context.
    explicit ShadowMap(int size);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    /// The light's view-projection covering what the camera sees up to the shadow distance and
    /// every caster (world bounds) that may throw a shadow into it. Pure maths; texel-snapped
    /// so that shadows do not crawl while the camera moves.
    static Mat4 FitLight(const RenderView& view, Vec3 toLight, float distance,
                         const std::vector<Bounds>& casters, int size, float* texelWorldSize);

    /// Binds the depth target for drawing (its texels are kept: clear what is drawn again).
    void BindTarget();
    /// Clears texels [x0, x1) × [y0, y1) of the bound target to the far depth; leaves the
    /// scissor test on, set to them, so that what is drawn next stays inside.
    static void ClearRect(int x0, int y0, int x1, int y1);
    /// Binds the depth texture (with comparison) on `unit`.
    void BindTexture(int unit) const;
    int Size() const { return size_; }

private:
    int size_;
    unsigned framebuffer_ = 0;
    unsigned depth_ = 0;
};

}  // namespace platform
