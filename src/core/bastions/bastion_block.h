#pragma once

#include <string>

#include "platform/base/event.h"
#include "platform/content/reflection.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"

namespace Core::Bastions {

/// One block of a bastion part. It measures how far it has been pushed from where it stood at
/// set-up: far enough and it counts as destructed, very far and it is taken out of the scene.
///
/// A block that the fracture kit has shattered counts as destructed at once, wherever its
/// pieces lie (its object follows the centre of its pieces), and as destroyed once its last
/// piece is gone.
class BastionBlock : public platform::Component {
public:
    static void Reflect(platform::TypeBuilder<BastionBlock>& type);
    std::string TypeName() const override { return "BastionBlock"; }

    /// Raised once, when the block first counts as destructed.
    platform::Event<BastionBlock&> Destructed;

    bool IsDestructed() const { return _isDestructed; }
    bool IsDestroyed() const { return _isDestroyed; }
    platform::Vec3 InitialPosition() const { return _initialPosition; }
    /// The displacement found by the last check.
    float DistanceToInitialPosition() const { return _distanceToInitialPosition; }

    /// Takes the block's current world position as where it stands.
    void Initialize();
    /// Measures the displacement and moves the block on to destructed and destroyed.
    void UpdateForDestruct();

private:
    /// The displacement to judge by: the measured one, raised for a shattered block.
    float JudgedDistance(float measured) const;

    float _isDistructedDistance = 1.0f;
    float _destroyDistance = 15.0f;
    platform::Vec3 _initialPosition;
    float _distanceToInitialPosition = 0.0f;
    bool _isDestructed = false;
    /// Its breaking has been heard (it sounds once).
    bool _breakHeard = false;
    bool _isDestroyed = false;
};

}  // namespace Core::Bastions
