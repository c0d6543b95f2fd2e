#pragma once

#include <vector>

#include "core/points/point_object.h"
#include "platform/base/ref.h"

namespace Core::FX {
class FXPlayer;
}

namespace Core::Points {

/// The registry of every point of a level. It does not own the points (they belong to the
/// level scene); it initialises them and brings them all back on a refresh.
class PointsManager {
public:
    /// Keeps the list, then initialises every point in list order and makes it active.
    /// `refreshAtShare`: see `RefreshIfDepleted`.
    PointsManager(std::vector<platform::Ref<PointObject>> pointsOnLevels, const Core::FX::FXPlayer& fxPlayer,
                  float refreshAtShare = 0.0f);
    ~PointsManager();
    PointsManager(const PointsManager&) = delete;
    PointsManager& operator=(const PointsManager&) = delete;

    /// Every point refreshes in its own way, in list order.
    void Refresh();
    /// Refreshes the field when the share of its points still on it (`PointObject::IsOnField`)
    /// is at or below `RefreshAtShare`, so that a field the throws have emptied comes back
    /// (with the default 0: only when no point is left). Returns whether it refreshed. A
    /// manager without points never refreshes.
    bool RefreshIfDepleted();
    /// How many of the level's points a ball can collect now.
    int PointsOnField() const;
    float RefreshAtShare() const { return _refreshAtShare; }

    /// The level's points, in the order they were found.
    const std::vector<platform::Ref<PointObject>>& PointsOnScene() const { return _pointsOnScene; }

private:
    std::vector<platform::Ref<PointObject>> _pointsOnScene;
    float _refreshAtShare = 0.0f;
};

}  // namespace Core::Points
