#pragma once

#include <string>

#include "platform/content/reflection.h"
#include "platform/physics/physics_world_settings.h"
#include "platform/scene/component.h"

namespace platform {

/// Authors the physics world's settings in a scene: when it wakes, its values become the
/// world's (the last one enabled wins). Put one on an object of the game scene.
class PhysicsSettings : public Component {
public:
    static void Reflect(TypeBuilder<PhysicsSettings>& type);
    std::string TypeName() const override { return "PhysicsSettings"; }

    void OnEnable() override;

    PhysicsWorldSettings Values() const;
    /// Sets the values and, while enabled, the world's.
    void SetValues(const PhysicsWorldSettings& values);

private:
    int solverIterations_ = PhysicsWorldSettings{}.solverIterations;
    float linearSleepSpeed_ = PhysicsWorldSettings{}.linearSleepSpeed;
    float angularSleepSpeed_ = PhysicsWorldSettings{}.angularSleepSpeed;
    float timeBeforeSleep_ = PhysicsWorldSettings{}.timeBeforeSleep;
    float slowLinearSpeed_ = PhysicsWorldSettings{}.slowLinearSpeed;
    float slowAngularSpeed_ = PhysicsWorldSettings{}.slowAngularSpeed;
    float slowVelocityKept_ = PhysicsWorldSettings{}.slowVelocityKept;
    float stepLength_ = PhysicsWorldSettings{}.stepLength;
    float earlyStopThreshold_ = PhysicsWorldSettings{}.earlyStopThreshold;
};

}  // namespace platform
