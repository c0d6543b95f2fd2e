#pragma once

#include <memory>

#include "core/points/points_manager.h"
#include "platform/content/reflection.h"

namespace platform {
class World;
}

namespace Core::FX {
class FXPlayer;
}

namespace Core::Points {

/// Authored on the level installer; builds the level's points manager.
class PointsManagerInstaller {
public:
    static void Reflect(platform::TypeBuilder<PointsManagerInstaller>& type);

    /// A manager over every active point of the loaded scenes (special kinds included), each
    /// of them initialised and made active.
    std::shared_ptr<PointsManager> Create(platform::World& world, const Core::FX::FXPlayer& fxPlayer) const;

    /// The share of the field's points left at or below which a move starts on a refreshed
    /// field (`PointsManager::RefreshIfDepleted`).
    float RefreshAtShare() const { return _refreshAtShare; }
    void SetRefreshAtShare(float share) { _refreshAtShare = share; }

private:
    float _refreshAtShare = 0.0f;
};

}  // namespace Core::Points
