/*
 * Replaces a warrior's model with a newly instantiated ragdoll, which the world removes after
 * kRagdollLifetime seconds. BecomeRagdoll hides the model and schedules the removal, while
 * CreateRagdoll only builds and places the copy.
 */
#include "core/bastions/warriors/warrior_ragdoll.h"

#include "platform/content/content_loader.h"
#include "platform/content/field_rules.h"
#include "platform/scene/world.h"

SIEGEBALL_RECORD(Core::Bastions::Warriors::WarriorRagdoll, "WarriorRagdoll")

namespace Core::Bastions::Warriors {

void WarriorRagdoll::Reflect(platform::TypeBuilder<WarriorRagdoll>& type) {
    type.Field("_model", &WarriorRagdoll::_model)
        .Rule(platform::FieldRules::NotEmpty)
        .Required()
        .Field("_ragdollPrefab", &WarriorRagdoll::_ragdollPrefab)
        .Rule(platform::FieldRules::NotEmpty)
        .Required();
}

void WarriorRagdoll::BecomeRagdoll() {
    if (_isRagdoll) return;
    // Never cleared, so a second hit cannot spawn another ragdoll.
    _isRagdoll = true;
    // Deactivated and not destroyed, because CreateRagdoll still reads the world, position and
    // rotation from it.
    _model->SetActive(false);
    platform::SceneObject& ragdoll = CreateRagdoll();
    ragdoll.GetWorld().Destroy(ragdoll, kRagdollLifetime);
}

platform::SceneObject& WarriorRagdoll::CreateRagdoll() {
    platform::SceneObject& model = _model.Value();
    platform::World& world = model.GetWorld();
    platform::SceneObject& ragdoll = world.Service<platform::ContentLoader>().Instantiate(_ragdollPrefab);
    ragdoll.SetPositionAndRotation(model.Position(), model.Rotation());
    return ragdoll;
}

}  // namespace Core::Bastions::Warriors
