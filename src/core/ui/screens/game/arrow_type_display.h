#pragma once

#include <string>

#include "core/battle_system/i_arrow_type_display.h"
#include "platform/base/ref.h"
#include "platform/content/asset_ref.h"
#include "platform/content/reflection.h"
#include "platform/scene/component.h"

namespace platform {
class Image;
}

namespace Core::UI::Screens::Game {

/// The badge that tells, before an attack, whether the arrows will be explosive.
class ArrowTypeDisplay : public platform::Component, public BattleSystem::IArrowTypeDisplay {
public:
    static void Reflect(platform::TypeBuilder<ArrowTypeDisplay>& type);
    std::string TypeName() const override { return "ArrowTypeDisplay"; }

    /// Shows the badge with the explosive or the ordinary arrow's sprite.
    void Show(bool isExplosive) override;
    void Hide() override;
    /// Sets the badge's active flag.
    void Toggle(bool isEnabled);

private:
    platform::Ref<platform::Image> _arrowTypeImage;
    platform::AssetRef _defaultArrowSprite;
    platform::AssetRef _explosiveArrowSprite;
};

}  // namespace Core::UI::Screens::Game
