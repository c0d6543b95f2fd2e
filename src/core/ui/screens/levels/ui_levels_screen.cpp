/*
 * Builds the level map as a grid of square buttons and turns presses into `LevelChosen` and
 * `BackPressed`. `Build` may be called repeatedly: it destroys the previous buttons, drops their
 * links and lays out a new set. All press links live in `_links`, so clearing it also disconnects
 * the back button.
 */
#include "core/ui/screens/levels/ui_levels_screen.h"

#include <algorithm>

#include "core/ui/screens/levels/level_map_button.h"
#include "platform/base/error.h"
#include "platform/content/content_loader.h"
#include "platform/scene/world.h"

SIEGEBALL_COMPONENT(Core::UI::Screens::Levels::UILevelsScreen, "UILevelsScreen")

namespace Core::UI::Screens::Levels {

void UILevelsScreen::Reflect(platform::TypeBuilder<UILevelsScreen>& type) {
    type.Field("_grid", &UILevelsScreen::_grid)
        .Field("_backButton", &UILevelsScreen::_backButton)
        .Field("_levelButtonPrefab", &UILevelsScreen::_levelButtonPrefab)
        .Field("_columns", &UILevelsScreen::_columns)
        .Field("_spacing", &UILevelsScreen::_spacing);
}

void UILevelsScreen::Awake() {
    // Makes the back button work before the first `Build`.
    _links.Link(_backButton, [this] { BackPressed.Raise(); });
}

void UILevelsScreen::OnDestroy() {
    _links.Clear();
}

void UILevelsScreen::Build(int levelsCount, int furthest, int current, const std::function<int(int)>& stars) {
    platform::UIElement* grid = _grid.Get();
    if (grid == nullptr) throw platform::NullReferenceError();
    platform::World& world = GetWorld();
    for (const auto& button : _buttons) {
        if (LevelMapButton* old = button.Get()) world.Destroy(old->GetObject());
    }
    _buttons.clear();
    _links.Clear();
    // The clear above removed this link too, so it is made again.
    _links.Link(_backButton, [this] { BackPressed.Raise(); });
    const int columns = std::max(_columns, 1);
    // Rounds up so a partly filled row counts: 10 levels in 4 columns give (10 + 3) / 4 = 3 rows.
    const int rows = (levelsCount + columns - 1) / columns;
    // Square cells as large as the grid lets them be, on both axes.
    const platform::Vec2 area = grid->SizeDelta();
    // The tighter axis decides. For a 400 by 300 area, spacing 10, 4 columns and 3 rows, the width
    // allows 92.5 and the height about 93.3, so cells are 92.5. With no rows the height is left
    // out, avoiding a division by zero.
    const float cell = std::min((area.x - _spacing * (columns - 1)) / columns,
                                rows > 0 ? (area.y - _spacing * (rows - 1)) / rows : area.x);
    const float width = columns * cell + (columns - 1) * _spacing;
    auto& content = world.Service<platform::ContentLoader>();
    for (int index = 0; index < levelsCount; ++index) {
        platform::SceneObject& object = content.Instantiate(_levelButtonPrefab, &grid->GetObject());
        auto* mapButton = object.GetComponent<LevelMapButton>();
        auto* element = object.GetComponent<platform::UIElement>();
        if (mapButton == nullptr || element == nullptr) throw platform::NullReferenceError();
        const int row = index / columns;
        const int column = index % columns;
        // Anchored at the grid's top centre with a top-left pivot, so x starts half the block's
        // width to the left and rows go down through negative y. In the example above, index 5 is
        // row 1, column 1, placed at (-97.5, -102.5).
        element->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        element->SetPivot({0.0f, 1.0f});
        element->SetSizeDelta({cell, cell});
        element->SetAnchoredPosition({-width * 0.5f + column * (cell + _spacing), -row * (cell + _spacing)});
        // `furthest` is itself open.
        const bool unlocked = index <= furthest;
        // An empty `stars` function means no results are known, which the button takes as -1.
        mapButton->Show(index, unlocked, index == current, stars ? stars(index) : -1);
        if (unlocked)
            _links.Link(platform::Ref<platform::Button>(mapButton->Button()),
                        [this, index] { LevelChosen.Raise(index); });
        _buttons.emplace_back(mapButton);
    }
}

std::vector<LevelMapButton*> UILevelsScreen::Buttons() const {
    std::vector<LevelMapButton*> buttons;
    for (const auto& button : _buttons) {
        // Destroyed buttons are skipped, so a position in the result need not equal the level
        // index.
        if (LevelMapButton* b = button.Get()) buttons.push_back(b);
    }
    return buttons;
}

}  // namespace Core::UI::Screens::Levels
