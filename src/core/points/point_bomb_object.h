#pragma once

#include <string>

#include "core/points/point_object.h"
#include "platform/base/ref.h"
#include "platform/scene/scene_object.h"

namespace Core::FX {
class FXEffect;
}

namespace Core::Points {

/// Catches fire at the first touch of a ball and blasts the ball away at the second, when it
/// is collected. A throw that collects one makes the team's next attack explosive.
class PointBombObject : public PointObject {
public:
    static void Reflect(platform::TypeBuilder<PointBombObject>& type);
    std::string TypeName() const override { return "PointBombObject"; }

    void OnBallCollided(const platform::Contact& contact, Core::BallSystem::IBall& ball) override;
    /// Lights the fire where `_effectSpawnPosition` is and keeps it.
    void FireUp();
    /// Pushes the ball away from the point, plays the explosion and collects the point.
    void Explode(const platform::Contact& contact, Core::BallSystem::IBall& ball);

    int CurrentTouchesCount() const { return _currentTouchesCount; }
    float BlowForce() const { return _blowForce; }
    /// The burning fire; nullptr when there is none.
    Core::FX::FXEffect* CurrentFXEffect() const;

    void OnDisable() override;

private:
    platform::Ref<platform::SceneObject> _effectSpawnPosition;
    float _blowForce = 5.0f;
    platform::Ref<Core::FX::FXEffect> _currentFXEffect;
    int _currentTouchesCount = 0;
};

}  // namespace Core::Points
