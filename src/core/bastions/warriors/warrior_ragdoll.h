#pragma once

#include "platform/base/ref.h"
#include "platform/content/asset_ref.h"
#include "platform/content/reflection.h"
#include "platform/scene/scene_object.h"

namespace Core::Bastions::Warriors {

/// Swaps a dead warrior's model for a loose ragdoll that tumbles and is removed after a while.
class WarriorRagdoll {
public:
    static void Reflect(platform::TypeBuilder<WarriorRagdoll>& type);

    /// Seconds the ragdoll lies in the scene before it is removed.
    static constexpr float kRagdollLifetime = 4.0f;

    /// Hides the model and puts a ragdoll where it stood; only the first call does anything.
    void BecomeRagdoll();
    /// A new ragdoll at the model's current world position and rotation.
    platform::SceneObject& CreateRagdoll();

    bool IsRagdoll() const { return _isRagdoll; }
    void SetModel(platform::SceneObject* model) { _model.Reset(model); }
    void SetRagdollPrefab(platform::AssetRef prefab) { _ragdollPrefab = std::move(prefab); }

private:
    platform::Ref<platform::SceneObject> _model;
    platform::AssetRef _ragdollPrefab;
    bool _isRagdoll = false;
};

}  // namespace Core::Bastions::Warriors
