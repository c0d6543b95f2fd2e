/*
 * Paints one level button from the state passed to `Show`, which sets the number, colours, star
 * line and whether it can be pressed. The button does not handle presses itself; the levels screen
 * links them and calls `Show` for each button it makes.
 */
#include "core/ui/screens/levels/level_map_button.h"

#include <algorithm>

#include "platform/base/error.h"

SIEGEBALL_COMPONENT(Core::UI::Screens::Levels::LevelMapButton, "LevelMapButton")

namespace Core::UI::Screens::Levels {
namespace {

constexpr platform::Color kOpen{0.22f, 0.45f, 0.85f, 1.0f};
constexpr platform::Color kCurrent{0.2f, 0.68f, 0.32f, 1.0f};
constexpr platform::Color kLocked{0.25f, 0.27f, 0.33f, 1.0f};
constexpr platform::Color kStars{1.0f, 0.84f, 0.25f, 1.0f};

}  // namespace

void LevelMapButton::Reflect(platform::TypeBuilder<LevelMapButton>& type) {
    type.Field("_button", &LevelMapButton::_button)
        .Field("_background", &LevelMapButton::_background)
        .Field("_numberText", &LevelMapButton::_numberText)
        .Field("_starsText", &LevelMapButton::_starsText);
}

void LevelMapButton::Show(int levelIndex, bool unlocked, bool current, int stars) {
    platform::Button* button = _button.Get();
    platform::Image* background = _background.Get();
    platform::Text* number = _numberText.Get();
    platform::Text* starsText = _starsText.Get();
    // All four parts are checked before anything is written, so a missing one leaves the button
    // and its stored state unchanged.
    if (button == nullptr || background == nullptr || number == nullptr || starsText == nullptr)
        throw platform::NullReferenceError();
    _levelIndex = levelIndex;
    _unlocked = unlocked;
    button->SetInteractable(unlocked);
    // Locked wins over current: a current level that is not unlocked still gets the locked colour.
    background->SetColor(!unlocked ? kLocked : current ? kCurrent : kOpen);
    // The game numbers its levels from 1.
    number->SetText(std::to_string(levelIndex + 1));
    number->SetColor(unlocked ? platform::Color{1, 1, 1, 1} : platform::Color{0.6f, 0.62f, 0.68f, 1});
    std::string shown;
    if (!unlocked) {
        shown = "locked";
    } else if (stars >= 0) {
        const int earned = std::clamp(stars, 0, 3);
        // The line has three marks: 2 gives two stars and a dot, and 5 is clamped to three stars.
        for (int i = 0; i < 3; ++i) shown += i < earned ? "\u2605" : "\u2022";
    }
    starsText->SetText(shown);
    starsText->SetColor(unlocked ? kStars : platform::Color{0.6f, 0.62f, 0.68f, 1});
}

std::string LevelMapButton::StarsText() const {
    const platform::Text* text = _starsText.Get();
    return text != nullptr ? text->GetText() : std::string();
}

}  // namespace Core::UI::Screens::Levels
