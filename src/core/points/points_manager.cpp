/*
 * Holds one fixed list of points, hands each its own address and the effects registry, and later
 * refreshes them together or counts those still collectable. The points keep that address, so the
 * destructor takes it back from those still alive. References that have gone null stay in the list
 * and are skipped.
 */
#include "core/points/points_manager.h"

#include <string>

#include "platform/base/log.h"

namespace Core::Points {

PointsManager::PointsManager(std::vector<platform::Ref<PointObject>> pointsOnLevels,
                             const Core::FX::FXPlayer& fxPlayer, float refreshAtShare)
    : _pointsOnScene(std::move(pointsOnLevels)), _refreshAtShare(refreshAtShare) {
    for (const auto& ref : _pointsOnScene) {
        PointObject* point = ref.Get();
        if (point == nullptr) continue;
        point->Initialize(*this, fxPlayer);
        point->SetIsActive(true);
    }
}

PointsManager::~PointsManager() {
    for (const auto& ref : _pointsOnScene) {
        if (PointObject* point = ref.Get()) point->ForgetPointsManager(*this);
    }
}

void PointsManager::Refresh() {
    // Copied first: a point's refresh must not see the list change under it.
    const std::vector<platform::Ref<PointObject>> points = _pointsOnScene;
    for (const auto& ref : points) {
        if (PointObject* point = ref.Get()) point->Refresh();
    }
}

int PointsManager::PointsOnField() const {
    int count = 0;
    for (const auto& ref : _pointsOnScene) {
        if (const PointObject* point = ref.Get(); point != nullptr && point->IsOnField()) ++count;
    }
    return count;
}

bool PointsManager::RefreshIfDepleted() {
    if (_pointsOnScene.empty()) return false;
    // Counted afresh at each call; a refresh point still growing back has no collider on and so
    // counts as gone.
    const int left = PointsOnField();
    // Null references count here but never in `left`, so destroyed points bring the refresh
    // nearer.
    const int all = static_cast<int>(_pointsOnScene.size());
    // With a share of 0.25 and 8 points the limit is 2: 3 left returns false, 2 left refreshes.
    if (static_cast<float>(left) > _refreshAtShare * static_cast<float>(all)) return false;
    platform::Log::Info("Field refreshed: " + std::to_string(left) + " of " + std::to_string(all) +
                        " points were left");
    Refresh();
    return true;
}

}  // namespace Core::Points
