#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/ui/screens/button_links.h"
#include "core/ui/screens/ui_screen.h"
#include "platform/base/event.h"
#include "platform/base/ref.h"
#include "platform/content/asset_ref.h"
#include "platform/content/reflection.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_element.h"

namespace Core::UI::Screens::Levels {

class LevelMapButton;

/// The level map: every level of the pack as a button in a grid, numbered as the game shows
/// them, row by row from the top; the levels up to the furthest one reached can be played, the
/// rest are locked.
class UILevelsScreen : public UIScreen {
public:
    static void Reflect(platform::TypeBuilder<UILevelsScreen>& type);
    std::string TypeName() const override { return "UILevelsScreen"; }

    /// A playable level was pressed, with its zero-based index.
    platform::Event<int> LevelChosen;
    platform::Event<> BackPressed;

    void Awake() override;
    void OnDestroy() override;

    /// Lays out `levelsCount` buttons: 0 .. `furthest` playable, `current` marked, and each
    /// level's best stars from `stars` (below 0: none).
    void Build(int levelsCount, int furthest, int current, const std::function<int(int)>& stars);
    /// The buttons as built, in level order.
    std::vector<LevelMapButton*> Buttons() const;

private:
    platform::Ref<platform::UIElement> _grid;
    platform::Ref<platform::Button> _backButton;
    platform::AssetRef _levelButtonPrefab;
    int _columns = 5;
    float _spacing = 20.0f;
    std::vector<platform::Ref<LevelMapButton>> _buttons;
    ButtonLinks _links;
};

}  // namespace Core::UI::Screens::Levels
