/*
 * Checks its ball on each Update and ends the throw when the ball leaves the level's rectangle or
 * stays near one spot for too long. An Update in which the ball is not launched, is frozen or is
 * being destroyed resets the watch, so time in the slingshot never counts as rest. Both endings go
 * through EndThrow, which prefers the level's respawn zone and otherwise ends the ball directly.
 */
#include "core/ball_system/ball_throw_guard.h"

#include <cstdio>

#include "core/ball_system/ball.h"
#include "core/level_environment/ball_zones/ball_respawn_zone.h"
#include "platform/base/log.h"
#include "platform/content/content_check.h"
#include "platform/content/field_rules.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

SIEGEBALL_COMPONENT(Core::BallSystem::BallThrowGuard, "BallThrowGuard")

namespace Core::BallSystem {

void BallThrowGuard::Reflect(platform::TypeBuilder<BallThrowGuard>& type) {
    type.Field("_restDistance", &BallThrowGuard::_restDistance)
        .Rule(platform::FieldRules::Positive)
        .Field("_restSeconds", &BallThrowGuard::_restSeconds)
        .Rule(platform::FieldRules::Positive)
        .Field("_levelMin", &BallThrowGuard::_levelMin)
        .Field("_levelMax", &BallThrowGuard::_levelMax);
    type.Check([](const BallThrowGuard& guard, const platform::ContentCheck& check) {
        if (guard._levelMin.x >= guard._levelMax.x || guard._levelMin.y >= guard._levelMax.y)
            check.Fault("_levelMax", "the level's area must lie above and right of _levelMin");
        if (check.Object().GetComponent<Ball>() == nullptr)
            check.Fault("", "a throw guard belongs on a ball");
    });
}

void BallThrowGuard::Update() {
    Ball* ball = GetComponent<Ball>();
    if (ball == nullptr || !IsWatching(*ball)) {
        _watching = false;
        return;
    }
    const platform::Vec3 position = ball->Position();
    const double now = GetWorld().Time().time;
    // Tested before rest, with a return, so a ball that lies still outside the level is ended
    // once, not twice in one Update.
    if (!IsInsideLevel(position)) {
        EndThrow(*ball, "left the level");
        return;
    }
    if (HasRested(position, now)) EndThrow(*ball, "came to rest");
}

bool BallThrowGuard::IsWatching(const Ball& ball) const {
    // Held in the slingshot the ball is meant to stand still; a ball on its way out is done.
    return ball.IsLaunched() && !ball.IsFrozen() && !GetObject().IsDestroyPending();
}

bool BallThrowGuard::IsInsideLevel(platform::Vec3 position) const {
    return position.x >= _levelMin.x && position.x <= _levelMax.x && position.y >= _levelMin.y &&
           position.y <= _levelMax.y;
}

bool BallThrowGuard::HasRested(platform::Vec3 position, double now) {
    // The clock restarts only when the ball gets farther than the rest distance from the stored
    // spot, so slow jitter still counts as rest. With the defaults 0.25 and 3, a ball that settles
    // at time 10 and drifts 0.2 has rested at 13; a move of 0.3 at time 12 puts that off to 15.
    if (!_watching || (position - _restSpot).Magnitude() > _restDistance) {
        _watching = true;
        _restSpot = position;
        _restSince = now;
        return false;
    }
    return now - _restSince >= _restSeconds;
}

void BallThrowGuard::EndThrow(Ball& ball, const std::string& why) {
    const platform::Vec3 at = ball.Position();
    char where[64];
    // Very large coordinates are cut to fit the buffer, not written past its end.
    std::snprintf(where, sizeof where, "(%.2f, %.2f)", at.x, at.y);
    platform::Log::Warning("Ball " + why + " at " + where +
                           " and can no longer reach the respawn zone; its throw ends here");
    _watching = false;
    // Through the level's own zone when there is one, so the level handles it as any other end.
    if (auto* zone = GetWorld().FindObjectOfType<LevelEnviroment::BallZones::BallRespawnZone>()) {
        zone->OnBallEntered(ball);
        return;
    }
    ball.EndInRespawn();
}

}  // namespace Core::BallSystem
