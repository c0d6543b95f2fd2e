/*
 * Forwards clicks on the restart button to `RestartPressed`. `Awake` subscribes and keeps the
 * token, and `Detach` gives it back.
 */
#include "core/ui/screens/fail/ui_fail_screen.h"

#include "platform/base/error.h"

SIEGEBALL_COMPONENT(Core::UI::Screens::Fail::UIFailScreen, "UIFailScreen")

namespace Core::UI::Screens::Fail {

void UIFailScreen::Reflect(platform::TypeBuilder<UIFailScreen>& type) {
    type.Field("_restartButton", &UIFailScreen::_restartButton);
}

UIFailScreen::~UIFailScreen() {
    Detach();
}

void UIFailScreen::Awake() {
    platform::Button* button = _restartButton.Get();
    if (button == nullptr) throw platform::NullReferenceError();
    _clickToken = button->Clicked.Subscribe([this] { OnRestartButtonPressed(); });
}

void UIFailScreen::OnDestroy() {
    Detach();
}

void UIFailScreen::OnRestartButtonPressed() {
    if (RestartPressed.Empty()) return;
    RestartPressed.Raise();
}

void UIFailScreen::Detach() {
    // `OnDestroy` and the destructor both come here; a zero token means there is nothing left to
    // undo.
    if (_clickToken == 0) return;
    // The button may be gone before the screen, hence the null check.
    if (platform::Button* button = _restartButton.Get()) button->Clicked.Unsubscribe(_clickToken);
    _clickToken = 0;
}

}  // namespace Core::UI::Screens::Fail
