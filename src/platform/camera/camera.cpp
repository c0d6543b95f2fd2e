/*
 * Converts between world space and window pixels for a perspective camera, and picks the main
 * camera of a world. The window size is asked of the Screen service on each call, so a resize
 * needs no update here. WorldToScreenPoint goes through the matrices, while ScreenToWorldPoint
 * reverses the projection with trigonometry and ScreenPointToRay builds on that.
 */
#include "platform/camera/camera.h"

#include <cmath>
#include <numbers>

#include "platform/camera/screen.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace platform {

SIEGEBALL_COMPONENT(platform::Camera, "Camera")

void Camera::Reflect(TypeBuilder<Camera>& type) {
    type.Field("fieldOfView", &Camera::fieldOfView_)
        .Field("nearClipPlane", &Camera::nearClipPlane_)
        .Field("farClipPlane", &Camera::farClipPlane_)
        .Field("backgroundColor", &Camera::backgroundColor_)
        .Field("isMain", &Camera::isMain_);
}

Camera* Camera::Main(World& world) {
    const std::vector<Camera*> cameras = world.FindObjectsOfType<Camera>();
    // Two passes, so that a flagged camera wins wherever it stands in the list, and a disabled one
    // is passed over even if flagged.
    for (Camera* camera : cameras) {
        if (camera->isMain_ && camera->IsEnabledInWorld()) return camera;
    }
    for (Camera* camera : cameras) {
        if (camera->IsEnabledInWorld()) return camera;
    }
    return nullptr;
}

float Camera::Aspect() const {
    return GetWorld().Service<Screen>().Aspect();
}

Vec2 Camera::PixelSize() const {
    return GetWorld().Service<Screen>().Size();
}

Mat4 Camera::ViewMatrix() const {
    return Mat4::View(GetObject().Position(), GetObject().Rotation());
}

Mat4 Camera::ProjectionMatrix() const {
    return Mat4::Perspective(fieldOfView_, Aspect(), nearClipPlane_, farClipPlane_);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 view = ViewMatrix().MultiplyPoint(world);
    float w = 0.0f;
    const Vec3 clip = ProjectionMatrix().MultiplyPoint(view, w);
    // A point in the camera's plane has no projection; keep it finite at the centre.
    if (w == 0.0f) w = 1e-20f;
    const Vec2 size = PixelSize();
    // Maps -1..1 to pixels: clip.x / w = 0.5 in a window 800 wide gives 1.5 * 0.5 * 800 = 600. The
    // depth is the view z, as ScreenToWorldPoint expects, and is negative behind the camera.
    return {(clip.x / w + 1.0f) * 0.5f * size.x, (clip.y / w + 1.0f) * 0.5f * size.y, view.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screenPointWithDepth) const {
    const Vec2 size = PixelSize();
    const float depth = screenPointWithDepth.z;
    // Dividing by 360 halves the angle while turning it into radians. At 60 degrees and depth 10
    // this is tan(30 degrees) * 10, about 5.77.
    const float halfHeight = std::tan(fieldOfView_ * std::numbers::pi_v<float> / 360.0f) * depth;
    const float halfWidth = halfHeight * Aspect();
    const float ndcX = screenPointWithDepth.x / size.x * 2.0f - 1.0f;
    const float ndcY = screenPointWithDepth.y / size.y * 2.0f - 1.0f;
    const Vec3 view{ndcX * halfWidth, ndcY * halfHeight, depth};
    return GetObject().Position() + GetObject().Rotation() * view;
}

Ray Camera::ScreenPointToRay(Vec2 screenPoint) const {
    const Vec3 nearPoint = ScreenToWorldPoint({screenPoint.x, screenPoint.y, nearClipPlane_});
    const Vec3 farther = ScreenToWorldPoint({screenPoint.x, screenPoint.y, 1.0f});
    // The direction is taken from the eye, not from nearPoint, which would coincide with `farther`
    // for a near plane at 1.
    return {nearPoint, (farther - GetObject().Position()).Normalized()};
}

}  // namespace platform
