#pragma once

#include <string>

#include "core/bastions/attack_terms.h"
#include "core/bastions/warriors/archer/archer_animator.h"
#include "core/bastions/warriors/archer/arrow_factory.h"
#include "core/bastions/warriors/i_projectile_explosion_handler.h"
#include "core/bastions/warriors/i_warrior.h"
#include "core/bastions/warriors/i_warrior_fall_handler.h"
#include "core/bastions/warriors/warrior_death.h"
#include "core/bastions/warriors/warrior_ragdoll.h"
#include "platform/base/event.h"
#include "platform/base/ref.h"
#include "platform/content/reflection.h"
#include "platform/math/vec2.h"
#include "platform/scene/component.h"
#include "platform/time/sequence.h"

namespace Core::FX {
class FXPlayer;
}

namespace Core::Bastions::Warriors {
class WarriorDefaultSelfFeeder;
}

namespace Core::Bastions::Warriors::Archer {

class Arrow;
class Bow;

/// The warrior that fires, for both stickman kinds (the templates differ, not the code). On
/// an attack it nocks an arrow, waits, shoots it along the attack's trajectory toward the
/// attacked bastion and, some seconds after the arrow's flight has ended, reports its share
/// done. It dies into a ragdoll when an armed projectile or an explosion reaches it, and as by
/// an explosion when it falls off the level.
class ArcherWarrior : public platform::Component,
                      public IWarrior,
                      public IProjectileExplosionHandler,
                      public IWarriorFallHandler {
public:
    static void Reflect(platform::TypeBuilder<ArcherWarrior>& type);
    std::string TypeName() const override { return "ArcherWarrior"; }

    /// Readies the archer for `fxPlayer` and its bastion's warrior rotation; returns itself.
    ArcherWarrior& Initialize(const FX::FXPlayer& fxPlayer, platform::Vec3 warriorDefaultRotation);

    platform::Event<IWarrior&>& Died() override { return _died; }
    IWarriorSelfFeeder& SelfFeeder() override;
    ::Core::Bastions::WarriorType WarriorType() const override { return _type; }
    void AttachToSpawnPoint(BastionUnitSpawnpoint& spawnpoint, platform::Quat rotation) override;
    void Attack(const AttackTerms& attackTerms, AttackCallback start, AttackCallback done) override;
    void DestroySelf() override;
    void OnExplosion(platform::Vec3 position, float force, float radius) override;
    void OnFellOutOfLevel() override;

    /// Where its explosive arrows play their hit vibration; none by default.
    void SetHapticsPlayer(platform::IHapticsPlayer* hapticsPlayer) {
        _arrowFactory.SetHapticsPlayer(hapticsPlayer);
    }

    bool IsDead() const { return _isDead; }
    platform::Vec3 Position() const;
    /// The arrow of the latest attack, until the next attack or the archer's removal.
    Arrow* LastArrow() const { return _lastArrow.Get(); }
    platform::Vec2 StartAttackDelayRange() const { return _startAttackDelayRange; }
    platform::Vec2 StopAttackDelayRange() const { return _stopAttackDelayRange; }
    float DestroyOnDeathTime() const { return _destroyOnDeathTime; }
    const WarriorRagdoll& Ragdoll() const { return _ragdoll; }

    void OnContactStart(const platform::Contact& contact) override;
    void OnDestroy() override;

private:
    platform::Sequence StartAttackWithDelay();
    platform::Sequence StopAttackWithDelay(platform::Ref<Arrow> arrow);
    platform::Sequence RemoveAfterDeath();
    void OnArrowCollided(Arrow& arrow);
    void OnDeath(IWarriorProjectile* projectile);
    void DestroyLastArrow();
    float RandomDelay(platform::Vec2 range);

    platform::Event<IWarrior&> _died;
    platform::Vec2 _startAttackDelayRange{2.0f, 2.0f};
    platform::Vec2 _stopAttackDelayRange{2.0f, 3.0f};
    ArrowFactory _arrowFactory;
    ::Core::Bastions::WarriorType _type = ::Core::Bastions::WarriorType::Stickman;
    WarriorRagdoll _ragdoll;
    WarriorDeath _death;
    ArcherAnimator _animator;
    platform::Ref<Bow> _bow;
    float _destroyOnDeathTime = 3.0f;
    platform::Ref<WarriorDefaultSelfFeeder> _selfFeeder;
    const FX::FXPlayer* _fxPlayer = nullptr;
    AttackTerms _attackTerms;
    bool _isDead = false;
    platform::Ref<Arrow> _lastArrow;
    AttackCallback _onAttackStart;
    AttackCallback _onAttackDone;

    platform::SubscriptionToken _deathSubscription = 0;
    platform::SubscriptionToken _arrowSubscription = 0;
};

}  // namespace Core::Bastions::Warriors::Archer
