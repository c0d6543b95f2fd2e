/*
 * Maps a requested warrior to one of the player's three authored templates and delegates the
 * building. Callers can go through Create with a type chosen at run time or call the method for
 * one kind directly; both routes draw on the same references. The references are bound by
 * reflection, so which template stands behind a name is decided by content, not by code.
 */
#include "core/teams/player/player_team_warriors_factory.h"

#include "core/bastions/warriors/archer/archer_warrior.h"
#include "core/bastions/warriors/explosive_barrel/explosive_barrel_warrior.h"
#include "platform/content/field_rules.h"

SIEGEBALL_RECORD(Core::Teams::Player::PlayerTeamWarriorsFactory, "PlayerTeamWarriorsFactory")

namespace Core::Teams::Player {

void PlayerTeamWarriorsFactory::Reflect(platform::TypeBuilder<PlayerTeamWarriorsFactory>& type) {
    type.Field("_archer", &PlayerTeamWarriorsFactory::_archer)
        .Rule(platform::FieldRules::NotEmpty)
        .Required()
        .Field("_bigArcher", &PlayerTeamWarriorsFactory::_bigArcher)
        .Rule(platform::FieldRules::NotEmpty)
        .Required()
        .Field("_explosiveBarrel", &PlayerTeamWarriorsFactory::_explosiveBarrel)
        .Rule(platform::FieldRules::NotEmpty)
        .Required();
}

Bastions::Warriors::IWarrior& PlayerTeamWarriorsFactory::Create(Bastions::WarriorType type,
                                                                const FX::FXPlayer& fxPlayer,
                                                                Bastions::IBastion& bastion) {
    // Passed in the order archer, big archer, barrel; the position carries the meaning, since all
    // three are plain asset references.
    return CreateFrom({_archer, _bigArcher, _explosiveBarrel}, type, fxPlayer, bastion);
}

Bastions::Warriors::Archer::ArcherWarrior& PlayerTeamWarriorsFactory::CreateArcher(
    const FX::FXPlayer& fxPlayer, Bastions::IBastion& bastion) {
    return CreateArcherFrom(_archer, fxPlayer, bastion);
}

Bastions::Warriors::Archer::ArcherWarrior& PlayerTeamWarriorsFactory::CreateBigArcher(
    const FX::FXPlayer& fxPlayer, Bastions::IBastion& bastion) {
    return CreateArcherFrom(_bigArcher, fxPlayer, bastion);
}

// Unlike the archers, a barrel made this way needs no bastion.
Bastions::Warriors::ExplosiveBarrel::ExplosiveBarrelWarrior& PlayerTeamWarriorsFactory::CreateExplosiveBarrel(
    const FX::FXPlayer& fxPlayer) {
    return CreateExplosiveBarrelFrom(_explosiveBarrel, fxPlayer);
}

}  // namespace Core::Teams::Player
