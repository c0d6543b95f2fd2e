#pragma once

#include <vector>

#include "platform/math/color.h"
#include "platform/math/vec3.h"
#include "platform/render/gpu_buffer.h"
#include "platform/render/render_view.h"
#include "platform/render/shader_program.h"

namespace platform {

class World;

/// Draws the scene's line strips as camera-facing bands and the debug lines as thin lines.
class LinePass {
public:
    struct Vertex {
        Vec3 position;
        Color color;
    };

    explicit LinePass(GlslDialect dialect);
    ~LinePass();
    LinePass(const LinePass&) = delete;
    LinePass& operator=(const LinePass&) = delete;

    void Draw(World& world, const RenderView& view, RenderStats& stats);

    /// Triangles (three vertices each) of a band of `width` through `points`, facing the eye.
    static void BuildBand(const std::vector<Vec3>& points, float width, Color color, Vec3 eye,
                          std::vector<Vertex>& out);

private:
    void Submit(const std::vector<Vertex>& vertices, unsigned mode, RenderStats& stats);

    ShaderProgram shader_;
    GpuBuffer buffer_;
    unsigned vao_ = 0;
    std::vector<Vertex> bands_;
    std::vector<Vertex> depthLines_;
    std::vector<Vertex> overlayLines_;
    std::vector<Vec3> points_;
};

}  // namespace platform
