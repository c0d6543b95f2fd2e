/*
 * Drives a thrown ball: aiming, launch, copying, collecting points and its end. `Initialize` must
 * come first, as it finds the rigid body that freezing and launching use and the factory that
 * copying uses. During an attack each point hit goes into a throw result that the ball shares with
 * its copies. Balls and their copies form a tree through parent and child references: destroying a
 * ball takes its copies along, while counting balls in flight starts from the root.
 */
#include "core/ball_system/ball.h"

#include <functional>
#include <vector>

#include "core/points/point_object.h"
#include "core/sounds/game_sound_player.h"
#include "core/teams/ball_factory.h"
#include "core/teams/team_ball_throw_result.h"
#include "platform/base/log.h"
#include "platform/content/content_check.h"
#include "platform/haptics/haptics_player.h"
#include "platform/input/input.h"
#include "platform/math/quat.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

SIEGEBALL_COMPONENT(Core::BallSystem::Ball, "Ball")

namespace Core::BallSystem {

// The check looks at the object's content, so a ball built wrongly is reported as a content fault
// instead of failing when thrown.
void Ball::Reflect(platform::TypeBuilder<Ball>& type) {
    type.Field("_cameraAnchor", &Ball::_cameraAnchor).Required();
    type.Check([](const Ball&, const platform::ContentCheck& check) {
        // The launcher freezes and throws the ball through its own body; copies need it too.
        const platform::RigidBody* body = check.Object().GetComponent<platform::RigidBody>();
        if (body == nullptr) check.Fault("", "a ball needs a rigid body on its root");
        if (body != nullptr && body->IsKinematic())
            check.Fault("", "a ball's rigid body must not be kinematic");
        // Colliders on child objects count as well, and each one found is tested.
        std::vector<const platform::Collider*> colliders;
        check.Object().GetComponentsInChildren(colliders);
        if (colliders.empty()) check.Fault("", "a ball needs a collider");
        for (const platform::Collider* collider : colliders) {
            // A trigger passes through pegs and points alike.
            if (collider->IsTrigger()) check.Fault("", "a ball's collider must not be a trigger");
        }
    });
}

void Ball::Initialize(Teams::BallFactory& ballFactory, const BallSettings& ballSettings) {
    _rigidbody.Reset(GetComponent<platform::RigidBody>());
    _childBalls.clear();
    _ballFactory = &ballFactory;
    _ballSettings = ballSettings;
}

void Ball::InitializeFXUser(const FX::FXPlayer& fxPlayer) {
    _fxPlayer = fxPlayer;
}

platform::Vec3 Ball::Position() const {
    return GetObject().Position();
}

void Ball::SetPosition(platform::Vec3 position) {
    GetObject().SetPosition(position);
}

platform::Vec3 Ball::Velocity() const {
    return _rigidbody.Value().Velocity();
}

void Ball::SetVelocity(platform::Vec3 velocity) {
    _rigidbody.Value().SetVelocity(velocity);
}

void Ball::ToggleFreeze(bool isFrozen) {
    _isFrozen = isFrozen;
    // A kinematic body is not moved by forces or gravity, so a frozen ball stays where it is put.
    _rigidbody.Value().SetIsKinematic(isFrozen);
}

void Ball::LookAt(platform::Vec2 position) {
    const platform::Vec2 dir = GetLookAtDirection(position);
    // The forward axis points at the target within the xy plane, and negative z serves as up
    // because it is at right angles to any such direction.
    GetObject().SetRotation(platform::Quat::LookRotation({dir.x, dir.y, 0.0f}, {0.0f, 0.0f, -1.0f}));
    // Keeps the point, not the direction: `Launch` works the direction out again from where the
    // ball is by then.
    _lastLookatPosition = position;
}

void Ball::Launch(float force) {
    if (_isFrozen)
        platform::Log::Warning("Ball is Frozen. No velocity can be applied. Use ToggleFreeze(false)");
    // From (0, 0) towards (3, 4) the length is 5 and the direction (0.6, 0.8); a force of 10 gives
    // the velocity (6, 8, 0).
    const platform::Vec2 dir = GetLookAtDirection(_lastLookatPosition);
    _rigidbody.Value().SetVelocity({dir.x * force, dir.y * force, 0.0f});
    _isLaunched = true;
}

IBall& Ball::Dublicate() {
    if (_ballFactory == nullptr) throw platform::NullReferenceError("Ball has no factory to copy it");
    Ball& copy = _ballFactory->InstantiateBall();
    // Born where this ball is and moving as it moves, never at the template's own placement
    // (which may lie inside some gate): the physics world first sees the copy here.
    copy.SetPosition(Position());
    copy.SetVelocity(Velocity());
    // Links both ways: the copy finds the root through its parent, and this ball reaches the copy
    // to count or destroy it.
    copy._parentBall.Reset(this);
    if (_hapticsPlayer != nullptr) copy.SetHapticsPlayer(_hapticsPlayer);
    _childBalls.emplace_back(&copy);
    // A copy made in mid-attack joins the same throw result, so its points add to the same throw.
    if (_isAttacking) copy.OnAttackStart(_teamBallThrowResult);
    return copy;
}

void Ball::OnBallEnteredRespawnZone(LevelEnviroment::BallZones::BallRespawnZone&) {
    EndInRespawn();
}

void Ball::EndInRespawn() {
    // Raised before the ball is destroyed, so listeners are handed an object that still exists.
    _enteredRespawnZone.Raise(*this);
    DestroySelf();
}

void Ball::OnBallHittedPoint(Points::PointObject& point) {
    // Points touched outside an attack give no haptics, no score and no sound.
    if (!_isAttacking) return;
    if (_hapticsPlayer != nullptr) _hapticsPlayer->PlayConstant(0.05f, 0.5f, 0.02f);
    if (_teamBallThrowResult != nullptr) _teamBallThrowResult->AddPoint(point);
    Sounds::GameSoundPlayer::Of(GetWorld()).PointCollected(point.WarriorType(), point.GetObject().Position());
}

void Ball::OnAttackStart(std::shared_ptr<Teams::TeamBallThrowResult> result) {
    _teamBallThrowResult = std::move(result);
    _isAttacking = true;
}

std::shared_ptr<Teams::TeamBallThrowResult> Ball::OnAttackEnd() {
    _isAttacking = false;
    // The ball keeps its own reference to the result, so the caller shares it rather than taking
    // it over.
    return _teamBallThrowResult;
}

void Ball::DestroySelf() {
    platform::SceneObject& object = GetObject();
    // Already on its way out: its copies went with it.
    if (object.IsDestroyPending()) return;
    // Goes down through copies of copies. A reference may be empty when its ball is already gone,
    // hence the test.
    for (const platform::Ref<Ball>& child : _childBalls) {
        if (Ball* ball = child.Get()) ball->DestroySelf();
    }
    _childBalls.clear();
    GetWorld().Destroy(object);
}

Ball& Ball::RootBall() {
    // A ball without a parent is its own root.
    Ball* ball = this;
    while (Ball* parent = ball->_parentBall.Get()) ball = parent;
    return *ball;
}

const Ball& Ball::RootBall() const {
    return const_cast<Ball*>(this)->RootBall();
}

int Ball::CountLiveBalls() const {
    // A ball about to be destroyed counts as 0 together with its copies. Otherwise it counts
    // itself and its tree: a root with two copies, one of them copied once more, gives 1 + 1 + 2 =
    // 4.
    if (GetObject().IsDestroyPending()) return 0;
    int count = 1;
    for (const platform::Ref<Ball>& child : _childBalls) {
        if (const Ball* ball = child.Get()) count += ball->CountLiveBalls();
    }
    return count;
}

int Ball::BallsInFlight() const {
    return RootBall().CountLiveBalls();
}

bool Ball::TakeCopyCapWarning() {
    // The flag lives on the root, so a whole family of copies gets true once, whichever ball asks
    // first, and false from then on.
    Ball& root = RootBall();
    if (root._copyCapWarned) return false;
    root._copyCapWarned = true;
    return true;
}

CameraSystem::CameraAnchor* Ball::CameraAnchor() const {
    return _cameraAnchor.Get();
}

platform::Vec2 Ball::GetLookAtDirection(platform::Vec2 position) const {
    const platform::Vec3 own = GetObject().Position();
    const platform::Vec2 d = position - platform::Vec2{own.x, own.y};
    const float length = d.Magnitude();
    // Too close to the target there is no usable direction, and dividing would blow up; the zero
    // vector makes `Launch` give no speed.
    if (length > 1e-5f) return d / length;
    return {};
}

void Ball::Update() {
    UpdateRotation();
    const platform::Input* input = GetWorld().FindService<platform::Input>();
    if (input != nullptr && input->GetKey(platform::Key::K)) {
        platform::SceneObject& object = GetObject();
        object.SetPosition(object.Position() - platform::Vec3{0.0f, 1.0f, 0.0f});
    }
}

void Ball::UpdateRotation() {
    const platform::RigidBody* body = _rigidbody.Get();
    if (body == nullptr) return;
    const platform::Vec3 v = body->Velocity();
    // Below a speed of 0.00001 (the limit is its square) there is no direction to follow, so the
    // ball keeps its last rotation.
    if (v.SqrMagnitude() < 1e-10f) return;
    const platform::Vec3 euler =
        platform::Quat::LookRotation(v.Normalized(), platform::Vec3::Up()).EulerAngles();
    // Turned a quarter about x, so the ball's own up axis, not its forward, follows the flight.
    GetObject().SetRotation(platform::Quat::Euler(euler.x + 90.0f, euler.y, euler.z));
}

void Ball::OnContactStart(const platform::Contact&) {
    // Without `InitializeFXUser` the ball collides with no effect. Otherwise the effect plays at
    // the ball's own position, not at the contact point, and is stopped after one second.
    if (!_fxPlayer) return;
    _fxPlayer->Create(_ballSettings.BallCollisionFXName()).StopAfter(1.0f).AtPosition(Position()).Play();
}

}  // namespace Core::BallSystem
