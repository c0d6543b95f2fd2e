/*
 * Turns clicks on the next-level button into the NextLevelPressed event. Awake attaches the
 * handler, and both OnDestroy and the destructor detach it, since it holds a pointer to this
 * screen.
 */
#include "core/ui/screens/win/ui_win_screen.h"

#include "platform/base/error.h"

SIEGEBALL_COMPONENT(Core::UI::Screens::Win::UIWinScreen, "UIWinScreen")

namespace Core::UI::Screens::Win {

void UIWinScreen::Reflect(platform::TypeBuilder<UIWinScreen>& type) {
    type.Field("_nextLevelButton", &UIWinScreen::_nextLevelButton);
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
    if (_clickToken == 0) return;
    if (platform::Button* button = _nextLevelButton.Get()) button->Clicked.Unsubscribe(_clickToken);
    // Clearing the token makes the second of the two detach calls do nothing.
    _clickToken = 0;
}

}  // namespace Core::UI::Screens::Win
