#pragma once

namespace platform {

/// How `RigidBody::AddForce` and its relatives apply a vector.
enum class ForceMode {
    /// A force in newtons, applied over the next physics step (mass matters).
    Force,
    /// An acceleration, applied over the next physics step (mass ignored).
    Acceleration,
    /// An instant change of momentum (mass matters).
    Impulse,
    /// An instant change of velocity (mass ignored).
    VelocityChange,
};

}  // namespace platform
