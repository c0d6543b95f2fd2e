#pragma once

namespace Core::Points {
class PointObject;
}

namespace Core::Teams {
class ITeam;
}

namespace Core::BattleSystem {

/// Shows that a team collected a point: an icon flies from the point to the score.
class IPointCollectingEffect {
public:
    virtual ~IPointCollectingEffect() = default;
    virtual void PlayCollecting(Core::Points::PointObject& pointObject, Core::Teams::ITeam& team) = 0;
};

}  // namespace Core::BattleSystem
