#pragma once

namespace platform {
class SceneObject;
}

namespace Core::Bastions::Warriors {

/// Something a warrior fires (an arrow).
class IWarriorProjectile {
public:
    virtual ~IWarriorProjectile() = default;
    /// Only a projectile that answers true kills warriors or sets off barrels.
    virtual bool IsAllowedToDamage() const = 0;
    /// The projectile's object in the scene; the attacking bastion's camera anchor follows it.
    virtual platform::SceneObject& Transform() const = 0;
};

}  // namespace Core::Bastions::Warriors
