/*
 * Holds one frozen ball, aims it while input drags arrive and launches it on release. Initialize
 * must connect the input first; after InsertBall, OnDrag turns ball and arrow, and OnRelease hands
 * over to Launch. The aiming flag ties these together: a drag that finds a ball sets it, insertion
 * and launch clear it, and LateUpdate places the band's pouch by it.
 */
#include "core/ball_system/launch/slingshot_system/slingshot.h"

#include <algorithm>

#include "core/ball_system/i_ball.h"
#include "core/sounds/game_sound_player.h"
#include "platform/content/field_rules.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

SIEGEBALL_COMPONENT(Core::BallSystem::Launch::SlingshotSystem::Slingshot, "Slingshot")

namespace Core::BallSystem::Launch::SlingshotSystem {

void Slingshot::Reflect(platform::TypeBuilder<Slingshot>& type) {
    // The launch speed has no sensible default: each slingshot template states its own.
    type.Field("_launchForce", &Slingshot::_launchForce)
        .Required()
        .Rule(platform::FieldRules::Positive)
        .Field("_cameraAnchor", &Slingshot::_cameraAnchor)
        .Required()
        .Field("_aimTrajectory", &Slingshot::_aimTrajectory)
        .Required()
        .Field("_band", &Slingshot::_band)
        .Field("_bandPull", &Slingshot::_bandPull)
        .Rule(platform::FieldRules::NotNegative)
        .Field("_bandMaxPull", &Slingshot::_bandMaxPull)
        .Rule(platform::FieldRules::NotNegative);
}

// Dropping the old subscriptions first keeps a replaced input from still driving this slingshot.
// The handlers capture `this`, so OnDestroy has to remove them too.
void Slingshot::Initialize(ILauncherInput& input) {
    Unsubscribe();
    _input.Reset(&input);
    _releasedToken = input.Released().Subscribe([this] { OnRelease(); });
    _dragToken = input.Drag().Subscribe([this](platform::Vec2 position) { OnDrag(position); });
    if (AimTrajectory* aim = _aimTrajectory.Get()) aim->Toggle(false);
}

void Slingshot::InsertBall(IBall& ball) {
    ball.SetPosition(GetObject().Position());
    ball.ToggleFreeze(true);
    _handlingBall.Reset(&ball);
    _isAiming = false;
    if (AimTrajectory* aim = _aimTrajectory.Get()) aim->Toggle(false);
}

void Slingshot::OnDrag(platform::Vec2 position) {
    _targetPosition = position;
    IBall* ball = _handlingBall.Get();
    if (ball == nullptr) return;
    ball->LookAt(position);
    // The flag is still false only on the first drag after an insertion, so the stretch sound
    // plays once per ball, not on each drag event.
    if (!_isAiming) Sounds::GameSoundPlayer::Of(GetWorld()).SlingshotStretched(GetObject().Position());
    _isAiming = true;
    if (AimTrajectory* aim = _aimTrajectory.Get()) {
        aim->Toggle(true);
        aim->LookAt(_targetPosition);
    }
}

void Slingshot::OnRelease() {
    if (_handlingBall.Get() == nullptr) return;
    if (AimTrajectory* aim = _aimTrajectory.Get()) aim->Toggle(false);
    Launch();
}

// Needs a held ball, which OnRelease checks. Unfreezing comes before the launch because a frozen
// body is kinematic and stays put.
void Slingshot::Launch() {
    IBall& ball = _handlingBall.Value();
    ball.ToggleFreeze(false);
    ball.Launch(_launchForce);
    Sounds::GameSoundPlayer::Of(GetWorld()).SlingshotReleased(GetObject().Position());
    _isAiming = false;
    // Cleared before the event: a handler that inserts the next ball keeps it.
    _handlingBall.Reset();
    _launched.Raise(ball);
}

void Slingshot::DestroySelf() {
    // Destroying an object twice is harmless, so a slingshot already on its way out is fine.
    GetWorld().Destroy(GetObject());
    Unsubscribe();
}

CameraSystem::CameraAnchor* Slingshot::CameraAnchor() const {
    return _cameraAnchor.Get();
}

platform::Vec3 Slingshot::BandPouch() const {
    if (!_isAiming || _handlingBall.Get() == nullptr) return {};
    const platform::Vec3 own = GetObject().Position();
    const platform::Vec2 d = _targetPosition - platform::Vec2{own.x, own.y};
    const float distance = d.Magnitude();
    if (distance <= 1e-5f) return {};
    // Pulled away from where the ball will fly, as a real band is.
    const float pull = std::min(distance * _bandPull, _bandMaxPull);
    const platform::Vec2 back = d / distance * -pull;
    return {back.x, back.y, 0.0f};
}

void Slingshot::LateUpdate() {
    UpdateBand();
}

void Slingshot::UpdateBand() {
    platform::LineStrip* band = _band.Get();
    if (band == nullptr || band->PointCount() < 3) return;
    // Half the count, rounded down, is the middle point: index 1 of 3.
    band->SetPoint(band->PointCount() / 2, BandPouch());
}

void Slingshot::OnDestroy() {
    Unsubscribe();
}

void Slingshot::Unsubscribe() {
    if (ILauncherInput* input = _input.Get()) {
        input->Released().Unsubscribe(_releasedToken);
        input->Drag().Unsubscribe(_dragToken);
    }
    _releasedToken = 0;
    _dragToken = 0;
}

}  // namespace Core::BallSystem::Launch::SlingshotSystem
