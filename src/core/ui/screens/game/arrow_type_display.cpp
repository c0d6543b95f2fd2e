/*
 * Switches a badge on with one of two arrow sprites, or off again. `Show` and `Hide` both go
 * through `Toggle`, which acts on the whole scene object.
 */
#include "core/ui/screens/game/arrow_type_display.h"

#include "platform/content/field_rules.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"

SIEGEBALL_COMPONENT(Core::UI::Screens::Game::ArrowTypeDisplay, "ArrowTypeDisplay")

namespace Core::UI::Screens::Game {

void ArrowTypeDisplay::Reflect(platform::TypeBuilder<ArrowTypeDisplay>& type) {
    type.Field("_arrowTypeImage", &ArrowTypeDisplay::_arrowTypeImage)
        .Rule(platform::FieldRules::NotEmpty)
        .Required()
        .Field("_defaultArrowSprite", &ArrowTypeDisplay::_defaultArrowSprite)
        .Field("_explosiveArrowSprite", &ArrowTypeDisplay::_explosiveArrowSprite);
}

void ArrowTypeDisplay::Show(bool isExplosive) {
    Toggle(true);
    // The image is dereferenced unchecked and relies on the required, non-empty rule in `Reflect`;
    // the two sprites carry no such rule.
    _arrowTypeImage->SetSprite(isExplosive ? _explosiveArrowSprite : _defaultArrowSprite);
}

void ArrowTypeDisplay::Hide() {
    Toggle(false);
}

void ArrowTypeDisplay::Toggle(bool isEnabled) {
    GetObject().SetActive(isEnabled);
}

}  // namespace Core::UI::Screens::Game
