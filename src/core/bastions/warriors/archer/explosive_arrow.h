#pragma once

#include <string>
#include <vector>

#include "core/bastions/warriors/archer/arrow.h"
#include "platform/base/ref.h"

namespace platform {
class IHapticsPlayer;
}

namespace Core::Bastions::Warriors {
class BastionExploder;
class IProjectileExplosionHandler;
}  // namespace Core::Bastions::Warriors

namespace Core::Bastions::Warriors::Archer {

/// An arrow that blows up where it strikes: every archer and barrel inside its blast volume
/// (the trigger sphere on its object) is told of the explosion, then the fracture kit is shot
/// at the nearest bastion block around it.
class ExplosiveArrow : public Arrow {
public:
    static void Reflect(platform::TypeBuilder<ExplosiveArrow>& type);
    std::string TypeName() const override { return "ExplosiveArrow"; }

    static constexpr float kFireFXTime = 2.0f;

    void Initialize(const FX::FXPlayer& fxPlayer) override;
    /// The handlers told of the blast, in the order they entered; one per entering collider.
    std::size_t AffectedHandlersCount() const { return _affectedHandlers.size(); }
    float ExplosionForce() const { return _explosionForce; }
    float ExplosionRadius() const { return _explosionRadius; }
    /// Where the hit's short vibration plays; none by default.
    void SetHapticsPlayer(platform::IHapticsPlayer* hapticsPlayer) { _hapticsPlayer = hapticsPlayer; }

    void Explode();

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

protected:
    void OnArrowCollision(const platform::Contact& collision) override;

private:
    float _explosionForce = 5.0f;
    float _explosionRadius = 5.0f;
    platform::Ref<BastionExploder> _exploder;
    /// Kept by object, so that a handler gone from the scene is skipped.
    std::vector<platform::Ref<IProjectileExplosionHandler>> _affectedHandlers;
    platform::IHapticsPlayer* _hapticsPlayer = nullptr;
};

}  // namespace Core::Bastions::Warriors::Archer
