#pragma once

#include "platform/content/asset_ref.h"
#include "platform/content/reflection.h"

namespace Core::LevelSwitch {

/// One entry of the authored level list: the level's scene.
struct LevelSwitchScene {
    static void Reflect(platform::TypeBuilder<LevelSwitchScene>& type);

    const platform::AssetRef& AssetReference() const { return _assetReference; }

    platform::AssetRef _assetReference;
};

}  // namespace Core::LevelSwitch
