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
    PointsManager(std::vector<platform::Ref<PointObject>> pointsOnLevels, const Core::FX::FXPlayer& fxPlayer);
    ~PointsManager();
    PointsManager(const PointsManager&) = delete;
    PointsManager& operator=(const PointsManager&) = delete;

    /// Every point refreshes in its own way, in list order.
    void Refresh();

    /// The level's points, in the order they were found.
    const std::vector<platform::Ref<PointObject>>& PointsOnScene() const { return _pointsOnScene; }

private:
    std::vector<platform::Ref<PointObject>> _pointsOnScene;
};

}  // namespace Core::Points
