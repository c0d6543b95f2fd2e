#pragma once

#include "platform/math/vec3.h"

namespace Core::BallSystem {
class IBall;
}

namespace Core::FX {
class FXPlayer;
}

namespace Core::Points {

/// The blast of the bomb and barrel points, shared by both.
class PointBlast {
public:
    /// Adds (ball − point) × force to the ball's velocity: not normalised, so a ball that
    /// touches farther from the centre is pushed harder.
    static void Push(Core::BallSystem::IBall& ball, platform::Vec3 pointPosition, float blowForce);
    /// The "FireExplosion" effect at the point for 2 s; nothing without a registry (a point
    /// that no level initialised).
    static void PlayExplosion(const Core::FX::FXPlayer* fxPlayer, platform::Vec3 position);
};

}  // namespace Core::Points
