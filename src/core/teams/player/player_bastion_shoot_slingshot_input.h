#pragma once

#include <string>

#include "core/teams/i_bastion_shoot_slingshot_input.h"
#include "core/teams/shoot_trajectory_calculator.h"
#include "platform/base/ref.h"
#include "platform/camera/camera.h"
#include "platform/content/asset_ref.h"
#include "platform/content/reflection.h"
#include "platform/math/vec2.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/line_strip.h"
#include "platform/ui/pointer_handlers.h"

namespace Core::Teams::Player {

/// The player's bastion shot: sits on the game screen's aiming surface. A press anywhere on it
/// and a drag aim the shot from the bastion's attack point and draw its flight arc; letting go
/// fires. The surface is active only while the battle has the input enabled. A tap (a press
/// and a release without a move) repeats the last shot aimed from the same bastion; before any
/// drag has aimed from it, a tap fires nothing.
///
/// The second preview line shows the aim itself: a straight segment from the attack point
/// along the shot's direction, as long as a quarter of a second of flight at launch speed, so
/// the player sees the direction and strength before the arc bends.
class PlayerBastionShootSlingshotInput : public platform::Component,
                                         public IBastionShootSlingshotInput,
                                         public platform::IPointerDownHandler,
                                         public platform::IPointerMoveHandler,
                                         public platform::IPointerUpHandler {
public:
    static void Reflect(platform::TypeBuilder<PlayerBastionShootSlingshotInput>& type);
    std::string TypeName() const override { return "PlayerBastionShootSlingshotInput"; }

    /// Points of the flight arc.
    static constexpr int kTrajectoryPointsCount = 50;

    /// Keeps the camera and makes the arc calculator. Called once by the game screen.
    void Initialize(platform::Ref<platform::Camera> camera);

    void Enable(ShootResultCallback shootResult, Bastions::IBastion& bastion,
                Bastions::IBastion& attackBastion) override;
    void Disable() override;

    void OnPointerDown(const platform::PointerEventData& data) override;
    void OnPointerMove(const platform::PointerEventData& data) override;
    void OnPointerUp(const platform::PointerEventData& data) override;

    /// The world (x, y) under a screen point, on the plane of play.
    platform::Vec2 ToWorldPosition(platform::Vec2 screenPosition) const;

    bool IsHolded() const { return _isHolded; }
    /// A drag has aimed from the current bastion: a tap would repeat its shot.
    bool HasAimed() const { return _hasAimed; }
    platform::Vec2 PinPosition() const { return _pinPosition; }
    platform::Vec2 OffsetPosition() const { return _offsetPosition; }
    /// The drawn flight arc; nullptr while disabled.
    platform::LineStrip* ShootTrajectory() const { return _shootTrajectory.Get(); }
    /// The aim segment; nullptr while disabled.
    platform::LineStrip* ShootTrajectoryDirection() const { return _shootTrajectoryDirection.Get(); }
    float ArrowForce() const { return _arrowForce; }
    /// The hint shown from the start of each aim until the first press; may be unset.
    platform::SceneObject* AimTutorial() const { return _aimTutorial.Get(); }
    float Sensitivity() const { return _sensitivity; }

private:
    void OnPullingDone();
    void ToggleTutorial(bool isEnabled);
    void RedrawTrajectoryLine();
    void RedrawDirectionLine(platform::Vec2 direction, float speed);
    platform::LineStrip& CreateBastionShootLine();
    void DestroyLines();

    float _arrowForce = 320.0f;
    float _sensitivity = 0.1f;
    platform::AssetRef _bastionShootTrajectoryLinePrefab;
    platform::Ref<platform::SceneObject> _aimTutorial;
    platform::Ref<platform::Camera> _camera;
    platform::Ref<Bastions::IBastion> _bastion;
    platform::Ref<Bastions::IBastion> _enemyBastion;
    platform::Ref<platform::LineStrip> _shootTrajectoryDirection;
    platform::Ref<platform::LineStrip> _shootTrajectory;
    ShootResultCallback _onShootResult;
    ShootTrajectoryCalculator _shootTrajectoryCalculator{-10.0f, kTrajectoryPointsCount};
    bool _isHolded = false;
    bool _hasAimed = false;
    platform::Vec2 _firstTouchPosition;
    platform::Vec2 _worldTouchPosition;
    platform::Vec2 _pinPosition;
    platform::Vec2 _offsetPosition;
};

}  // namespace Core::Teams::Player
