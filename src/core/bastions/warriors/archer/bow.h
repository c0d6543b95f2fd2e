#pragma once

#include <string>

#include "platform/content/reflection.h"
#include "platform/math/quat.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"

namespace Core::Bastions::Warriors::Archer {

/// Where an archer's arrows are nocked: the bow's world position, and the rotation a fresh
/// arrow gets there.
class Bow : public platform::Component {
public:
    static void Reflect(platform::TypeBuilder<Bow>& type);
    std::string TypeName() const override { return "Bow"; }

    /// The bow's world rotation.
    platform::Quat Rotation() const;
    /// The bow's world position.
    platform::Vec3 Position() const;

    /// Keeps the rotation every warrior of the bastion stands with (Euler degrees).
    void Initialize(platform::Vec3 warriorDefaultRotation);
    /// Euler degrees of a freshly nocked arrow: the authored offset plus the warriors' default
    /// rotation, plus the x, y and z components of the bow's rotation quaternion taken as
    /// degrees (under a degree each). Only the nocked pose depends on it: in flight the arrow
    /// turns along its velocity from the first physics step.
    platform::Vec3 GetArrowRotation() const;

private:
    platform::Vec3 _angleOffset;
    platform::Vec3 _warriorDefaultRotation;
};

}  // namespace Core::Bastions::Warriors::Archer
