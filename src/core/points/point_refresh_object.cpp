/*
 * A collected point refreshes the whole field, then shrinks to nothing and grows back frame by
 * frame. `_isAbleToInteract` splits the two phases: while it is true only a ball's hit does
 * anything, while it is false only `Update` does. It starts false, so a new point becomes hittable
 * through `Update` as well.
 */
#include "core/points/point_refresh_object.h"

#include "core/ball_system/i_ball.h"
#include "core/fx/fx_player.h"
#include "core/points/points_manager.h"
#include "platform/content/field_rules.h"
#include "platform/scene/scene_object.h"
#include "platform/time/game_time.h"

SIEGEBALL_COMPONENT(Core::Points::PointRefreshObject, "PointRefreshObject")

namespace Core::Points {

void PointRefreshObject::Reflect(platform::TypeBuilder<PointRefreshObject>& type) {
    // At no speed the point would never grow back.
    type.Inherit<PointObject>()
        .Field("_resizeSpeed", &PointRefreshObject::_resizeSpeed)
        .Rule(platform::FieldRules::Positive);
}

void PointRefreshObject::Refresh() {}

void PointRefreshObject::OnBallCollided(const platform::Contact& contact, Core::BallSystem::IBall& ball) {
    if (!_isAbleToInteract) return;
    if (Core::Points::PointsManager* manager = PointsManager()) manager->Refresh();
    if (FXPlayer() != nullptr) {
        FXPlayer()->Create("PointsRefresh").AtPosition(GetObject().Position()).StopAfter(3.0f).Play();
    }
    // The base hit switches the colliders off, so the code below it must come after.
    PointObject::OnBallCollided(contact, ball);
    // Visible again from nothing, but without colliders until it has regrown.
    GetObject().SetLocalScale(platform::Vec3::Zero());
    // Activates the object alone; `SetIsActive(true)` would switch the colliders on too, and balls
    // could hit the point while it grows.
    GetObject().SetActive(true);
    _isAbleToInteract = false;
}

void PointRefreshObject::OnFullyScaled() {
    // Calls the base version by name, because this class's own `Refresh` does nothing.
    PointObject::Refresh();
    _isAbleToInteract = true;
}

void PointRefreshObject::Update() {
    if (_isAbleToInteract) return;
    const platform::Vec3 scale = GetObject().LocalScale();
    const platform::Vec3 target = InitialScale();
    // Within 0.1 of the target the growth counts as done, and the base refresh sets the exact
    // scale.
    if (platform::Vec3::Distance(scale, target) <= 0.1f) {
        OnFullyScaled();
        return;
    }
    // Speed is distance in scale space per second: from zero to (1, 1, 1) is about 1.73, so at 0.1
    // it takes roughly 16 seconds to come within 0.1.
    GetObject().SetLocalScale(platform::Vec3::MoveTowards(scale, target, _resizeSpeed * Time().deltaTime));
}

}  // namespace Core::Points
