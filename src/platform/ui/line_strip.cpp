/*
 * Stores a polyline's points behind checked access and converts them to world space on request.
 * Indexed reads and writes share one range check, which throws before the vector is touched.
 */
#include "platform/ui/line_strip.h"

#include "platform/base/error.h"
#include "platform/scene/scene_object.h"

namespace platform {

SIEGEBALL_COMPONENT(platform::LineStrip, "LineStrip")

void LineStrip::Reflect(TypeBuilder<LineStrip>& type) {
    type.Field("points", &LineStrip::points_)
        .Field("width", &LineStrip::width_)
        .Field("color", &LineStrip::color_)
        .Field("useWorldSpace", &LineStrip::useWorldSpace_);
}

void LineStrip::SetPointCount(int count) {
    // Tested before the cast below, which would turn -1 into a huge unsigned size.
    if (count < 0)
        throw ArgumentOutOfRangeError("A line strip cannot have " + std::to_string(count) + " points");
    points_.resize(static_cast<std::size_t>(count));
}

void LineStrip::CheckIndex(int index) const {
    // With three points, 0 to 2 pass and 3 throws; an empty strip rejects every index.
    if (index < 0 || index >= PointCount()) {
        throw ArgumentOutOfRangeError("Point index " + std::to_string(index) +
                                      " is outside the line strip's " + std::to_string(PointCount()) +
                                      " points");
    }
}

void LineStrip::SetPoint(int index, Vec3 point) {
    CheckIndex(index);
    points_[static_cast<std::size_t>(index)] = point;
}

Vec3 LineStrip::Point(int index) const {
    CheckIndex(index);
    return points_[static_cast<std::size_t>(index)];
}

Vec3 LineStrip::WorldPoint(int index) const {
    const Vec3 point = Point(index);
    // Local points follow the object's transform at the time of the call; nothing is cached.
    return useWorldSpace_ ? point : GetObject().TransformPoint(point);
}

}  // namespace platform
