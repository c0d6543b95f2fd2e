/*
 * Waits as a warrior until something sets it off, then blows up and reports its own death. A
 * projectile contact and a neighbouring blast both lead into the Explode sequence, which differs
 * only in its delay; a fall takes a shorter way out. _isInExplosion is shared by all three
 * entries, so once a blast is under way nothing starts a second one or cuts it short. Initialize
 * comes first, because the body and the exploder are looked up there.
 */
#include "core/bastions/warriors/explosive_barrel/explosive_barrel_warrior.h"

#include "core/bastions/bastion_unit_spawnpoint.h"
#include "core/bastions/warriors/bastion_exploder.h"
#include "core/bastions/warriors/contact_component.h"
#include "core/bastions/warriors/i_warrior_projectile.h"
#include "core/bastions/warriors/warrior_default_self_feeder.h"
#include "core/fx/fx_effect.h"
#include "core/fx/fx_player.h"
#include "platform/base/error.h"
#include "platform/content/field_rules.h"
#include "platform/physics/force_mode.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

SIEGEBALL_COMPONENT(Core::Bastions::Warriors::ExplosiveBarrel::ExplosiveBarrelWarrior,
                    "ExplosiveBarrelWarrior")

namespace Core::Bastions::Warriors::ExplosiveBarrel {

void ExplosiveBarrelWarrior::Reflect(platform::TypeBuilder<ExplosiveBarrelWarrior>& type) {
    type.Field("_type", &ExplosiveBarrelWarrior::_type)
        .Field("_selfFeeder", &ExplosiveBarrelWarrior::_selfFeeder)
        .Rule(platform::FieldRules::NotEmpty)
        .Required()
        .Field("_explosionOnArrowDelay", &ExplosiveBarrelWarrior::_explosionOnArrowDelay)
        .Rule(platform::FieldRules::NotNegative)
        .Field("_explosionOnExplosionDelay", &ExplosiveBarrelWarrior::_explosionOnExplosionDelay)
        .Rule(platform::FieldRules::NotNegative);
}

ExplosiveBarrelWarrior& ExplosiveBarrelWarrior::Initialize(const FX::FXPlayer& fxPlayer) {
    _fxPlayer = &fxPlayer;
    WarriorDefaultSelfFeeder& feeder = _selfFeeder.Value();
    feeder.Initialize(*this);
    feeder.InitializeFXUser(fxPlayer);
    // Neither lookup is checked here: without a body OnExplosion does nothing, and without an
    // exploder the blast shows its effect but fires no shot.
    _rigidbody.Reset(GetComponent<platform::RigidBody>());
    _bastionExploder.Reset(GetComponent<BastionExploder>());
    return *this;
}

IWarriorSelfFeeder& ExplosiveBarrelWarrior::SelfFeeder() {
    return _selfFeeder.Value();
}

platform::Vec3 ExplosiveBarrelWarrior::Position() const {
    return GetObject().Position();
}

void ExplosiveBarrelWarrior::AttachToSpawnPoint(BastionUnitSpawnpoint& spawnpoint, platform::Quat rotation) {
    GetObject().SetPositionAndRotation(spawnpoint.Position(), rotation);
    spawnpoint.AttachWarrior(*this);
}

void ExplosiveBarrelWarrior::Attack(const AttackTerms&, AttackCallback start, AttackCallback done) {
    // Both callbacks run before Attack returns, start first, and an empty one is skipped.
    if (start) start(*this, nullptr);
    if (done) done(*this, nullptr);
}

void ExplosiveBarrelWarrior::OnContactStart(const platform::Contact& contact) {
    if (_isInExplosion) return;
    const IWarriorProjectile* projectile = FindOnContact<IWarriorProjectile>(contact);
    // Touching something that is not a projectile, or one not yet armed, changes nothing, and a
    // later contact can still set the barrel off.
    if (projectile == nullptr || !projectile->IsAllowedToDamage()) return;
    StartSequence(Explode(_explosionOnArrowDelay));
}

void ExplosiveBarrelWarrior::OnExplosion(platform::Vec3 position, float force, float radius) {
    // A barrel already going off is not pushed by a second blast either.
    if (!_rigidbody || _isInExplosion) return;
    // The push comes before the delay, so the barrel may move meanwhile and its own blast happens
    // where it has got to.
    _rigidbody->AddExplosionForce(force, position, radius, 0.0f, platform::ForceMode::Impulse);
    StartSequence(Explode(_explosionOnExplosionDelay));
}

void ExplosiveBarrelWarrior::OnFellOutOfLevel() {
    // A blast far below the level would reach nothing; one already set off goes off as it was.
    if (_isInExplosion || _isDead) return;
    DestroySelf();
    // Set before the event, so a listener asking IsDead() gets true.
    _isDead = true;
    _died.Raise(*this);
}

platform::Sequence ExplosiveBarrelWarrior::Explode(float delay) {
    // Set ahead of the wait, so triggers during the delay are ignored.
    _isInExplosion = true;
    co_await platform::WaitSeconds(delay);
    if (BastionExploder* exploder = _bastionExploder.Get()) exploder->Explode();
    if (_fxPlayer != nullptr)
        _fxPlayer->Create("LargeExplosion").AtPosition(Position()).StopAfter(kLargeExplosionFXTime).Play();
    // With the default delays, removal comes about 1.1 seconds after an arrow's touch and 0.2
    // seconds after a neighbouring blast. The effect is placed by position and has 3 seconds to
    // run, longer than the barrel remains.
    co_await platform::WaitSeconds(kRemoveAfterBlast);
    DestroySelf();
    _isDead = true;
    _died.Raise(*this);
}

void ExplosiveBarrelWarrior::DestroySelf() {
    // Callers set _isDead and raise Died after this call, so a platform error escaping here would
    // skip both.
    try {
        GetWorld().Destroy(GetObject());
    } catch (const platform::Error&) {
        // Already on its way out.
    }
}

}  // namespace Core::Bastions::Warriors::ExplosiveBarrel
