#pragma once

#include "core/teams/team_warriors_factory.h"
#include "platform/content/asset_ref.h"
#include "platform/content/reflection.h"

namespace Core::Bastions::Warriors::Archer {
class ArcherWarrior;
}

namespace Core::Bastions::Warriors::ExplosiveBarrel {
class ExplosiveBarrelWarrior;
}

namespace Core::Teams::Enemy {

/// The enemy's warriors factory: the enemy's archer, big archer and explosive barrel templates.
class EnemyTeamWarriorsFactory : public TeamWarriorsFactory {
public:
    static void Reflect(platform::TypeBuilder<EnemyTeamWarriorsFactory>& type);

    /// Nothing to prepare: the templates are loaded when first made.
    void LoadAll() override {}
    /// An archer for Stickman, a big archer for BigStickman, a barrel for ExplosiveBarrel;
    /// NotImplementedError for any other value.
    Bastions::Warriors::IWarrior& Create(Bastions::WarriorType type, const FX::FXPlayer& fxPlayer,
                                         Bastions::IBastion& bastion) override;

    Bastions::Warriors::Archer::ArcherWarrior& CreateArcher(const FX::FXPlayer& fxPlayer,
                                                            Bastions::IBastion& bastion);
    Bastions::Warriors::Archer::ArcherWarrior& CreateBigArcher(const FX::FXPlayer& fxPlayer,
                                                               Bastions::IBastion& bastion);
    Bastions::Warriors::ExplosiveBarrel::ExplosiveBarrelWarrior& CreateExplosiveBarrel(
        const FX::FXPlayer& fxPlayer);

private:
    platform::AssetRef _archer;
    platform::AssetRef _bigArcher;
    platform::AssetRef _explosiveBarrel;
};

}  // namespace Core::Teams::Enemy
