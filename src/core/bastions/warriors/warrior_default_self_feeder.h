#pragma once

#include <string>
#include <vector>

#include "core/bastions/warriors/i_warrior_self_feeder.h"
#include "core/fx/ifx_user.h"
#include "platform/base/ref.h"
#include "platform/content/reflection.h"
#include "platform/scene/component.h"

namespace platform {
class Collider;
class RigidBody;
}  // namespace platform

namespace Core::FX {
class FXPlayer;
}

namespace Core::Bastions::Warriors {

/// Walks a newly made warrior in a straight line from where it appears to its slot, with its
/// body kinematic and its colliders off, and plays the spawn effect when it arrives. With a
/// walk time the walk takes that long whatever the way (at `_speed` otherwise); a delay keeps
/// the warrior standing where it appeared until it sets off.
class WarriorDefaultSelfFeeder : public platform::Component, public IWarriorSelfFeeder, public FX::IFXUser {
public:
    static void Reflect(platform::TypeBuilder<WarriorDefaultSelfFeeder>& type);
    std::string TypeName() const override { return "WarriorDefaultSelfFeeder"; }

    /// Seconds the arrival effect is shown.
    static constexpr float kSpawnFXTime = 2.0f;

    void Initialize(IWarrior& warrior);
    void InitializeFXUser(const FX::FXPlayer& fxPlayer);

    void Feed(platform::Vec3 startPosition, platform::Vec3 endPosition, float delay, FeedDone done) override;
    void ForceFeed(platform::Vec3 endPosiotion) override;
    /// Sets the enabled flag of every collider of the warrior.
    void ToggleCollision(bool enabled);

    bool IsPlaying() const { return _isPlaying; }
    bool IsInitialized() const { return _isInitialized; }

    void Update() override;

private:
    void MoveToEndPosition();
    void OnMovementDone();
    platform::RigidBody& Body() const;

    float _speed = 10.0f;
    /// Seconds a walk takes; 0: it goes at `_speed`.
    float _walkSeconds = 0.0f;
    float _waitLeft = 0.0f;
    float _walkSpeed = 0.0f;
    float _distanceToReachDestination = 0.5f;
    platform::Ref<platform::RigidBody> _rigidbody;
    std::vector<platform::Ref<platform::Collider>> _warriorColliders;
    std::string _spawnFXName = "WarriorSpawn/Player";
    bool _isInitialized = false;
    bool _isPlaying = false;
    platform::Vec3 _endPosition;
    FeedDone _onDone;
    platform::Ref<IWarrior> _selfWarrior;
    const FX::FXPlayer* _fxPlayer = nullptr;
};

}  // namespace Core::Bastions::Warriors
