#pragma once

#include <string>

#include "platform/content/reflection.h"
#include "platform/physics/collider.h"
#include "platform/scene/component.h"

namespace Core::BallSystem {
class IBall;
}

namespace Core::LevelEnviroment::BallZones {

/// A trigger volume of the level that reacts to balls passing through it. Bodies that are
/// not balls are ignored.
class BallZone : public platform::Component {
public:
    static void Reflect(platform::TypeBuilder<BallZone>& type);

    /// A ball started overlapping the zone. Nothing by default.
    virtual void OnBallEntered(Core::BallSystem::IBall& ball);
    /// A ball stopped overlapping the zone. Nothing by default.
    virtual void OnBallExit(Core::BallSystem::IBall& ball);

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    /// The ball a collider belongs to (on the collider's object, or on its body's); nullptr
    /// for anything else.
    static Core::BallSystem::IBall* FindBall(const platform::Collider& collider);
};

}  // namespace Core::LevelEnviroment::BallZones
