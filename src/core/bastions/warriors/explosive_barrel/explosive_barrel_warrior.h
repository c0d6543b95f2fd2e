#pragma once

#include <string>

#include "core/bastions/warriors/i_projectile_explosion_handler.h"
#include "core/bastions/warriors/i_warrior.h"
#include "core/bastions/warriors/i_warrior_fall_handler.h"
#include "platform/base/event.h"
#include "platform/base/ref.h"
#include "platform/content/reflection.h"
#include "platform/scene/component.h"
#include "platform/time/sequence.h"

namespace platform {
class RigidBody;
}

namespace Core::FX {
class FXPlayer;
}

namespace Core::Bastions::Warriors {
class BastionExploder;
class WarriorDefaultSelfFeeder;
}  // namespace Core::Bastions::Warriors

namespace Core::Bastions::Warriors::ExplosiveBarrel {

/// The warrior that never fires: sitting in its slot, it goes off when an armed arrow touches
/// it (after `_explosionOnArrowDelay`) or a neighbouring blast throws it (after
/// `_explosionOnExplosionDelay`), shoots the fracture kit at the blocks around it, shows a large
/// explosion, removes itself and frees its slot. One that falls off the level is removed and
/// frees its slot without going off.
class ExplosiveBarrelWarrior : public platform::Component,
                               public IWarrior,
                               public IProjectileExplosionHandler,
                               public IWarriorFallHandler {
public:
    static void Reflect(platform::TypeBuilder<ExplosiveBarrelWarrior>& type);
    std::string TypeName() const override { return "ExplosiveBarrelWarrior"; }

    static constexpr float kLargeExplosionFXTime = 3.0f;
    /// Seconds between the blast and the barrel's removal.
    static constexpr float kRemoveAfterBlast = 0.1f;

    ExplosiveBarrelWarrior& Initialize(const FX::FXPlayer& fxPlayer);

    platform::Event<IWarrior&>& Died() override { return _died; }
    IWarriorSelfFeeder& SelfFeeder() override;
    ::Core::Bastions::WarriorType WarriorType() const override { return _type; }
    void AttachToSpawnPoint(BastionUnitSpawnpoint& spawnpoint, platform::Quat rotation) override;
    /// Barrels take no part in attacks: both callbacks at once, with no projectile.
    void Attack(const AttackTerms& attackTerms, AttackCallback start, AttackCallback done) override;
    void DestroySelf() override;
    void OnExplosion(platform::Vec3 position, float force, float radius) override;
    void OnFellOutOfLevel() override;

    platform::Vec3 Position() const;
    bool IsDead() const { return _isDead; }
    bool IsInExplosion() const { return _isInExplosion; }
    float ExplosionOnArrowDelay() const { return _explosionOnArrowDelay; }
    float ExplosionOnExplosionDelay() const { return _explosionOnExplosionDelay; }

    void OnContactStart(const platform::Contact& contact) override;

private:
    platform::Sequence Explode(float delay);

    platform::Event<IWarrior&> _died;
    ::Core::Bastions::WarriorType _type = ::Core::Bastions::WarriorType::ExplosiveBarrel;
    platform::Ref<WarriorDefaultSelfFeeder> _selfFeeder;
    float _explosionOnArrowDelay = 1.0f;
    float _explosionOnExplosionDelay = 0.1f;
    platform::Ref<BastionExploder> _bastionExploder;
    const FX::FXPlayer* _fxPlayer = nullptr;
    platform::Ref<platform::RigidBody> _rigidbody;
    bool _isInExplosion = false;
    bool _isDead = false;
};

}  // namespace Core::Bastions::Warriors::ExplosiveBarrel
