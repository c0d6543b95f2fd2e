#pragma once

#include <string>

#include "platform/content/reflection.h"
#include "platform/math/vec2.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"

namespace Core::BallSystem {

class Ball;

/// Makes sure every throw ends. A launched ball that has stopped (moved less than
/// `_restDistance` over `_restSeconds` of game time) or that has left the level's area
/// (`_levelMin`..`_levelMax` in the plane of play) can never reach the respawn zone, and the
/// battle would wait for it for good. The guard ends it as the zone would: the level's
/// respawn zone hears it first, then the ball reports it to its team and goes with its copies.
/// It warns in the log each time, since a field where balls come to rest needs fixing.
class BallThrowGuard : public platform::Component {
public:
    static void Reflect(platform::TypeBuilder<BallThrowGuard>& type);
    std::string TypeName() const override { return "BallThrowGuard"; }

    float RestDistance() const { return _restDistance; }
    float RestSeconds() const { return _restSeconds; }
    platform::Vec2 LevelMin() const { return _levelMin; }
    platform::Vec2 LevelMax() const { return _levelMax; }

    void Update() override;

private:
    bool IsWatching(const Ball& ball) const;
    bool IsInsideLevel(platform::Vec3 position) const;
    /// True once the ball has stayed within `_restDistance` of one spot for `_restSeconds`.
    bool HasRested(platform::Vec3 position, double now);
    void EndThrow(Ball& ball, const std::string& why);

    float _restDistance = 0.25f;
    float _restSeconds = 3.0f;
    platform::Vec2 _levelMin{-40.0f, -60.0f};
    platform::Vec2 _levelMax{45.0f, 30.0f};

    bool _watching = false;
    platform::Vec3 _restSpot;
    double _restSince = 0.0;
};

}  // namespace Core::BallSystem
