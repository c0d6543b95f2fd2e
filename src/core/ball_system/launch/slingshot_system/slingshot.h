#pragma once

#include <string>

#include "core/ball_system/launch/i_launcher.h"
#include "core/ball_system/launch/i_launcher_input.h"
#include "core/ball_system/launch/slingshot_system/aim_trajectory.h"
#include "core/camera_system/camera_anchor.h"
#include "platform/base/ref.h"
#include "platform/content/reflection.h"
#include "platform/math/vec2.h"
#include "platform/scene/component.h"
#include "platform/ui/line_strip.h"

namespace Core::BallSystem::Launch::SlingshotSystem {

/// Root component of the slingshot template. While it holds a ball, every drag of its input
/// turns the ball and the aim indicator toward the drag point; a release launches the ball
/// toward the last drag point at `_launchForce`.
class Slingshot : public platform::Component, public ILauncher {
public:
    static void Reflect(platform::TypeBuilder<Slingshot>& type);
    std::string TypeName() const override { return "Slingshot"; }

    /// Connects the slingshot to its input and hides the indicator.
    void Initialize(ILauncherInput& input);

    platform::Event<IBall&>& Launched() override { return _launched; }
    void InsertBall(IBall& ball) override;
    void DestroySelf() override;
    CameraSystem::CameraAnchor* CameraAnchor() const override;

    void OnDrag(platform::Vec2 position);
    void OnRelease();
    /// Launches the held ball and reports it.
    void Launch();

    float LaunchForce() const { return _launchForce; }
    platform::Vec2 TargetPosition() const { return _targetPosition; }
    /// The ball held; nullptr when empty.
    IBall* HandlingBall() const { return _handlingBall.Get(); }
    AimTrajectory* GetAimTrajectory() const { return _aimTrajectory.Get(); }

    /// Where the band's pouch is now, local to the slingshot.
    platform::Vec3 BandPouch() const;

    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Unsubscribe();
    void UpdateBand();

    platform::Event<IBall&> _launched;
    float _launchForce = 0.0f;
    platform::Ref<CameraSystem::CameraAnchor> _cameraAnchor;
    platform::Ref<AimTrajectory> _aimTrajectory;
    /// The band: a line from one post top through the pouch (its middle point) to the other.
    /// While aiming, the pouch is pulled back from the aim by `_bandPull` of the drag distance,
    /// at most `_bandMaxPull`. Optional.
    platform::Ref<platform::LineStrip> _band;
    float _bandPull = 0.25f;
    float _bandMaxPull = 1.5f;
    bool _isAiming = false;
    platform::Ref<ILauncherInput> _input;
    platform::SubscriptionToken _releasedToken = 0;
    platform::SubscriptionToken _dragToken = 0;
    platform::Ref<IBall> _handlingBall;
    platform::Vec2 _targetPosition;
};

}  // namespace Core::BallSystem::Launch::SlingshotSystem
