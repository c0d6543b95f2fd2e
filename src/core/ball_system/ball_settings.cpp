/*
 * Registers the ball settings as an authored record and rejects an empty collision effect id,
 * which Ball uses to create its contact effect.
 */
#include "core/ball_system/ball_settings.h"

#include "platform/content/field_rules.h"

SIEGEBALL_RECORD(Core::BallSystem::BallSettings, "BallSettings")

namespace Core::BallSystem {

void BallSettings::Reflect(platform::TypeBuilder<BallSettings>& type) {
    type.Field("_ballCollisionFXName", &BallSettings::_ballCollisionFXName)
        .Rule(platform::FieldRules::NotEmpty);
}

}  // namespace Core::BallSystem
