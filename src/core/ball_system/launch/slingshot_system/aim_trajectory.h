#pragma once

#include <string>

#include "platform/content/reflection.h"
#include "platform/math/vec2.h"
#include "platform/scene/component.h"

namespace Core::BallSystem::Launch::SlingshotSystem {

/// The slingshot's aim indicator: an authored arrow that points where the coming launch goes.
class AimTrajectory : public platform::Component {
public:
    static void Reflect(platform::TypeBuilder<AimTrajectory>& type);
    std::string TypeName() const override { return "AimTrajectory"; }

    /// Shows or hides the indicator's object.
    void Toggle(bool enabled);
    /// Turns the indicator toward a world point (x, y), as the ball turns.
    void LookAt(platform::Vec2 position);
    /// Unit direction from the indicator to the point; zero within 1e-5 of it.
    platform::Vec2 GetLookAtDirection(platform::Vec2 lookAtPosition) const;
};

}  // namespace Core::BallSystem::Launch::SlingshotSystem
