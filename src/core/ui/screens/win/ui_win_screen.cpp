/*
 * Shows the result of a won level and passes the button press on as NextLevelPressed. StarsFor
 * only computes a rating; the caller hands it to ShowResult, which stores and draws it. The click
 * subscription lives from Awake until Detach.
 */
#include "core/ui/screens/win/ui_win_screen.h"

#include <algorithm>

#include "platform/base/error.h"

SIEGEBALL_COMPONENT(Core::UI::Screens::Win::UIWinScreen, "UIWinScreen")

namespace Core::UI::Screens::Win {

void UIWinScreen::Reflect(platform::TypeBuilder<UIWinScreen>& type) {
    type.Field("_nextLevelButton", &UIWinScreen::_nextLevelButton)
        .Field("_levelText", &UIWinScreen::_levelText)
        .Field("_stars", &UIWinScreen::_stars)
        .Field("_starThresholds", &UIWinScreen::_starThresholds)
        .Field("_starLitColor", &UIWinScreen::_starLitColor)
        .Field("_starUnlitColor", &UIWinScreen::_starUnlitColor);
}

int UIWinScreen::StarsFor(float playerHealth) const {
    int stars = 1;
    // Every threshold reached counts, so their order does not matter. With 0.5 and 0.85, health
    // 0.3 gives 1 star, 0.6 gives 2 and exactly 0.85 gives 3; the cap matters only when more
    // thresholds are authored.
    for (const float threshold : _starThresholds) {
        if (playerHealth >= threshold) ++stars;
    }
    return std::min(stars, 3);
}

void UIWinScreen::ShowResult(int levelIndex, int stars) {
    _shownStars = stars;
    if (platform::Text* text = _levelText.Get()) text->SetText("Level " + std::to_string(levelIndex + 1));
    for (std::size_t i = 0; i < _stars.size(); ++i) {
        // With 2 stars, indices 0 and 1 are lit and index 2 is not.
        if (platform::Text* star = _stars[i].Get())
            star->SetColor(static_cast<int>(i) < stars ? _starLitColor : _starUnlitColor);
    }
}

std::string UIWinScreen::LevelText() const {
    const platform::Text* text = _levelText.Get();
    return text != nullptr ? text->GetText() : std::string();
}

UIWinScreen::~UIWinScreen() {
    Detach();
}

void UIWinScreen::Awake() {
    platform::Button* button = _nextLevelButton.Get();
    if (button == nullptr) throw platform::NullReferenceError();
    _clickToken = button->Clicked.Subscribe([this] { OnRestartButtonPressed(); });
}

void UIWinScreen::OnDestroy() {
    Detach();
}

void UIWinScreen::OnRestartButtonPressed() {
    if (NextLevelPressed.Empty()) return;
    NextLevelPressed.Raise();
}

void UIWinScreen::Detach() {
    // Both OnDestroy and the destructor come here; the zeroed token turns the later call into a
    // no-op.
    if (_clickToken == 0) return;
    if (platform::Button* button = _nextLevelButton.Get()) button->Clicked.Unsubscribe(_clickToken);
    _clickToken = 0;
}

}  // namespace Core::UI::Screens::Win
