#pragma once

namespace platform {

/// How the physics world solves contacts and when bodies come to rest. The defaults let a
/// bastion of unit blocks (a stack of 200) stand still and sleep within a second or two, and
/// the blocks a hit knocks loose sleep again within about five seconds.
struct PhysicsWorldSettings {
    /// Passes of the contact solver per step; few passes let tall stacks creep sideways.
    int solverIterations = 30;
    /// A body slower than both speeds (units/s, rad/s) for `timeBeforeSleep` seconds sleeps.
    float linearSleepSpeed = 0.2f;
    float angularSleepSpeed = 0.2f;
    /// Zero keeps every body awake.
    float timeBeforeSleep = 0.8f;
    /// Each step an awake block (a body of boxes only) that touches something and is slower
    /// than both slow speeds
    /// (units/s, rad/s) keeps only `slowVelocityKept` of its velocity, so that the jitter of a
    /// pile dies out instead of keeping it awake; 1 leaves slow bodies alone. Keep the linear
    /// one below what gravity adds in one step (0.196 at 50 steps a second), or a block whose
    /// support goes could not start to fall.
    float slowLinearSpeed = 0.15f;
    float slowAngularSpeed = 0.2f;
    float slowVelocityKept = 0.3f;
    /// Game seconds of one physics step: the world's fixed step (`GameTime::fixedDeltaTime`).
    /// A longer step costs less per game second; stacks stand less firmly.
    float stepLength = 0.02f;
    /// The solver stops its passes early once a pass changes the impulses by less than this
    /// (Bullet's least-squares residual); 0 always runs every pass.
    float earlyStopThreshold = 0.0f;

    bool operator==(const PhysicsWorldSettings&) const = default;
};

}  // namespace platform
