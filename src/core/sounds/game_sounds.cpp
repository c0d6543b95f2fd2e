/*
 * Binds the fields of the game's sound record to the names they have in the data asset, with
 * limits on the numbers that steer pitch and collapse. `GameSoundPlayer` loads the record through
 * the content loader and reads the fields as moments occur.
 */
#include "core/sounds/game_sounds.h"

#include "platform/content/field_rules.h"

SIEGEBALL_RECORD(Core::Sounds::GameSounds, "GameSounds")

namespace Core::Sounds {

// A `Rule` belongs to the field just before it, so keep the two together when inserting a field. A
// pitch step of 0 is allowed and gives a throw's points one pitch; a collapse count of 0 would
// turn every knock into a collapse.
void GameSounds::Reflect(platform::TypeBuilder<GameSounds>& type) {
    type.Field("_slingshotStretch", &GameSounds::_slingshotStretch)
        .Field("_slingshotRelease", &GameSounds::_slingshotRelease)
        .Field("_stickmanPoint", &GameSounds::_stickmanPoint)
        .Field("_bigStickmanPoint", &GameSounds::_bigStickmanPoint)
        .Field("_explosiveBarrelPoint", &GameSounds::_explosiveBarrelPoint)
        .Field("_pointPitchStep", &GameSounds::_pointPitchStep)
        .Rule(platform::FieldRules::NotNegative)
        .Field("_pointPitchMax", &GameSounds::_pointPitchMax)
        .Rule(platform::FieldRules::Positive)
        .Field("_ballCopied", &GameSounds::_ballCopied)
        .Field("_warriorArrived", &GameSounds::_warriorArrived)
        .Field("_bowRelease", &GameSounds::_bowRelease)
        .Field("_arrowHitBlock", &GameSounds::_arrowHitBlock)
        .Field("_blockLoose", &GameSounds::_blockLoose)
        .Field("_blockBreak", &GameSounds::_blockBreak)
        .Field("_collapse", &GameSounds::_collapse)
        .Field("_collapseBlocks", &GameSounds::_collapseBlocks)
        .Rule(platform::FieldRules::Positive)
        .Field("_collapseWindow", &GameSounds::_collapseWindow)
        .Rule(platform::FieldRules::Positive)
        .Field("_win", &GameSounds::_win)
        .Field("_fail", &GameSounds::_fail)
        .Field("_music", &GameSounds::_music);
}

}  // namespace Core::Sounds
