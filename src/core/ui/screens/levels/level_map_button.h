#pragma once

#include <string>

#include "platform/base/ref.h"
#include "platform/content/reflection.h"
#include "platform/scene/component.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Core::UI::Screens::Levels {

/// One level on the level map: its number as the game shows it, its best stars when it has
/// any, and a lock when it has not been reached.
class LevelMapButton : public platform::Component {
public:
    static void Reflect(platform::TypeBuilder<LevelMapButton>& type);
    std::string TypeName() const override { return "LevelMapButton"; }

    /// `stars` below 0: none known. A locked level cannot be pressed.
    void Show(int levelIndex, bool unlocked, bool current, int stars);

    int LevelIndex() const { return _levelIndex; }
    bool Unlocked() const { return _unlocked; }
    platform::Button* Button() const { return _button.Get(); }
    /// The stars as shown ("" when none).
    std::string StarsText() const;

private:
    platform::Ref<platform::Button> _button;
    platform::Ref<platform::Image> _background;
    platform::Ref<platform::Text> _numberText;
    platform::Ref<platform::Text> _starsText;
    int _levelIndex = -1;
    bool _unlocked = false;
};

}  // namespace Core::UI::Screens::Levels
