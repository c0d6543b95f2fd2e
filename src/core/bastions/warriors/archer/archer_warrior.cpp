/*
 * Carries one archer through its shots and its death, using timed sequences between the steps.
 * Initialize prepares the feeder, bow, arrow factory and death handler that the later calls rely
 * on. Attack nocks an arrow, reports the start, waits, then launches; the arrow's collision begins
 * a second wait that ends in the done callback. Normal completion, death and removal share that
 * callback, and whichever comes first takes it out of its field, so one attack reports done at
 * most once.
 */
#include "core/bastions/warriors/archer/archer_warrior.h"

#include <utility>

#include "core/bastions/bastion_unit_spawnpoint.h"
#include "core/bastions/i_bastion.h"
#include "core/bastions/warriors/archer/arrow.h"
#include "core/bastions/warriors/archer/bow.h"
#include "core/bastions/warriors/warrior_default_self_feeder.h"
#include "core/sounds/game_sound_player.h"
#include "platform/base/error.h"
#include "platform/content/field_rules.h"
#include "platform/math/quat.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

SIEGEBALL_COMPONENT(Core::Bastions::Warriors::Archer::ArcherWarrior, "ArcherWarrior")

namespace Core::Bastions::Warriors::Archer {

void ArcherWarrior::Reflect(platform::TypeBuilder<ArcherWarrior>& type) {
    using platform::FieldRules::NotEmpty;
    using platform::FieldRules::NotNegative;
    // Initialize uses _bow and _selfFeeder without checking them, which is why both are Required
    // and NotEmpty here.
    type.Field("_startAttackDelayRange", &ArcherWarrior::_startAttackDelayRange)
        .Rule(NotNegative)
        .Field("_stopAttackDelayRange", &ArcherWarrior::_stopAttackDelayRange)
        .Rule(NotNegative)
        .Field("_arrowFactory", &ArcherWarrior::_arrowFactory)
        .Required()
        .Field("_type", &ArcherWarrior::_type)
        .Required()
        .Field("_ragdoll", &ArcherWarrior::_ragdoll)
        .Required()
        .Field("_death", &ArcherWarrior::_death)
        .Field("_animator", &ArcherWarrior::_animator)
        .Field("_bow", &ArcherWarrior::_bow)
        .Rule(NotEmpty)
        .Required()
        .Field("_destroyOnDeathTime", &ArcherWarrior::_destroyOnDeathTime)
        .Rule(NotNegative)
        .Field("_selfFeeder", &ArcherWarrior::_selfFeeder)
        .Rule(NotEmpty)
        .Required();
}

ArcherWarrior& ArcherWarrior::Initialize(const FX::FXPlayer& fxPlayer,
                                         platform::Vec3 warriorDefaultRotation) {
    _fxPlayer = &fxPlayer;
    WarriorDefaultSelfFeeder& feeder = _selfFeeder.Value();
    feeder.Initialize(*this);
    feeder.InitializeFXUser(fxPlayer);
    _death.Initialize(_ragdoll);
    _bow->Initialize(warriorDefaultRotation);
    _arrowFactory.Initialize(fxPlayer, GetWorld());
    // Initialize may run again on the same archer. Dropping the old subscription first keeps one
    // death from reaching OnDeath twice; a token of 0 means there is none.
    if (_deathSubscription != 0) _death.Died.Unsubscribe(_deathSubscription);
    _deathSubscription =
        _death.Died.Subscribe([this](IWarriorProjectile* projectile) { OnDeath(projectile); });
    return *this;
}

IWarriorSelfFeeder& ArcherWarrior::SelfFeeder() {
    return _selfFeeder.Value();
}

platform::Vec3 ArcherWarrior::Position() const {
    return GetObject().Position();
}

// The slot's occupant is replaced without a check, so the caller has to pass a free slot of the
// right type.
void ArcherWarrior::AttachToSpawnPoint(BastionUnitSpawnpoint& spawnpoint, platform::Quat rotation) {
    GetObject().SetPositionAndRotation(spawnpoint.Position(), rotation);
    spawnpoint.AttachWarrior(*this);
}

void ArcherWarrior::Attack(const AttackTerms& attackTerms, AttackCallback start, AttackCallback done) {
    // Kept in a field because the sequence reads the terms again after its wait, when the caller's
    // object may be gone.
    _attackTerms = attackTerms;
    _onAttackStart = std::move(start);
    _onAttackDone = std::move(done);
    StartSequence(StartAttackWithDelay());
}

float ArcherWarrior::RandomDelay(platform::Vec2 range) {
    return GetWorld().Random().Range(range.x, range.y);
}

platform::Sequence ArcherWarrior::StartAttackWithDelay() {
    // Clears the arrow left from the previous attack, so the archer keeps track of one arrow at a
    // time.
    DestroyLastArrow();
    Arrow& arrow = _arrowFactory.Create(_attackTerms.IsExplosive);
    arrow.GetObject().SetPositionAndRotation(_bow->Position(),
                                             platform::Quat::Euler(_bow->GetArrowRotation()));
    _lastArrow.Reset(&arrow);
    // The field is emptied before the call, so a callback set from inside start is not wiped
    // afterwards.
    if (AttackCallback start = std::exchange(_onAttackStart, nullptr)) start(*this, &arrow);

    co_await platform::WaitSeconds(RandomDelay(_startAttackDelayRange));

    Arrow* nocked = _lastArrow.Get();
    // DestroyLastArrow may have run during the wait and emptied the reference; there is then
    // nothing to launch.
    if (nocked == nullptr) co_return;
    _animator.OnShot();
    // Read now: parts that died while the arrow was nocked have moved the aim point.
    IBastion* target = _attackTerms.AttackBastion.Get();
    // When the attacked bastion is gone, the arrow's own z stands in for the aim point.
    const float targetZ =
        target != nullptr ? target->GetBastionAttackPoint().z : nocked->GetObject().Position().z;
    nocked->Launch(_attackTerms.Trajectory, nocked->GetObject().Position(), targetZ);
    Sounds::GameSoundPlayer::Of(GetWorld()).BowReleased(_bow->Position());
    _arrowSubscription = nocked->Collided.Subscribe([this](Arrow& spent) { OnArrowCollided(spent); });
}

void ArcherWarrior::OnArrowCollided(Arrow& arrow) {
    StartSequence(StopAttackWithDelay(platform::Ref<Arrow>(&arrow)));
}

platform::Sequence ArcherWarrior::StopAttackWithDelay(platform::Ref<Arrow> arrow) {
    // Unsubscribing before the wait keeps further hits of the same arrow from starting more stop
    // delays. The arrow is held through a Ref because it may be destroyed meanwhile, in which case
    // done receives null.
    if (Arrow* spent = arrow.Get()) spent->Collided.Unsubscribe(_arrowSubscription);
    co_await platform::WaitSeconds(RandomDelay(_stopAttackDelayRange));
    if (AttackCallback done = std::exchange(_onAttackDone, nullptr)) done(*this, arrow.Get());
}

void ArcherWarrior::OnDeath(IWarriorProjectile*) {
    if (_isDead) return;
    // Set before the event goes out, so a death reported again from a listener neither raises
    // _died twice nor starts a second removal.
    _isDead = true;
    _died.Raise(*this);
    StartSequence(RemoveAfterDeath());
}

platform::Sequence ArcherWarrior::RemoveAfterDeath() {
    co_await platform::WaitSeconds(_destroyOnDeathTime);
    // Killed with its share of an attack still open (its arrow still in the air, or down less
    // than the stop delay ago): the bastion waits for every archer it started, so the share
    // ends with the body rather than never.
    if (AttackCallback done = std::exchange(_onAttackDone, nullptr)) done(*this, _lastArrow.Get());
    GetWorld().Destroy(GetObject());
}

void ArcherWarrior::OnContactStart(const platform::Contact& contact) {
    _death.OnCollisionEnter(contact);
}

void ArcherWarrior::OnExplosion(platform::Vec3 position, float force, float radius) {
    _death.OnExplosion(position, force, radius);
}

void ArcherWarrior::OnFellOutOfLevel() {
    // Dies as a blast would kill it: the bastion frees the slot, and an open share of an attack
    // is reported when the body is removed.
    _death.OnExplosion(Position(), 0.0f, 0.0f);
}

void ArcherWarrior::DestroySelf() {
    // The bastion counts on every attack it started reporting done, also for a removed archer.
    if (AttackCallback done = std::exchange(_onAttackDone, nullptr)) done(*this, _lastArrow.Get());
    // An error is caught here so that the arrow is still cleaned up below when the object cannot
    // be destroyed again.
    try {
        GetWorld().Destroy(GetObject());
    } catch (const platform::Error&) {
        // Already on its way out.
    }
    DestroyLastArrow();
}

// An arrow that is already gone is skipped, so DestroySelf and OnDestroy can both call this for
// the same archer.
void ArcherWarrior::DestroyLastArrow() {
    if (Arrow* arrow = _lastArrow.Get()) arrow->DestroySelf();
    _lastArrow.Reset();
}

// Also covers an archer removed without DestroySelf: its arrow is a separate object and would
// otherwise stay behind.
void ArcherWarrior::OnDestroy() {
    if (_deathSubscription != 0) _death.Died.Unsubscribe(_deathSubscription);
    _deathSubscription = 0;
    DestroyLastArrow();
}

}  // namespace Core::Bastions::Warriors::Archer
