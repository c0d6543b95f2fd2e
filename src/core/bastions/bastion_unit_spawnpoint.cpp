#include "core/bastions/bastion_unit_spawnpoint.h"

#include "core/bastions/warriors/i_warrior.h"
#include "platform/scene/scene_object.h"

SIEGEBALL_COMPONENT(Core::Bastions::BastionUnitSpawnpoint, "BastionUnitSpawnpoint")

namespace Core::Bastions {

void BastionUnitSpawnpoint::Reflect(platform::TypeBuilder<BastionUnitSpawnpoint>& type) {
    // A slot that does not say which warriors it takes is broken content, not a stickman slot.
    type.Field("_type", &BastionUnitSpawnpoint::_type).Required();
}

platform::Vec3 BastionUnitSpawnpoint::Position() const {
    return GetObject().Position();
}

void BastionUnitSpawnpoint::AttachWarrior(Warriors::IWarrior& warrior) {
    _attachedWarrior.Reset(&warrior);
}

void BastionUnitSpawnpoint::Empty(Warriors::IWarrior*) {
    _attachedWarrior.Reset();
}

}  // namespace Core::Bastions
