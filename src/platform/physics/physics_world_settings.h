#pragma once

namespace platform {

/// How the physics world solves contacts and when bodies fall asleep. The defaults let a stack
/// of unit blocks (a bastion of 200) stand still and sleep within a few seconds.
struct PhysicsWorldSettings {
    /// Passes of the contact solver per step; few passes let tall stacks creep sideways.
    int solverIterations = 30;
    /// A body slower than both speeds (units/s, rad/s) for `timeBeforeSleep` seconds sleeps.
    float linearSleepSpeed = 0.1f;
    float angularSleepSpeed = 0.1f;
    /// Zero keeps every body awake.
    float timeBeforeSleep = 1.0f;

    bool operator==(const PhysicsWorldSettings&) const = default;
};

}  // namespace platform
