#include "core/battle_system/warriors_feeder.h"

#include <algorithm>
#include <utility>

#include "core/bastions/bastion_unit_spawnpoint.h"
#include "core/bastions/i_bastion.h"
#include "core/bastions/warriors/i_warrior.h"
#include "core/bastions/warriors/i_warrior_self_feeder.h"
#include "core/bastions/warriors/i_warriors_factory.h"
#include "core/points/point_object.h"
#include "core/teams/i_team.h"
#include "core/teams/team_ball_throw_result.h"

namespace Core::BattleSystem {

WarriorsFeeder::WarriorsFeeder(const FX::FXPlayer& fxPlayer, platform::Vec3 spawnOffset, float interval,
                               float span)
    : _fxPlayer(&fxPlayer), _spawnOffset(spawnOffset), _interval(interval), _span(span) {}

void WarriorsFeeder::DestroySelf() {
    _isDestroyed = true;
    const std::vector<Bastions::Warriors::IWarrior*> walking = Walkers();
    _walkers.clear();
    for (Bastions::Warriors::IWarrior* walker : walking) walker->DestroySelf();
}

std::vector<Bastions::Warriors::IWarrior*> WarriorsFeeder::Walkers() const {
    std::vector<Bastions::Warriors::IWarrior*> walking;
    for (const platform::Ref<Bastions::Warriors::IWarrior>& walker : _walkers) {
        if (Bastions::Warriors::IWarrior* w = walker.Get()) walking.push_back(w);
    }
    return walking;
}

Bastions::Warriors::IWarrior* WarriorsFeeder::Walker() const {
    const std::vector<Bastions::Warriors::IWarrior*> walking = Walkers();
    return walking.empty() ? nullptr : walking.front();
}

float WarriorsFeeder::IntervalFor(int count) const {
    if (count <= 1) return 0.0f;
    return std::min(_interval, _span / static_cast<float>(count - 1));
}

void WarriorsFeeder::Feed(ThrowResult throwResult, FeedDone done) {
    _currentThrowResult = std::move(throwResult);
    _onDone = std::move(done);
    const std::vector<platform::Ref<Points::PointObject>> walkers = PlanWalkers();
    if (walkers.empty()) {
        OnFeedingDone(_currentThrowResult);
        return;
    }
    Teams::ITeam& team = _currentThrowResult->Team.Value();
    const float interval = IntervalFor(static_cast<int>(walkers.size()));
    std::map<Bastions::WarriorType, int> sentOfType;
    _walkers.clear();
    for (std::size_t i = 0; i < walkers.size(); ++i) {
        Points::PointObject& point = walkers[i].Value();
        SendWarrior(team, point, sentOfType[point.WarriorType()]++, interval * static_cast<float>(i));
    }
}

std::vector<platform::Ref<Points::PointObject>> WarriorsFeeder::PlanWalkers() const {
    Bastions::IBastion& bastion = _currentThrowResult->Team.Value().Bastion();
    std::map<Bastions::WarriorType, int> reserved;
    std::vector<platform::Ref<Points::PointObject>> walkers;
    for (const platform::Ref<Points::PointObject>& pointRef : _currentThrowResult->CollectedPoints()) {
        const Points::PointObject* point = pointRef.Get();
        if (point == nullptr || point->IsFeeded()) continue;
        const Bastions::WarriorType type = point->WarriorType();
        const auto free = static_cast<int>(bastion.GetFreeSpawnpoints(type).size());
        if (reserved[type] >= free) continue;  // no slot left for it: passed over, cleaned at the end
        ++reserved[type];
        walkers.push_back(pointRef);
    }
    return walkers;
}

void WarriorsFeeder::SendWarrior(Teams::ITeam& team, Points::PointObject& point, int slotRank, float delay) {
    Bastions::IBastion& bastion = team.Bastion();
    Bastions::Warriors::IWarrior& warrior =
        team.WarriorsFactory().Create(point.WarriorType(), *_fxPlayer, bastion);
    // Bound for the next free slot of its type that no warrior ahead of it is walking to; they
    // arrive in the order they set off, so the bastion seats each in the slot it walked to.
    const std::vector<Bastions::BastionUnitSpawnpoint*> free =
        bastion.GetFreeSpawnpoints(warrior.WarriorType());
    const std::size_t rank = std::min(static_cast<std::size_t>(slotRank), free.size() - 1);
    const platform::Vec3 start = bastion.Position() + _spawnOffset;
    const platform::Ref<Points::PointObject> pointRef(&point);
    _walkers.emplace_back(&warrior);
    warrior.SelfFeeder().Feed(
        start, free[rank]->Position(), delay,
        [this, pointRef, alive = std::weak_ptr<int>(_alive)](Bastions::Warriors::IWarrior& arrived) {
            // The battle that owned this feeder may be gone by now.
            if (alive.expired()) return;
            OnOneWarriorFeedDone(arrived, pointRef);
        });
}

void WarriorsFeeder::OnOneWarriorFeedDone(Bastions::Warriors::IWarrior& warrior,
                                          const platform::Ref<Points::PointObject>& point) {
    // After the battle stopped the bastion is being torn down with its team: nothing joins it.
    if (_isDestroyed) return;
    std::erase_if(_walkers, [&warrior](const platform::Ref<Bastions::Warriors::IWarrior>& w) {
        return w.Get() == &warrior || w.Get() == nullptr;
    });
    Bastions::IBastion& bastion = _currentThrowResult->Team.Value().Bastion();
    TakePoint(point);
    // A slot may have been taken meanwhile (a barrel's blast does not wait): a warrior with no
    // place left is not kept standing outside.
    if (bastion.HasFreeSpawnpoints(warrior.WarriorType())) {
        bastion.AddWarrior(warrior);
    } else {
        warrior.DestroySelf();
    }
    if (_walkers.empty()) OnFeedingDone(_currentThrowResult);
}

void WarriorsFeeder::TakePoint(const platform::Ref<Points::PointObject>& point) {
    Teams::TeamBallThrowResult& result = *_currentThrowResult;
    int index = 0;
    for (const platform::Ref<Points::PointObject>& collected : result.CollectedPoints()) {
        const Points::PointObject* candidate = collected.Get();
        if (candidate == nullptr || candidate->IsFeeded()) continue;
        if (candidate == point.Get()) {
            Points::PointObject* taken = nullptr;
            result.TakePointToFeed(taken, index);
            return;
        }
        ++index;
    }
}

void WarriorsFeeder::OnFeedingDone(const ThrowResult& currentThrowResult) {
    // The caller's continuation may start the next feed, which replaces the current result.
    const ThrowResult result = currentThrowResult;
    if (_onDone) _onDone(result);
    result->Clean();
}

}  // namespace Core::BattleSystem
