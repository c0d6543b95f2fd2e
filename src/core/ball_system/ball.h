#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ball_system/ball_settings.h"
#include "core/ball_system/i_ball.h"
#include "core/camera_system/camera_anchor.h"
#include "core/fx/fx_player.h"
#include "core/fx/ifx_user.h"
#include "platform/base/ref.h"
#include "platform/content/reflection.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/component.h"

namespace platform {
class IHapticsPlayer;
}
namespace Core::Teams {
class BallFactory;
}

namespace Core::BallSystem {

/// Root component of a ball template: the ball a team throws, or a copy of it made by a
/// multiplier gate. It keeps its nose along its velocity, sparks an effect at every contact and
/// records the points it hits while its throw collects.
class Ball : public platform::Component, public IBall, public FX::IFXUser {
public:
    static void Reflect(platform::TypeBuilder<Ball>& type);
    std::string TypeName() const override { return "Ball"; }

    /// Called once by the factory that made the ball.
    void Initialize(Teams::BallFactory& ballFactory, const BallSettings& ballSettings);
    void InitializeFXUser(const FX::FXPlayer& fxPlayer);
    /// Where the ball's small vibration on a hit goes; none plays nothing.
    void SetHapticsPlayer(platform::IHapticsPlayer* hapticsPlayer) { _hapticsPlayer = hapticsPlayer; }

    platform::Event<IBall&>& EnteredRespawnZone() override { return _enteredRespawnZone; }
    platform::Vec3 Position() const override;
    void SetPosition(platform::Vec3 position) override;
    platform::Vec3 Velocity() const override;
    void SetVelocity(platform::Vec3 velocity) override;
    void ToggleFreeze(bool isFrozen) override;
    void LookAt(platform::Vec2 position) override;
    void Launch(float force) override;
    IBall& Dublicate() override;
    void OnBallEnteredRespawnZone(LevelEnviroment::BallZones::BallRespawnZone& respawnZone) override;
    void OnBallHittedPoint(Points::PointObject& point) override;
    void OnAttackStart(std::shared_ptr<Teams::TeamBallThrowResult> result) override;
    std::shared_ptr<Teams::TeamBallThrowResult> OnAttackEnd() override;
    void DestroySelf() override;
    int BallsInFlight() const override;
    bool TakeCopyCapWarning() override;
    CameraSystem::CameraAnchor* CameraAnchor() const override;

    /// Ends this ball's part in the throw exactly as a respawn zone does, for a ball that can no
    /// longer reach one: its event, then its destruction with its copies.
    void EndInRespawn();

    bool IsLaunched() const { return _isLaunched; }
    bool IsFrozen() const { return _isFrozen; }
    bool IsAttacking() const { return _isAttacking; }
    platform::Vec2 LastLookatPosition() const { return _lastLookatPosition; }
    /// The copies made by `Dublicate`, in order; entries may be gone.
    const std::vector<platform::Ref<Ball>>& ChildBalls() const { return _childBalls; }
    /// The ball this one was copied from; empty for a thrown ball.
    const platform::Ref<Ball>& ParentBall() const { return _parentBall; }

    void Update() override;
    void OnContactStart(const platform::Contact& contact) override;

private:
    platform::Vec2 GetLookAtDirection(platform::Vec2 position) const;
    void UpdateRotation();
    Ball& RootBall();
    const Ball& RootBall() const;
    int CountLiveBalls() const;

    platform::Event<IBall&> _enteredRespawnZone;
    platform::Ref<CameraSystem::CameraAnchor> _cameraAnchor;
    platform::Ref<platform::RigidBody> _rigidbody;
    Teams::BallFactory* _ballFactory = nullptr;
    BallSettings _ballSettings;
    std::optional<FX::FXPlayer> _fxPlayer;
    std::shared_ptr<Teams::TeamBallThrowResult> _teamBallThrowResult;
    platform::Vec2 _lastLookatPosition;
    bool _isFrozen = false;
    bool _isLaunched = false;
    bool _isAttacking = false;
    std::vector<platform::Ref<Ball>> _childBalls;
    platform::Ref<Ball> _parentBall;
    platform::IHapticsPlayer* _hapticsPlayer = nullptr;
    bool _copyCapWarned = false;
};

}  // namespace Core::BallSystem
