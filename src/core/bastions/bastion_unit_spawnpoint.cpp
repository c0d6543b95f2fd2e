#include "core/bastions/bastion_unit_spawnpoint.h"

#include "core/bastions/warriors/i_warrior.h"
#include "platform/scene/scene_object.h"

SIEGEBALL_COMPONENT(Core::Bastions::BastionUnitSpawnpoint, "BastionUnitSpawnpoint")

namespace Core::Bastions {

void BastionUnitSpawnpoint::Reflect(platform::TypeBuilder<BastionUnitSpawnpoint>& type) {
    type.Field("_type", &BastionUnitSpawnpoint::_type);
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
