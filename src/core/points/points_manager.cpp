#include "core/points/points_manager.h"

namespace Core::Points {

PointsManager::PointsManager(std::vector<platform::Ref<PointObject>> pointsOnLevels,
                             const Core::FX::FXPlayer& fxPlayer)
    : _pointsOnScene(std::move(pointsOnLevels)) {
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

}  // namespace Core::Points
