/*
 * Makes one touch enough to set the point off: the collision handler goes straight to Explode,
 * which pushes the ball, plays the effect and then runs the common collection of PointObject.
 */
#include "core/points/explosive_barrel_point_object.h"

#include "core/ball_system/i_ball.h"
#include "core/fx/fx_player.h"
#include "core/points/point_blast.h"
#include "platform/content/field_rules.h"

SIEGEBALL_COMPONENT(Core::Points::ExplosiveBarrelPointObject, "ExplosiveBarrelPointObject")

namespace Core::Points {

void ExplosiveBarrelPointObject::Reflect(platform::TypeBuilder<ExplosiveBarrelPointObject>& type) {
    type.Inherit<PointObject>()
        .Field("_effectSpawnPosition", &ExplosiveBarrelPointObject::_effectSpawnPosition)
        .Field("_blowForce", &ExplosiveBarrelPointObject::_blowForce)
        .Rule(platform::FieldRules::NotNegative);
}

void ExplosiveBarrelPointObject::OnBallCollided(const platform::Contact& contact,
                                                Core::BallSystem::IBall& ball) {
    Explode(contact, ball);
}

void ExplosiveBarrelPointObject::Explode(const platform::Contact& contact, Core::BallSystem::IBall& ball) {
    PointBlast::Push(ball, GetObject().Position(), _blowForce);
    PointBlast::PlayExplosion(FXPlayer(), GetObject().Position());
    // Named with its class on purpose: a plain call would reach the override above, which calls
    // Explode again without end. It comes last because it deactivates this object.
    PointObject::OnBallCollided(contact, ball);
}

}  // namespace Core::Points
