/*
 * Turns the physics trigger callbacks into ball events. OnTriggerEnter and OnTriggerExit ask
 * FindBall whether the collider belongs to a ball and, if so, call the virtual OnBallEntered or
 * OnBallExit, which derived zones override. Reflect adds a content check of the collider these
 * callbacks depend on.
 */
#include "core/level_environment/ball_zones/ball_zone.h"

#include "core/ball_system/i_ball.h"
#include "platform/content/content_check.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"

namespace Core::LevelEnviroment::BallZones {

void BallZone::Reflect(platform::TypeBuilder<BallZone>& type) {
    type.Check([](const BallZone&, const platform::ContentCheck& check) {
        const auto* collider = check.Object().GetComponent<platform::Collider>();
        if (collider == nullptr) {
            check.Fault("", "a ball zone needs a trigger collider on its object");
        } else if (!collider->IsTrigger()) {
            // A solid zone would stop the ball instead of noticing it pass.
            check.Fault("", "a ball zone's collider must be a trigger");
        }
    });
}

void BallZone::OnBallEntered(Core::BallSystem::IBall&) {}

void BallZone::OnBallExit(Core::BallSystem::IBall&) {}

void BallZone::OnTriggerEnter(platform::Collider& other) {
    if (Core::BallSystem::IBall* ball = FindBall(other)) OnBallEntered(*ball);
}

void BallZone::OnTriggerExit(platform::Collider& other) {
    if (Core::BallSystem::IBall* ball = FindBall(other)) OnBallExit(*ball);
}

Core::BallSystem::IBall* BallZone::FindBall(const platform::Collider& collider) {
    // The collider's own object is tried first; the body's object covers a ball whose collider
    // sits on a different object from its rigid body.
    if (auto* ball = collider.GetObject().GetComponent<Core::BallSystem::IBall>()) return ball;
    if (platform::RigidBody* body = collider.AttachedBody()) {
        return body->GetObject().GetComponent<Core::BallSystem::IBall>();
    }
    return nullptr;
}

}  // namespace Core::LevelEnviroment::BallZones
