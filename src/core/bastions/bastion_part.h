#pragma once

#include <string>
#include <vector>

#include "platform/base/event.h"
#include "platform/base/ref.h"
#include "platform/content/reflection.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/time/sequence.h"

namespace platform {
class RigidBody;
class SceneObject;
}  // namespace platform

namespace Core::Bastions {

class BastionBlock;
class BastionUnitSpawnpoint;

/// One part of a bastion (a tower, a wall): its blocks, the warrior slots built into it and
/// the point attacks aim at. Its health is the share of its blocks still standing; once at or
/// below `_dieThreshold` it is 0 and the part is dead. After `Initialize` it checks its
/// standing blocks one per frame, sweep after sweep.
class BastionPart : public platform::Component {
public:
    static void Reflect(platform::TypeBuilder<BastionPart>& type);
    std::string TypeName() const override { return "BastionPart"; }

    /// Raised after every health computation.
    platform::Event<BastionPart&> HealthChanged;

    float Health() const { return _health; }
    bool IsDead() const { return _health <= _dieThreshold; }
    float DieThreshold() const { return _dieThreshold; }
    bool IsInitialized() const { return _isInitialized; }
    /// The part's warrior slots, in authored order.
    const std::vector<platform::Ref<BastionUnitSpawnpoint>>& Spawnpoints() const { return _unitSpawnpoints; }
    /// The part's blocks, in authored order.
    const std::vector<platform::Ref<BastionBlock>>& Blocks() const { return _blocks; }
    /// Current world position of the point attacks aim at (the part's own position if unset).
    platform::Vec3 VulnerablePosition() const;

    /// Sets the blocks up, holds the part's own body kinematic and computes the health. Throws
    /// `MissingReferenceError` when the part's object has no rigid body and `ArgumentError`
    /// when the part has no blocks.
    void Initialize();
    void Update() override;
    /// One sweep: measures each standing block, one per frame.
    platform::Sequence CheckBlockDestructionCoroutine();
    void OnBlockDestructed(BastionBlock& block);
    void RecalculateHealth();

private:
    platform::Ref<platform::SceneObject> _vulnerablePosition;
    std::vector<platform::Ref<BastionUnitSpawnpoint>> _unitSpawnpoints;
    std::vector<platform::Ref<BastionBlock>> _blocks;
    float _dieThreshold = 0.1f;
    bool _isInitialized = false;
    bool _isCheckCoroutineRunning = false;
    platform::Ref<platform::RigidBody> _partRigidbody;
    float _health = 0.0f;

    /// Subscriptions to the blocks' `Destructed`, by block index (0 once dropped).
    std::vector<platform::SubscriptionToken> _blockSubscriptions;
    /// Blocks whose object went away without counting as destructed; they count as such.
    std::vector<bool> _blockLost;
};

}  // namespace Core::Bastions
