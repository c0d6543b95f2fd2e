/*
 * Owns a depth-only framebuffer for the sun's shadows and computes the matrix that fits the light
 * around the camera's view. `FitLight` touches no GL state. For drawing, `BindTarget` comes first,
 * then `ClearRect` for each area to be redrawn, as the clear acts on the bound framebuffer.
 * `BindTexture` later offers the same depth for lookups.
 */
#include "platform/render/shadow_map.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/base/error.h"

namespace platform {

ShadowMap::ShadowMap(int size) : size_(size) {
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a lookup return the result of a comparison, as `sampler2DShadow` requires: 1 where the
    // reference depth is no farther than the stored one, so lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    // There is no colour attachment, so colour drawing and reading are both turned off.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // The destructor does not run when the constructor throws, so both objects are released
        // here.
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &depth_);
        throw ApplicationError("Cannot make the shadow map (framebuffer status " + std::to_string(status) +
                               ")");
    }
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &depth_);
}

void ShadowMap::BindTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
}

void ShadowMap::ClearRect(int x0, int y0, int x1, int y1) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    // `glClear` obeys the depth mask as well as the scissor; with depth writes off it would leave
    // the old depths in place.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::BindTexture(int unit) const {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, depth_);
}

Mat4 ShadowMap::FitLight(const RenderView& view, Vec3 toLight, float distance,
                         const std::vector<Bounds>& casters, int size, float* texelWorldSize) {
    const Vec3 along = -toLight.Normalized();
    // Within about 8 degrees of vertical, the usual up vector is nearly parallel to the light and
    // gives no stable orientation.
    const Vec3 up = std::fabs(along.y) > 0.99f ? Vec3::Forward() : Vec3::Up();
    // Placed at the world origin and not at the camera, so the texel grid used for snapping below
    // stays fixed in the world.
    const Mat4 lightView = Mat4::View(Vec3::Zero(), Quat::LookRotation(along, up));

    // The slice of the camera's view that gets shadows, as a sphere: its size does not change
    // when the camera turns, so neither does the size of a shadow texel.
    const float nearD = view.nearPlane;
    // Keeps the slice from collapsing when the shadow distance is shorter than the near plane.
    const float farD = std::max(std::min(view.farPlane, distance), nearD + 0.01f);
    // Halves the angle and converts degrees to radians in one step: 60 degrees gives tan(30°),
    // about 0.577.
    const float tanHalf = std::tan(view.fieldOfView * std::numbers::pi_v<float> / 360.0f);
    Vec3 corners[8];
    Vec3 centre;
    int k = 0;
    for (float d : {nearD, farD}) {
        const float h = d * tanHalf, w = h * view.aspect;
        for (float sx : {-1.0f, 1.0f}) {
            for (float sy : {-1.0f, 1.0f}) {
                corners[k] = view.position + view.forward * d + view.right * (w * sx) + view.up * (h * sy);
                centre += corners[k++];
            }
        }
    }
    centre = centre / 8.0f;
    float radius = 0.0f;
    for (const Vec3& c : corners) radius = std::max(radius, Vec3::Distance(c, centre));
    // Rounding up to sixteenths hides float noise that would otherwise change the texel size from
    // frame to frame; 10.01 becomes 10.0625.
    radius = std::ceil(radius * 16.0f) / 16.0f;

    Vec3 c = lightView.MultiplyPoint(centre);
    // The box is `2 * radius` wide: a radius of 16 over 1024 texels gives 0.03125 units each.
    // Flooring the centre to that step moves the box by whole texels only.
    const float texel = 2.0f * radius / static_cast<float>(size);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    const float left = c.x - radius, right = c.x + radius, bottom = c.y - radius, top = c.y + radius;
    float nearZ = c.z - radius;
    const float farZ = c.z + radius;
    // Casters between the sun and the slice still throw shadows into it.
    for (const Bounds& caster : casters) {
        const Bounds b = caster.Transformed(lightView);
        if (b.Max().x < left || b.Min().x > right || b.Max().y < bottom || b.Min().y > top) continue;
        // Depth grows along the light's direction, so a caster wholly past the far side cannot
        // shade the slice.
        if (b.Min().z > farZ) continue;
        nearZ = std::min(nearZ, b.Min().z);
    }
    // One unit of slack keeps the nearest caster off the near plane.
    nearZ -= 1.0f;
    if (texelWorldSize != nullptr) *texelWorldSize = texel;
    return Mat4::Orthographic(left, right, bottom, top, nearZ, farZ) * lightView;
}

}  // namespace platform
