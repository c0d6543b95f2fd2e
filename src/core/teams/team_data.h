#pragma once

#include <memory>
#include <string>

#include "core/teams/ball_factory.h"
#include "platform/content/asset_ref.h"
#include "platform/content/reflection.h"

namespace Core::Bastions::Warriors {
class IWarriorsFactory;
}

namespace Core::Teams {

/// The authored description of one side: its name, its warriors factory, its icons and its
/// ball factory. Held by a `TeamPrefab`; lives for the whole run.
class TeamData {
public:
    static void Reflect(platform::TypeBuilder<TeamData>& type);

    /// Name of the team in log messages.
    const std::string& DisplayName() const { return _displayName; }
    /// The warriors factory loaded from `WarriorsFactoryAsset()`; `MissingReferenceError`
    /// when none has been set with `SetWarriorsFactory`.
    Bastions::Warriors::IWarriorsFactory& WarriorsFactory() const;
    bool HasWarriorsFactory() const { return _loadedWarriorsFactory != nullptr; }
    /// The authored data asset of the team's warriors factory.
    const platform::AssetRef& WarriorsFactoryAsset() const { return _warriorsFactory; }
    /// Keeps the factory loaded from `WarriorsFactoryAsset()`.
    void SetWarriorsFactory(std::shared_ptr<Bastions::Warriors::IWarriorsFactory> factory) {
        _loadedWarriorsFactory = std::move(factory);
    }
    /// Sprite of the team's warriors in the bastion warriors display.
    const platform::AssetRef& WarriorIcon() const { return _warriorIcon; }
    /// Template of the icon that flies to the score for every point the team collects.
    const platform::AssetRef& PointCollectingEffectItem() const { return _pointCollectingEffectItem; }
    /// The team's ball factory; the same object for every battle of the run.
    Teams::BallFactory& BallFactory() { return _ballFactory; }
    const Teams::BallFactory& BallFactory() const { return _ballFactory; }

private:
    std::string _displayName = "Team";
    platform::AssetRef _warriorsFactory;
    platform::AssetRef _warriorIcon;
    platform::AssetRef _pointCollectingEffectItem;
    Teams::BallFactory _ballFactory;
    std::shared_ptr<Bastions::Warriors::IWarriorsFactory> _loadedWarriorsFactory;
};

}  // namespace Core::Teams
