/*
 * Carries an arrow through one flight, from resting at the bow to a single end. Initialize holds
 * the body still with the collider off, Launch gives it speed, and each physics step then bends
 * its path, arms it at a distance and checks whether it is lost. A valid contact and a lost flight
 * both finish in EndFlight, where _isCollided keeps the end from happening twice. Initialize has
 * to come before Launch, which uses the body and collider without checking them.
 */
#include "core/bastions/warriors/archer/arrow.h"

#include "core/bastions/attack_trajectory.h"
#include "core/bastions/bastion_block.h"
#include "core/bastions/warriors/contact_component.h"
#include "core/bastions/warriors/i_warrior.h"
#include "core/fx/fx_effect.h"
#include "core/fx/fx_player.h"
#include "core/sounds/game_sound_player.h"
#include "platform/base/error.h"
#include "platform/content/field_rules.h"
#include "platform/fracture/fracture_piece.h"
#include "platform/math/mathf.h"
#include "platform/math/quat.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

SIEGEBALL_COMPONENT(Core::Bastions::Warriors::Archer::Arrow, "Arrow")

namespace Core::Bastions::Warriors::Archer {

namespace {

constexpr float kHitFXTime = 2.0f;

}  // namespace

void Arrow::Reflect(platform::TypeBuilder<Arrow>& type) {
    using platform::FieldRules::NotEmpty;
    using platform::FieldRules::NotNegative;
    // The extra pull is negative (down) by design; every other number is a speed, a distance
    // or a time.
    type.Field("_flyVelocity", &Arrow::_flyVelocity)
        .Rule(NotNegative)
        .Field("_targetZPositionVelocity", &Arrow::_targetZPositionVelocity)
        .Rule(NotNegative)
        .Field("_additionalYForce", &Arrow::_additionalYForce)
        .Field("_collider", &Arrow::_collider)
        .Rule(NotEmpty)
        .Required()
        .Field("_activcationDistance", &Arrow::_activcationDistance)
        .Rule(NotNegative)
        .Field("_maxFlightTime", &Arrow::_maxFlightTime)
        .Rule(platform::FieldRules::Positive)
        .Field("_boundsMin", &Arrow::_boundsMin)
        .Field("_boundsMax", &Arrow::_boundsMax);
}

platform::Vec3 Arrow::Velocity() const {
    return _rigidbody->Velocity();
}

void Arrow::Initialize(const FX::FXPlayer& fxPlayer) {
    auto* body = GetComponent<platform::RigidBody>();
    // Both references are checked before any state changes, so a failed Initialize leaves the
    // arrow as it was.
    if (body == nullptr)
        throw platform::MissingReferenceError("Arrow '" + GetObject().Name() + "' has no RigidBody");
    if (!_collider)
        throw platform::MissingReferenceError("Arrow '" + GetObject().Name() + "' has no _collider");
    _rigidbody.Reset(body);
    body->SetIsKinematic(true);
    FXPlayer = &fxPlayer;
    _isAllowedToDamage = false;
    _collider->SetEnabled(false);
}

void Arrow::Launch(const AttackTrajectory& trajectory, platform::Vec3 startPosition, float targetZPosition) {
    GetObject().SetPosition(startPosition);
    _initialPosition = startPosition;
    _targetZPosition = targetZPosition;
    // The body has been kinematic since Initialize, so it is made dynamic again before it is given
    // a velocity.
    _rigidbody->SetIsKinematic(false);
    const platform::Vec2 direction = trajectory.Direction();
    // Power scales the speed: with the default _flyVelocity of 20, a power of 0.5 multiplies the
    // direction by 10. The z speed starts at zero because FixedUpdate moves the depth itself.
    _rigidbody->SetVelocity(platform::Vec3{direction.x, direction.y, 0.0f} *
                            (trajectory.Power() * _flyVelocity));
    _isAllowedToDamage = false;
    _isLaunched = true;
    _flightTime = 0.0f;
    _collider->SetEnabled(false);
}

void Arrow::FixedUpdate() {
    // Before launch and after the end the arrow is left alone, so neither the pull nor the flight
    // timer runs then.
    if (!_isLaunched || _isCollided) return;
    const float dt = Time().fixedDeltaTime;
    platform::RigidBody& body = _rigidbody.Value();
    platform::Vec3 velocity = body.Velocity();
    // Multiplying by the step makes this an acceleration: at the default -5, a step of 0.02 s
    // takes 0.1 off the upward speed.
    velocity.y += _additionalYForce * dt;
    body.SetVelocity(velocity);

    platform::SceneObject& object = GetObject();
    platform::Vec3 position = object.Position();
    // Depth is changed through the position, not the velocity, so the sideways drift does not turn
    // the arrow. MoveTowards stops at the target without overshooting; at the default speed of 1,
    // a gap of 3 units closes in 3 seconds.
    position.z = platform::Mathf::MoveTowards(position.z, _targetZPosition, _targetZPositionVelocity * dt);
    object.SetPosition(position);
    ControlRotation();

    // Arming is one way: an arrow that later comes back within the distance stays armed. The flag
    // and the collider change together, so contacts begin only when they can count.
    if (!_isAllowedToDamage && DistanceFromInitialPosition() >= _activcationDistance) {
        _isAllowedToDamage = true;
        _collider->SetEnabled(true);
    }
    _flightTime += dt;
    // Nothing left to hit out there: end as if the arrow had struck nothing.
    if (IsLost()) EndFlight();
}

// The time limit also ends an arrow that comes to rest inside the box. A position exactly on a
// bound is still inside: with the defaults, x = 150 flies on and x = 150.1 is lost.
bool Arrow::IsLost() const {
    if (_flightTime >= _maxFlightTime) return true;
    const platform::Vec3 p = GetObject().Position();
    return p.x < _boundsMin.x || p.y < _boundsMin.y || p.z < _boundsMin.z || p.x > _boundsMax.x ||
           p.y > _boundsMax.y || p.z > _boundsMax.z;
}

void Arrow::ControlRotation() {
    const platform::Vec3 velocity = _rigidbody->Velocity();
    // A zero velocity has no direction to look along, so the last rotation is kept.
    if (velocity == platform::Vec3::Zero()) return;
    GetObject().SetRotation(platform::Quat::LookRotation(velocity.Normalized(), platform::Vec3::Up()));
}

float Arrow::DistanceFromInitialPosition() const {
    return platform::Vec3::Distance(_initialPosition, GetObject().Position());
}

void Arrow::OnContactStart(const platform::Contact& contact) {
    if (_isCollided || !_isAllowedToDamage) return;
    // Blocks already knocked out of place do not stop the arrow.
    if (const auto* block = FindOnContact<BastionBlock>(contact)) {
        // Returning here leaves _isCollided false, so the flight goes on and a later contact can
        // still end it.
        if (block->IsDestructed() || block->IsDestroyed()) return;
    }
    // Nor do the pieces of a block that has broken (it is out of place however near its pieces
    // still lie), nor the other arrows of the volley flying beside this one.
    if (FindOnContact<platform::FracturePiece>(contact) != nullptr) return;
    if (FindOnContact<Arrow>(contact) != nullptr) return;
    OnArrowCollision(contact);
}

void Arrow::OnArrowCollision(const platform::Contact& collision) {
    // Listeners of Collided run before the effect and the sound. A lost arrow calls EndFlight
    // directly and so ends without either.
    EndFlight();
    PlayOnCollisionFX(collision);
    // A warrior hit sounds with its effect; a block has no effect of its own.
    if (FindOnContact<BastionBlock>(collision) != nullptr)
        Sounds::GameSoundPlayer::Of(GetWorld()).ArrowHitBlock(GetObject().Position());
}

void Arrow::EndFlight() {
    if (_isCollided) return;
    // Set before the event is raised, so a listener that leads back here meets the guard above and
    // cannot raise Collided again.
    _isCollided = true;
    _rigidbody->SetIsKinematic(true);
    if (!Collided.Empty()) Collided.Raise(*this);
    // Hidden only after the event, so listeners still see an active arrow.
    GetObject().SetActive(false);
}

void Arrow::PlayOnCollisionFX(const platform::Contact& collision) {
    if (FindOnContact<IWarrior>(collision) == nullptr || FXPlayer == nullptr) return;
    FXPlayer->Create("ArrowHit").AtPosition(GetObject().Position()).StopAfter(kHitFXTime).Play();
}

void Arrow::DestroySelf() {
    GetWorld().Destroy(GetObject());
}

}  // namespace Core::Bastions::Warriors::Archer
