#pragma once

#include "platform/math/vec3.h"

namespace Core::Bastions::Warriors {

/// Told by an exploding projectile that a blast of this force and radius went off here.
class IProjectileExplosionHandler {
public:
    virtual ~IProjectileExplosionHandler() = default;
    virtual void OnExplosion(platform::Vec3 position, float force, float radius) = 0;
};

}  // namespace Core::Bastions::Warriors
