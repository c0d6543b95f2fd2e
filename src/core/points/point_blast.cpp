/*
 * Holds the push and the explosion effect as stateless helpers that work only on what they are
 * passed.
 */
#include "core/points/point_blast.h"

#include "core/ball_system/i_ball.h"
#include "core/fx/fx_player.h"

namespace Core::Points {

void PointBlast::Push(Core::BallSystem::IBall& ball, platform::Vec3 pointPosition, float blowForce) {
    // A ball 2 to the right with force 5 gains 10 along x.
    const platform::Vec3 away = ball.Position() - pointPosition;
    ball.SetVelocity(ball.Velocity() + away * blowForce);
}

void PointBlast::PlayExplosion(const Core::FX::FXPlayer* fxPlayer, platform::Vec3 position) {
    if (fxPlayer == nullptr) return;
    fxPlayer->Create("FireExplosion").AtPosition(position).StopAfter(2.0f).Play();
}

}  // namespace Core::Points
