#pragma once

#include <string>

#include "platform/camera/ray.h"
#include "platform/content/reflection.h"
#include "platform/math/color.h"
#include "platform/math/mat4.h"
#include "platform/math/vec2.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"

namespace platform {

class World;

/// The render camera. Its object's world transform is the eye (looking along the object's
/// +z); the window's size gives the aspect. Screen points are pixels with the origin at the
/// bottom-left and z the depth along the camera's forward axis.
class Camera : public Component {
public:
    static void Reflect(TypeBuilder<Camera>& type);
    std::string TypeName() const override { return "Camera"; }

    /// The camera flagged main among the active ones, else the first active one; nullptr if none.
    static Camera* Main(World& world);

    /// Vertical field of view in degrees.
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float NearClipPlane() const { return nearClipPlane_; }
    void SetNearClipPlane(float distance) { nearClipPlane_ = distance; }
    float FarClipPlane() const { return farClipPlane_; }
    void SetFarClipPlane(float distance) { farClipPlane_ = distance; }
    Color BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color color) { backgroundColor_ = color; }
    bool IsMain() const { return isMain_; }
    void SetMain(bool main) { isMain_ = main; }

    /// Window width over height.
    float Aspect() const;
    /// Window size in pixels.
    Vec2 PixelSize() const;

    /// World to view space (view +z = forward).
    Mat4 ViewMatrix() const;
    /// View to clip space, left-handed, depth in [-1, 1].
    Mat4 ProjectionMatrix() const;
    Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    /// World point to (pixel x, pixel y, depth along forward).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// (pixel x, pixel y, depth along forward) to the world point there.
    Vec3 ScreenToWorldPoint(Vec3 screenPointWithDepth) const;
    /// The ray from the near plane through a pixel, away from the camera.
    Ray ScreenPointToRay(Vec2 screenPoint) const;
    Ray ScreenPointToRay(Vec3 screenPoint) const {
        return ScreenPointToRay(Vec2{screenPoint.x, screenPoint.y});
    }

private:
    float fieldOfView_ = 60.0f;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.0f;
    Color backgroundColor_{0.19f, 0.30f, 0.47f, 1.0f};
    bool isMain_ = false;
};

}  // namespace platform
