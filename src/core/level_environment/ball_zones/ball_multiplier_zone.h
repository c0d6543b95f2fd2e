#pragma once

#include <string>
#include <vector>

#include "core/level_environment/ball_zones/ball_zone.h"
#include "platform/base/ref.h"

namespace Core::LevelEnviroment::BallZones {

/// A gate inside the field: every ball that passes through it and leaves it is duplicated,
/// and the copy flies on from the same place with the same velocity, collecting into the
/// same record.
///
/// A copy does not count as inside the gate that made it: if it overlaps the gate where it
/// was made, that overlap is ignored, so one exit yields exactly one copy and no chain grows
/// from a single pass. Past `_maxBallsInFlight` balls in play the gate makes no copy and
/// warns once per throw.
class BallMultiplierZone : public BallZone {
public:
    static constexpr int kDefaultMaxBallsInFlight = 32;

    static void Reflect(platform::TypeBuilder<BallMultiplierZone>& type);
    std::string TypeName() const override { return "BallMultiplierZone"; }

    void OnBallEntered(Core::BallSystem::IBall& ball) override;
    void OnBallExit(Core::BallSystem::IBall& ball) override;

    int MaxBallsInFlight() const { return _maxBallsInFlight; }
    void SetMaxBallsInFlight(int max) { _maxBallsInFlight = max; }

    void FixedUpdate() override;

private:
    struct MadeCopy {
        platform::Ref<platform::Object> ball;
        /// Physics steps this gate has seen since it made the copy.
        int steps = 0;
        /// The copy overlapped the gate where it was made; that overlap does not count.
        bool overlapsHere = false;
    };

    MadeCopy* FindMadeCopy(const Core::BallSystem::IBall& ball);
    void ForgetMadeCopy(const Core::BallSystem::IBall& ball);

    int _maxBallsInFlight = kDefaultMaxBallsInFlight;
    std::vector<MadeCopy> _madeCopies;
};

}  // namespace Core::LevelEnviroment::BallZones
