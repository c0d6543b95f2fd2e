#include "core/battle_system/warriors_feeder.h"

#include <utility>
#include <vector>

#include "core/bastions/bastion_unit_spawnpoint.h"
#include "core/bastions/i_bastion.h"
#include "core/bastions/warriors/i_warrior.h"
#include "core/bastions/warriors/i_warrior_self_feeder.h"
#include "core/bastions/warriors/i_warriors_factory.h"
#include "core/points/point_object.h"
#include "core/teams/i_team.h"
#include "core/teams/team_ball_throw_result.h"

namespace Core::BattleSystem {

WarriorsFeeder::WarriorsFeeder(const FX::FXPlayer& fxPlayer, platform::Vec3 spawnOffset)
    : _fxPlayer(&fxPlayer), _spawnOffset(spawnOffset) {}

void WarriorsFeeder::DestroySelf() {
    _isDestroyed = true;
    Bastions::Warriors::IWarrior* walker = _walker.Get();
    _walker.Reset();
    if (walker != nullptr) walker->DestroySelf();
}

void WarriorsFeeder::Feed(ThrowResult throwResult, FeedDone done) {
    _currentThrowResult = std::move(throwResult);
    _onDone = std::move(done);
    AddFirstFromResult();
}

void WarriorsFeeder::AddFirstFromResult() {
    Teams::TeamBallThrowResult& result = *_currentThrowResult;
    std::vector<Bastions::WarriorType> candidates;
    for (const platform::Ref<Points::PointObject>& pointRef : result.CollectedPoints()) {
        const Points::PointObject* point = pointRef.Get();
        if (point != nullptr && !point->IsFeeded()) candidates.push_back(point->WarriorType());
    }
    Teams::ITeam& team = result.Team.Value();
    Bastions::IBastion& bastion = team.Bastion();
    for (std::size_t index = 0; index < candidates.size(); ++index) {
        if (!bastion.HasFreeSpawnpoints(candidates[index])) continue;
        Points::PointObject* point = nullptr;
        if (!result.TakePointToFeed(point, static_cast<int>(index)) || point == nullptr) continue;
        AddWarriorToTeam(team, *point);
        return;
    }
    OnFeedingDone(_currentThrowResult);
}

void WarriorsFeeder::AddWarriorToTeam(Teams::ITeam& team, Points::PointObject& point) {
    Bastions::IBastion& bastion = team.Bastion();
    Bastions::Warriors::IWarrior& warrior =
        team.WarriorsFactory().Create(point.WarriorType(), *_fxPlayer, bastion);
    const Bastions::BastionUnitSpawnpoint& spawnpoint = bastion.GetFreeSpawnpoint(warrior.WarriorType());
    const platform::Vec3 start = bastion.Position() + _spawnOffset;
    _walker.Reset(&warrior);
    warrior.SelfFeeder().Feed(
        start, spawnpoint.Position(),
        [this, alive = std::weak_ptr<int>(_alive)](Bastions::Warriors::IWarrior& arrived) {
            // The battle that owned this feeder may be gone by now.
            if (alive.expired()) return;
            OnOneWarriorFeedDone(arrived);
        });
}

void WarriorsFeeder::OnOneWarriorFeedDone(Bastions::Warriors::IWarrior& warrior) {
    // After the battle stopped the bastion is being torn down with its team: nothing joins it.
    if (_isDestroyed) return;
    _walker.Reset();
    _currentThrowResult->Team.Value().Bastion().AddWarrior(warrior);
    AddFirstFromResult();
}

void WarriorsFeeder::OnFeedingDone(const ThrowResult& currentThrowResult) {
    // The caller's continuation may start the next feed, which replaces the current result.
    const ThrowResult result = currentThrowResult;
    if (_onDone) _onDone(result);
    result->Clean();
}

}  // namespace Core::BattleSystem
