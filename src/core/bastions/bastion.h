#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/bastions/i_bastion.h"
#include "core/fx/ifx_user.h"
#include "platform/base/event.h"
#include "platform/base/ref.h"
#include "platform/content/reflection.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"

namespace platform {
class SceneObject;
}

namespace Core::CameraSystem::Utils {
class CameraAverageTarget;
}

namespace Core::FX {
class FXPlayer;
}

namespace Core::Bastions {

class BastionHealthStopChangeDetector;
class BastionPart;

namespace Warriors {
class IWarriorProjectile;
}

/// A team's fortress in the level scene: its parts, the garrison in their slots, its health
/// (the mean of its parts') and the attack it leads.
class Bastion : public platform::Component, public IBastion, public FX::IFXUser {
public:
    static void Reflect(platform::TypeBuilder<Bastion>& type);
    std::string TypeName() const override { return "Bastion"; }

    Bastion();
    ~Bastion() override;

    platform::Event<IBastion&, float>& HealthChanged() override { return _healthChanged; }
    platform::Event<IBastion&>& WarriorsCountChanged() override { return _warriorsCountChanged; }

    std::vector<Warriors::IWarrior*> Warriors() const override;
    platform::Vec3 Position() const override { return _position; }
    platform::Vec3 WarriorsDefaultRotation() const override { return _warriorsDefaultRotation; }
    float Health() const override { return _health; }
    int InitialWarriorsCount() const override { return _initialWarriorsCount; }
    bool IsAlive() const override { return _isAlive; }
    CameraSystem::CameraAnchor* CameraAnchor() const override;

    void Initialize() override;
    void AddWarrior(Warriors::IWarrior& warrior) override;
    bool HasFreeSpawnpoints(WarriorType type) const override;
    BastionUnitSpawnpoint& GetFreeSpawnpoint(WarriorType type) const override;
    platform::Vec3 GetBastionAttackPoint() const override;
    platform::Bounds BuiltBounds() const override { return _builtBounds; }
    std::vector<BastionUnitSpawnpoint*> GetFreeSpawnpoints(WarriorType type) const override;
    /// Height above the top block kept for the warriors standing on it (a big archer's).
    static constexpr float kWarriorHeadroom = 3.0f;
    void Attack(IBastion& bastion, const AttackTerms& attackTerms, AttackCallback attackStarted,
                AttackCallback attackDone) override;
    void DestroySelf() override;

    void InitializeFXUser(const FX::FXPlayer& fxPlayer);

    /// The parts, in authored order.
    const std::vector<platform::Ref<BastionPart>>& Parts() const { return _parts; }
    float DieThreshold() const { return _dieThreshold; }
    /// Warriors whose share of the current attack is under way.
    std::size_t AttackingWarriorsCount() const { return _attackingWarriors.size(); }
    /// Whether the attacked bastion's health is being watched for the end of an attack.
    bool IsWaitingForAttackEnd() const { return _healthStopChangeDetector != nullptr; }
    /// The type name of each attacking warrior followed by a line break.
    std::string GetAllAttackingWarriorsDebug() const;
    /// Every slot: the parts in order, each part's slots in authored order.
    std::vector<BastionUnitSpawnpoint*> GetAllSpawnpoints() const;

    void Update() override;
    void OnDestroy() override;

private:
    void OnAttackStart(Warriors::IWarrior& warrior, Warriors::IWarriorProjectile* projectile);
    void OnAttackDone(Warriors::IWarrior& warrior, Warriors::IWarriorProjectile* projectile);
    void RequestHealthStopDetection();
    void OnPartHealthChanged(BastionPart& part);
    void OnEnemyBastionHealthStopped();
    void OnWarriorDied(Warriors::IWarrior& warrior);
    BastionUnitSpawnpoint* FindFreeSpawnpoint(WarriorType type) const;
    [[noreturn]] void ThrowNoFreeSpawnpoints() const;
    static platform::Vec3 GetAverageVector(const std::vector<platform::Vec3>& vectors);
    void MeasureBuiltBounds();
    void WatchAttackedBastion(CameraSystem::Utils::CameraAverageTarget& anchor, IBastion& attacked) const;
    static void RemoveTarget(CameraSystem::Utils::CameraAverageTarget& anchor, platform::SceneObject& target);
    void DropPartSubscriptions();

    platform::Event<IBastion&, float> _healthChanged;
    platform::Event<IBastion&> _warriorsCountChanged;
    bool _isAlive = false;
    std::vector<platform::Ref<BastionPart>> _parts;
    platform::Ref<CameraSystem::Utils::CameraAverageTarget> _cameraAverageTarget;
    platform::Vec3 _warriorsDefaultRotation;
    float _dieThreshold = 0.2f;
    int _initialWarriorsCount = 6;
    std::vector<platform::Ref<Warriors::IWarrior>> _attackingWarriors;
    platform::Vec3 _position;
    platform::Bounds _builtBounds;
    /// Where the camera anchor stands between attacks (its place at set-up).
    platform::Vec3 _cameraAnchorHome;
    const FX::FXPlayer* _fxPlayer = nullptr;
    std::shared_ptr<BastionHealthStopChangeDetector> _healthStopChangeDetector;
    bool _isFirstAttack = false;
    AttackCallback _onAttackDone;
    float _health = 1.0f;

    /// Subscriptions to the parts' health, one per part in `_parts` order.
    std::vector<platform::SubscriptionToken> _partSubscriptions;
    /// Subscriptions to the garrison's `Died`, dropped when the bastion goes first.
    std::vector<std::pair<platform::Ref<Warriors::IWarrior>, platform::SubscriptionToken>> _diedSubscriptions;
};

}  // namespace Core::Bastions
