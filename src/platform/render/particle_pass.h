#pragma once

#include <vector>

#include "platform/render/gpu_buffer.h"
#include "platform/render/render_view.h"
#include "platform/render/shader_program.h"

namespace platform {

class SpriteLibrary;
class World;

/// Draws every particle emitter's particles as camera-facing squares, one instanced draw per
/// emitter, blended (or added, for fire and sparks) over the scene.
class ParticlePass {
public:
    explicit ParticlePass(GlslDialect dialect);
    ~ParticlePass();
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;

    void Draw(World& world, const RenderView& view, SpriteLibrary& sprites, RenderStats& stats);

private:
    struct Instance {
        float x, y, z, size;
        float r, g, b, a;
        float rotation;
    };

    ShaderProgram shader_;
    GpuBuffer buffer_;
    unsigned vao_ = 0;
    std::vector<Instance> instances_;
};

}  // namespace platform
