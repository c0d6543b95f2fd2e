#pragma once

#include <utility>
#include <vector>

#include "platform/base/event.h"
#include "platform/base/ref.h"

namespace Core::Points {
class PointObject;
}

namespace Core::Teams {

class ITeam;

/// The record of one throw: the points the thrown ball and its copies hit, in the order they
/// were hit, and the team that threw. Entries are only ever appended; whether a point has been
/// turned into a warrior is kept on the point (`PointObject::IsFeeded`).
class TeamBallThrowResult {
public:
    explicit TeamBallThrowResult(platform::Ref<ITeam> team) : Team(std::move(team)) {}

    /// Raised after every change, with the record and `CollectedPointsCount()`.
    platform::Event<TeamBallThrowResult&, int> PointsCollectedUpdated;
    /// The team that throws.
    platform::Ref<ITeam> Team;

    /// Every entry, fed or not.
    int CollectedPointsCount() const { return static_cast<int>(_collectedPoints.size()); }
    /// The entries in order of collection (a point reset by a refresh point may stand twice).
    const std::vector<platform::Ref<Points::PointObject>>& CollectedPoints() const {
        return _collectedPoints;
    }

    /// Appends the point and raises the event.
    void AddPoint(Points::PointObject& pointObject);
    /// Hands out the entry at `index` of the unfed entries and marks its point fed; false (and
    /// `point` none) when nothing is left to feed. An index past the unfed entries raises
    /// `ArgumentOutOfRangeError` and marks nothing.
    bool TakePointToFeed(Points::PointObject*& point, int index);
    /// Marks every collected point fed, logs "Cleaned" and raises the event.
    void Clean();

private:
    std::vector<platform::Ref<Points::PointObject>> _collectedPoints;
};

}  // namespace Core::Teams
