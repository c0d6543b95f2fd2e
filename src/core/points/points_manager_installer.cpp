/*
 * Turns an authored share and the points found in the world into a ready points manager.
 */
#include "core/points/points_manager_installer.h"

#include "platform/content/field_rules.h"
#include "platform/scene/world.h"

SIEGEBALL_RECORD(Core::Points::PointsManagerInstaller, "PointsManagerInstaller")

namespace Core::Points {

void PointsManagerInstaller::Reflect(platform::TypeBuilder<PointsManagerInstaller>& type) {
    type.Field("_refreshAtShare", &PointsManagerInstaller::_refreshAtShare)
        .Rule(platform::FieldRules::Fraction);
}

std::shared_ptr<PointsManager> PointsManagerInstaller::Create(platform::World& world,
                                                              const Core::FX::FXPlayer& fxPlayer) const {
    std::vector<platform::Ref<PointObject>> points;
    // The list is taken once, so a point that appears later is not in the manager. The order found
    // here is also the order of initialising and refreshing.
    for (PointObject* point : world.FindObjectsOfType<PointObject>()) points.emplace_back(point);
    return std::make_shared<PointsManager>(std::move(points), fxPlayer, _refreshAtShare);
}

}  // namespace Core::Points
