/*
 * Builds enemy warriors from three authored template references. Reflection binds the references
 * to content, and each creating method hands the fitting one to a shared helper, together with the
 * effects player and, except for a barrel made on its own, the bastion. The class keeps no warrior
 * it made, so the same reference serves every call.
 */
#include "core/teams/enemy/enemy_team_warriors_factory.h"

#include "core/bastions/warriors/archer/archer_warrior.h"
#include "core/bastions/warriors/explosive_barrel/explosive_barrel_warrior.h"
#include "platform/content/field_rules.h"

SIEGEBALL_RECORD(Core::Teams::Enemy::EnemyTeamWarriorsFactory, "EnemyTeamWarriorsFactory")

namespace Core::Teams::Enemy {

void EnemyTeamWarriorsFactory::Reflect(platform::TypeBuilder<EnemyTeamWarriorsFactory>& type) {
    // All three references are required and may not be empty, as any of them can be asked for by
    // type.
    type.Field("_archer", &EnemyTeamWarriorsFactory::_archer)
        .Rule(platform::FieldRules::NotEmpty)
        .Required()
        .Field("_bigArcher", &EnemyTeamWarriorsFactory::_bigArcher)
        .Rule(platform::FieldRules::NotEmpty)
        .Required()
        .Field("_explosiveBarrel", &EnemyTeamWarriorsFactory::_explosiveBarrel)
        .Rule(platform::FieldRules::NotEmpty)
        .Required();
}

Bastions::Warriors::IWarrior& EnemyTeamWarriorsFactory::Create(Bastions::WarriorType type,
                                                               const FX::FXPlayer& fxPlayer,
                                                               Bastions::IBastion& bastion) {
    // The three references share one type, so the compiler would not notice a swap: their order
    // decides which template a warrior type gets.
    return CreateFrom({_archer, _bigArcher, _explosiveBarrel}, type, fxPlayer, bastion);
}

Bastions::Warriors::Archer::ArcherWarrior& EnemyTeamWarriorsFactory::CreateArcher(
    const FX::FXPlayer& fxPlayer, Bastions::IBastion& bastion) {
    return CreateArcherFrom(_archer, fxPlayer, bastion);
}

Bastions::Warriors::Archer::ArcherWarrior& EnemyTeamWarriorsFactory::CreateBigArcher(
    const FX::FXPlayer& fxPlayer, Bastions::IBastion& bastion) {
    return CreateArcherFrom(_bigArcher, fxPlayer, bastion);
}

Bastions::Warriors::ExplosiveBarrel::ExplosiveBarrelWarrior& EnemyTeamWarriorsFactory::CreateExplosiveBarrel(
    const FX::FXPlayer& fxPlayer) {
    return CreateExplosiveBarrelFrom(_explosiveBarrel, fxPlayer);
}

}  // namespace Core::Teams::Enemy
