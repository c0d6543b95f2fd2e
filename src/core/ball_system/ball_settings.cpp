#include "core/ball_system/ball_settings.h"

SIEGEBALL_RECORD(Core::BallSystem::BallSettings, "BallSettings")

namespace Core::BallSystem {

void BallSettings::Reflect(platform::TypeBuilder<BallSettings>& type) {
    type.Field("_ballCollisionFXName", &BallSettings::_ballCollisionFXName);
}

}  // namespace Core::BallSystem
