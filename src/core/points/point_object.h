#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/ref.h"
#include "platform/content/reflection.h"
#include "platform/math/vec3.h"
#include "platform/physics/collider.h"
#include "platform/scene/component.h"

namespace platform {
struct Contact;
}

namespace Core::BallSystem {
class IBall;
}

namespace Core::Bastions {
enum class WarriorType : std::int32_t;
}

namespace Core::FX {
class FXPlayer;
}

namespace Core::Points {

class PointsManager;

/// A point on the throw field. It stands for one warrior; a ball that strikes it makes it
/// vanish and records it in the throw's record. Special kinds add their own reaction.
class PointObject : public platform::Component {
public:
    PointObject();
    ~PointObject() override;
    static void Reflect(platform::TypeBuilder<PointObject>& type);
    std::string TypeName() const override { return "PointObject"; }

    /// Whether the point's own scene object is active.
    bool IsActive() const;
    /// Activates or deactivates the point's object and switches every collider with it.
    void SetIsActive(bool active);
    /// Whether a ball can collect it now: its object is active and a collider of it is on (a
    /// refresh point growing back is active but has none on).
    bool IsOnField() const;
    /// Set once the point became a warrior or its throw's record was cleaned.
    bool IsFeeded() const { return _isFeeded; }
    void SetIsFeeded(bool feeded) { _isFeeded = feeded; }
    Core::Bastions::WarriorType WarriorType() const { return _warriorType; }

    /// The level's registry; nullptr before `Initialize` or once the registry is gone.
    Core::Points::PointsManager* PointsManager() const { return _pointsManager; }
    /// The effects registry; nullptr before `Initialize`.
    const Core::FX::FXPlayer* FXPlayer() const { return _fxPlayer; }
    platform::Vec3 InitialPosition() const { return _initialPosition; }
    platform::Vec3 InitialScale() const { return _initialScale; }
    const std::vector<platform::Ref<platform::Collider>>& AllColliders() const { return _allColliders; }

    /// Keeps the level's registry and the effects registry, and records where the point
    /// stands and how big it is now, for `Refresh`.
    void Initialize(Core::Points::PointsManager& pointsManager, const Core::FX::FXPlayer& fxPlayer);
    /// Called by a registry that goes away before its points, so none keeps a dangling pointer.
    void ForgetPointsManager(const Core::Points::PointsManager& pointsManager);

    /// Back on the field as it was installed: active, colliders on, not fed, initial place
    /// and scale.
    virtual void Refresh();
    /// What a ball's hit does: the point vanishes and the ball records it.
    virtual void OnBallCollided(const platform::Contact& contact, Core::BallSystem::IBall& ball);

    /// Records where the point was placed, so that a point refreshed before a level
    /// initialised it goes back there and not to the origin.
    void Awake() override;
    void OnContactStart(const platform::Contact& contact) override;

private:
    bool _isFeeded = false;
    Core::Points::PointsManager* _pointsManager = nullptr;
    const Core::FX::FXPlayer* _fxPlayer = nullptr;
    platform::Vec3 _initialPosition;
    platform::Vec3 _initialScale = platform::Vec3::One();
    Core::Bastions::WarriorType _warriorType{};
    std::vector<platform::Ref<platform::Collider>> _allColliders;
};

}  // namespace Core::Points
