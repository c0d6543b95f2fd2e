#pragma once

#include <string>

#include "core/points/point_object.h"
#include "platform/base/ref.h"
#include "platform/scene/scene_object.h"

namespace Core::FX {
class FXEffect;
}

namespace Core::Points {

/// Blasts the ball away from itself at every touch, plays an explosion and is collected.
class ExplosiveBarrelPointObject : public PointObject {
public:
    static void Reflect(platform::TypeBuilder<ExplosiveBarrelPointObject>& type);
    std::string TypeName() const override { return "ExplosiveBarrelPointObject"; }

    void OnBallCollided(const platform::Contact& contact, Core::BallSystem::IBall& ball) override;
    /// Pushes the ball away from the point, plays the explosion and collects the point.
    void Explode(const platform::Contact& contact, Core::BallSystem::IBall& ball);

    float BlowForce() const { return _blowForce; }

private:
    // Declared like the bomb point's; the barrel plays its explosion at its own position and
    // keeps no effect, so only the blow force matters.
    platform::Ref<platform::SceneObject> _effectSpawnPosition;
    float _blowForce = 5.0f;
    platform::Ref<Core::FX::FXEffect> _currentFXEffect;
};

}  // namespace Core::Points
