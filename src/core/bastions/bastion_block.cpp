/*
 * Turns how far a block has moved from its set-up position into two one-way states, destructed and
 * destroyed. Initialize has to run once the block stands in place, because each later
 * UpdateForDestruct measures against the position stored there. A broken fracture body raises the
 * distance that is judged, so shattering goes through the same two thresholds as being pushed.
 */
#include "core/bastions/bastion_block.h"

#include <algorithm>

#include "core/sounds/game_sound_player.h"
#include "platform/content/field_rules.h"
#include "platform/fracture/fracture_body.h"
#include "platform/scene/scene_object.h"

SIEGEBALL_COMPONENT(Core::Bastions::BastionBlock, "BastionBlock")

namespace Core::Bastions {

void BastionBlock::Reflect(platform::TypeBuilder<BastionBlock>& type) {
    // The rest is the state of a block in play.
    type.Field("_isDistructedDistance", &BastionBlock::_isDistructedDistance)
        .Rule(platform::FieldRules::Positive)
        .Field("_destroyDistance", &BastionBlock::_destroyDistance)
        .Rule(platform::FieldRules::Positive);
}

void BastionBlock::Initialize() {
    _initialPosition = GetObject().Position();
}

void BastionBlock::UpdateForDestruct() {
    if (_isDestroyed) return;
    platform::SceneObject& object = GetObject();
    _distanceToInitialPosition = platform::Vec3::Distance(_initialPosition, object.Position());
    const float d = JudgedDistance(_distanceToInitialPosition);
    // There is no return here: a block found at 20 with the default limits of 1 and 15 is
    // deactivated and still raises Destructed below.
    if (d >= _destroyDistance) {
        _isDestroyed = true;
        object.SetActive(false);
    }
    if (!_isDestructed && d >= _isDistructedDistance) {
        _isDestructed = true;
        Sounds::GameSoundPlayer::Of(GetWorld()).BlockKnockedLoose(object.Position());
        Destructed.Raise(*this);
    }
    const auto* fracture = GetComponent<platform::FractureBody>();
    if (!_breakHeard && fracture != nullptr && fracture->IsBroken()) {
        _breakHeard = true;
        Sounds::GameSoundPlayer::Of(GetWorld()).BlockBroken(object.Position());
    }
}

float BastionBlock::JudgedDistance(float measured) const {
    const auto* fracture = GetComponent<platform::FractureBody>();
    if (fracture == nullptr || !fracture->IsBroken()) return measured;
    // A shattered block stands no more, wherever its pieces lie; once they are all gone there
    // is nothing left of it in the scene.
    const float floor = fracture->LivePieces() == 0 ? _destroyDistance : _isDistructedDistance;
    // With the defaults, a shattered block measured at 0.4 is judged at 1 while pieces live and at
    // 15 once none do; one measured at 6 with pieces left stays at 6.
    return std::max(measured, floor);
}

}  // namespace Core::Bastions
