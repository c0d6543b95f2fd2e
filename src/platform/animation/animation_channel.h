#pragma once

#include <string>

#include "platform/animation/value_curve.h"
#include "platform/content/reflection.h"

namespace platform {

/// Which local transform value a channel drives.
enum class AnimatedProperty {
    Position,
    /// Euler angles in degrees.
    Rotation,
    Scale,
};

/// One animated transform value of one object under the animator, by child path ("" = the
/// animator's own object, "Arm/Hand" = a grandchild). An empty axis curve leaves that axis
/// at its idle value.
struct AnimationChannel {
    std::string path;
    AnimatedProperty property = AnimatedProperty::Position;
    ValueCurve x;
    ValueCurve y;
    ValueCurve z;

    static void Reflect(TypeBuilder<AnimationChannel>& type);
    /// Time of the last key on any axis.
    float EndTime() const;
};

}  // namespace platform
