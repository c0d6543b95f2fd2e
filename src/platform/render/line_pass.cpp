/*
 * Gathers line strips and debug lines from the world and draws them in up to three batches with
 * one shader. Draw fills the lists, with BuildBand widening each strip into triangles, and Submit
 * sends each list in turn through the same vertex buffer. The lists are members, cleared on each
 * Draw, so their memory is reused between frames.
 */
#include "platform/render/line_pass.h"

#include <epoxy/gl.h>

#include <cstdint>

#include "platform/render/debug_lines.h"
#include "platform/render/shader_sources.h"
#include "platform/scene/world.h"
#include "platform/ui/line_strip.h"

namespace platform {

LinePass::LinePass(GlslDialect dialect)
    : shader_(ShaderSources::Lines().name, ShaderSources::Lines().vertex, ShaderSources::Lines().fragment,
              dialect) {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    // The vertex array keeps the buffer's id, so Upload can replace the storage later without
    // these pointers being set again.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.Id());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(
        1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
        reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offsetof(Vertex, color))));
    glBindVertexArray(0);
}

LinePass::~LinePass() {
    glDeleteVertexArrays(1, &vao_);
}

void LinePass::BuildBand(const std::vector<Vec3>& points, float width, Color color, Vec3 eye,
                         std::vector<Vertex>& out) {
    const std::size_t n = points.size();
    if (n < 2 || width <= 0.0f) return;
    // Each point gets a sideways offset across the strip's direction there and the line of sight.
    auto side = [&](std::size_t i) {
        // The direction runs from the previous point to the next, clamped at the ends: of three
        // points, the first uses p1 - p0, the middle p2 - p0 and the last p2 - p1.
        const Vec3 along = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
        Vec3 s = Vec3::Cross(along, eye - points[i]).Normalized();
        // A strip running straight at the eye has no sideways direction of its own, so the up
        // vector stands in for the line of sight.
        if (s == Vec3::Zero()) s = Vec3::Cross(along, Vec3::Up()).Normalized();
        return s * (width * 0.5f);
    };
    Vec3 previousSide = side(0);
    for (std::size_t i = 1; i < n; ++i) {
        const Vec3 s = side(i);
        // Neighbouring segments share the offset at their common point, which leaves no gap at a
        // bend. Four points give three quads, 18 vertices.
        const Vec3 a0 = points[i - 1] - previousSide, a1 = points[i - 1] + previousSide;
        const Vec3 b0 = points[i] - s, b1 = points[i] + s;
        out.insert(out.end(), {{a0, color}, {b0, color}, {b1, color}, {a0, color}, {b1, color}, {a1, color}});
        previousSide = s;
    }
}

void LinePass::Submit(const std::vector<Vertex>& vertices, unsigned mode, RenderStats& stats) {
    if (vertices.empty()) return;
    // Upload gives the buffer new storage, so batches drawn earlier in the frame keep their data.
    // The caller must have bound vao_ and the shader.
    buffer_.Upload(vertices.data(), vertices.size() * sizeof(Vertex));
    glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
    ++stats.drawCalls;
}

void LinePass::Draw(World& world, const RenderView& view, RenderStats& stats) {
    bands_.clear();
    depthLines_.clear();
    overlayLines_.clear();
    for (LineStrip* strip : world.FindObjectsOfType<LineStrip>()) {
        points_.clear();
        for (int i = 0; i < strip->PointCount(); ++i) points_.push_back(strip->WorldPoint(i));
        BuildBand(points_, strip->Width(), strip->GetColor(), view.position, bands_);
        // Without the clamp an empty strip would count as -1 segments.
        stats.lineSegments += std::max(strip->PointCount() - 1, 0);
    }
    if (const DebugLines* debug = world.FindService<DebugLines>()) {
        for (const DebugLines::Line& line : debug->Lines()) {
            auto& list = line.depthTest ? depthLines_ : overlayLines_;
            list.insert(list.end(), {{line.from, line.color}, {line.to, line.color}});
            ++stats.lineSegments;
        }
    }
    if (bands_.empty() && depthLines_.empty() && overlayLines_.empty()) return;

    shader_.Use();
    shader_.Set("uViewProjection", view.viewProjection);
    glBindVertexArray(vao_);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // A band's winding on screen depends on which way the strip runs, so culling could drop it.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    // Blended lines are tested against the scene's depth but write none, so they do not hide one
    // another.
    glDepthMask(GL_FALSE);
    Submit(bands_, GL_TRIANGLES, stats);
    Submit(depthLines_, GL_LINES, stats);
    glDisable(GL_DEPTH_TEST);
    Submit(overlayLines_, GL_LINES, stats);
    glEnable(GL_DEPTH_TEST);
    // The depth mask also governs glClear, so leaving it off would stop later depth clears.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace platform
