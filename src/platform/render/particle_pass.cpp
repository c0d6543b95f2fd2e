/*
 * Draws each emitter's live particles as camera-facing squares, with one instanced call per
 * emitter that has any. Draw copies the particles into a scratch array, uploads it to the one
 * shared buffer and sets that emitter's sprite and blend mode before drawing. The attribute layout
 * is recorded once in the constructor and must match the order in which Draw fills an instance.
 */
#include "platform/render/particle_pass.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <numbers>

#include "platform/render/particle_emitter.h"
#include "platform/render/shader_sources.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

// With a buffer bound, OpenGL reads the attribute pointer argument as a byte offset into that
// buffer.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

}  // namespace

ParticlePass::ParticlePass(GlslDialect dialect)
    : shader_(ShaderSources::Particles().name, ShaderSources::Particles().vertex,
              ShaderSources::Particles().fragment, dialect) {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    // The attribute calls below record whichever buffer is bound here, so the layout holds as long
    // as buffer_ keeps its id.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.Id());
    constexpr GLsizei stride = sizeof(Instance);
    glEnableVertexAttribArray(0);
    // Four floats from x onwards: the position and then the size, which must stay next to each
    // other in Instance. The colour below is read the same way from r.
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Instance, x)));
    // A divisor of 1 advances the attribute once per particle instead of once per corner.
    glVertexAttribDivisor(0, 1);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Instance, r)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Instance, rotation)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
}

ParticlePass::~ParticlePass() {
    glDeleteVertexArrays(1, &vao_);
}

void ParticlePass::Draw(World& world, const RenderView& view, SpriteLibrary& sprites, RenderStats& stats) {
    const auto emitters = world.FindObjectsOfType<ParticleEmitter>();
    bool begun = false;
    for (ParticleEmitter* emitter : emitters) {
        const auto& particles = emitter->Particles();
        if (particles.empty()) continue;
        // State is set at the first emitter that has particles, so a frame without any changes no
        // OpenGL state.
        if (!begun) {
            shader_.Use();
            shader_.Set("uViewProjection", view.viewProjection);
            shader_.Set("uCameraRight", view.right);
            shader_.Set("uCameraUp", view.up);
            shader_.Set("uTexture", 0);
            glBindVertexArray(vao_);
            glEnable(GL_BLEND);
            glEnable(GL_DEPTH_TEST);
            // Particles are still tested against the scene's depth but write none, so they do not
            // hide one another.
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            begun = true;
        }
        instances_.clear();
        constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;
        for (const ParticleEmitter::Particle& p : particles) {
            // Particle rotation is kept in degrees and turned into radians here.
            instances_.push_back({p.position.x, p.position.y, p.position.z, p.size, p.color.r, p.color.g,
                                  p.color.b, p.color.a, p.rotation * kRadians});
        }
        buffer_.Upload(instances_.data(), instances_.size() * sizeof(Instance));
        const SpriteLibrary::Sprite& sprite = sprites.Get(emitter->Sprite().path, "soft");
        sprite.texture->Bind(0);
        // The picture's top-left corner and its size in the texture (rows from the top).
        shader_.Set("uUvRegion", sprite.uv.u0, sprite.uv.v1, sprite.uv.u1 - sprite.uv.u0,
                    sprite.uv.v0 - sprite.uv.v1);
        if (emitter->Additive()) {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        } else {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        // Four strip corners per particle. No attribute changes between corners, so the vertex
        // shader has to tell them apart itself.
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(instances_.size()));
        ++stats.drawCalls;
        stats.particles += static_cast<int>(instances_.size());
    }
    if (!begun) return;
    // Depth writes must come back on, or later opaque drawing and depth clears would leave the
    // depth buffer unchanged. Blending stays on and culling off.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace platform
