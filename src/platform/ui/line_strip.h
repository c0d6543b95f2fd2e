#pragma once

#include <string>
#include <vector>

#include "platform/content/reflection.h"
#include "platform/math/color.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"

namespace platform {

/// A polyline in the 3D scene, drawn as a flat band of `width` world units facing the
/// camera. Points are world positions, or local to the object when `useWorldSpace` is off.
class LineStrip : public Component {
public:
    static void Reflect(TypeBuilder<LineStrip>& type);
    std::string TypeName() const override { return "LineStrip"; }

    /// Keeps the first n points, adding points at the origin.
    void SetPointCount(int count);
    int PointCount() const { return static_cast<int>(points_.size()); }
    /// Throws `ArgumentOutOfRangeError` outside [0, PointCount()).
    void SetPoint(int index, Vec3 point);
    Vec3 Point(int index) const;
    void SetPoints(std::vector<Vec3> points) { points_ = std::move(points); }
    const std::vector<Vec3>& Points() const { return points_; }
    /// A point in world space, whatever `useWorldSpace` says.
    Vec3 WorldPoint(int index) const;

    float Width() const { return width_; }
    void SetWidth(float width) { width_ = width; }
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    bool UseWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }

private:
    void CheckIndex(int index) const;

    std::vector<Vec3> points_;
    float width_ = 0.1f;
    Color color_ = Color::White();
    bool useWorldSpace_ = true;
};

}  // namespace platform
