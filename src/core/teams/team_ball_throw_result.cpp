/*
 * Collects the points hit during a throw and lets them be fed one at a time. The list itself does
 * not shrink; the fed flag on each point decides what is still available, and the event is raised
 * after the list or the flags have been updated.
 */
#include "core/teams/team_ball_throw_result.h"

#include <string>

#include "core/points/point_object.h"
#include "platform/base/error.h"
#include "platform/base/log.h"

namespace Core::Teams {

void TeamBallThrowResult::AddPoint(Points::PointObject& pointObject) {
    _collectedPoints.emplace_back(&pointObject);
    PointsCollectedUpdated.Raise(*this, CollectedPointsCount());
}

bool TeamBallThrowResult::TakePointToFeed(Points::PointObject*& point, int index) {
    point = nullptr;
    // The unfed view, in list order. A point destroyed meanwhile (its level unloaded) has no
    // warrior to give and is passed over.
    std::vector<Points::PointObject*> unfed;
    for (const platform::Ref<Points::PointObject>& entry : _collectedPoints) {
        Points::PointObject* candidate = entry.Get();
        if (candidate != nullptr && !candidate->IsFeeded()) unfed.push_back(candidate);
    }
    if (unfed.empty()) return false;
    // The index counts unfed entries only: with A fed and B, C unfed, index 1 means C.
    if (index < 0 || index >= static_cast<int>(unfed.size())) {
        throw platform::ArgumentOutOfRangeError("TakePointToFeed: index " + std::to_string(index) +
                                                " outside the " + std::to_string(unfed.size()) +
                                                " points still to feed");
    }
    Points::PointObject* taken = unfed[static_cast<std::size_t>(index)];
    // The flag sits on the point, so a point listed twice leaves the unfed view with both entries.
    taken->SetIsFeeded(true);
    PointsCollectedUpdated.Raise(*this, CollectedPointsCount());
    // Assigned after the event, so listeners run while the caller's pointer is still null.
    point = taken;
    return true;
}

void TeamBallThrowResult::Clean() {
    for (const platform::Ref<Points::PointObject>& entry : _collectedPoints) {
        if (Points::PointObject* point = entry.Get()) point->SetIsFeeded(true);
    }
    platform::Log::Info("Cleaned");
    PointsCollectedUpdated.Raise(*this, CollectedPointsCount());
}

}  // namespace Core::Teams
