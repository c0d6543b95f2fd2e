/*
 * Counts touches to decide between lighting a fire and exploding. The first touch starts the fire
 * and keeps a reference to it, the second pushes the ball and passes the contact on to
 * PointObject, which collects the point. OnDisable clears the count and the fire, so a point shown
 * again starts over.
 */
#include "core/points/point_bomb_object.h"

#include "core/ball_system/i_ball.h"
#include "core/fx/fx_player.h"
#include "core/points/point_blast.h"
#include "platform/content/field_rules.h"
#include "platform/scene/world.h"

SIEGEBALL_COMPONENT(Core::Points::PointBombObject, "PointBombObject")

namespace Core::Points {

void PointBombObject::Reflect(platform::TypeBuilder<PointBombObject>& type) {
    type.Inherit<PointObject>()
        .Field("_effectSpawnPosition", &PointBombObject::_effectSpawnPosition)
        .Required()
        .Field("_blowForce", &PointBombObject::_blowForce)
        .Rule(platform::FieldRules::NotNegative);
}

void PointBombObject::OnBallCollided(const platform::Contact& contact, Core::BallSystem::IBall& ball) {
    // The first touch sees 0 and lights the fire; the second raises the count to 2 and explodes. A
    // third before a reset would do neither.
    const int before = _currentTouchesCount++;
    if (before == 0) FireUp();
    if (_currentTouchesCount == 2) Explode(contact, ball);
}

void PointBombObject::FireUp() {
    // Without an effects player only the fire is left out; the touch has been counted, so the
    // second one still explodes.
    if (FXPlayer() == nullptr) return;
    const platform::SceneObject* spawn = _effectSpawnPosition.Get();
    const platform::Vec3 at = spawn != nullptr ? spawn->Position() : GetObject().Position();
    Core::FX::FXEffect& fire = FXPlayer()->Create("PointBombFireUp");
    fire.AtPosition(at).Play();
    // Kept so that OnDisable can remove the fire.
    _currentFXEffect.Reset(&fire);
}

void PointBombObject::Explode(const platform::Contact& contact, Core::BallSystem::IBall& ball) {
    PointBlast::Push(ball, GetObject().Position(), _blowForce);
    PointBlast::PlayExplosion(FXPlayer(), GetObject().Position());
    // The qualified call skips this class's override, which would count the same contact as
    // another touch.
    PointObject::OnBallCollided(contact, ball);
}

Core::FX::FXEffect* PointBombObject::CurrentFXEffect() const {
    return _currentFXEffect.Get();
}

void PointBombObject::OnDisable() {
    _currentTouchesCount = 0;
    if (Core::FX::FXEffect* fire = _currentFXEffect.Get()) {
        // The fire may be on its way out already; destroying it twice is harmless.
        GetWorld().Destroy(fire->GetObject());
    }
    _currentFXEffect.Reset();
}

}  // namespace Core::Points
