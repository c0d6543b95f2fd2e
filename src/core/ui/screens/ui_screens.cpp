/*
 * Keeps the list of screens and listens to each one's ToggledSolo, so that showing one alone hides
 * the rest.
 */
#include "core/ui/screens/ui_screens.h"

namespace Core::UI::Screens {

UIScreens::UIScreens(const std::vector<platform::Ref<UIScreen>>& screens) : _screens(screens) {
    for (const auto& screen : _screens) {
        UIScreen* target = screen.Get();
        if (target == nullptr) {
            // The destructor does not run when a constructor throws, so the handlers already
            // attached, which hold this pointer, are removed here.
            OnDestroy();
            throw platform::NullReferenceError();
        }
        const auto token =
            target->ToggledSolo.Subscribe([this](UIScreen& sender) { OnScreenToggledSolo(sender); });
        _subscriptions.push_back({screen, token});
    }
}

UIScreens::~UIScreens() {
    OnDestroy();
}

void UIScreens::OnScreenToggledSolo(UIScreen& senderSreen) {
    for (const auto& screen : _screens) {
        UIScreen* other = screen.Get();
        if (other == nullptr || other == &senderSreen) continue;
        // Toggle raises Toggled but not ToggledSolo, so hiding a screen does not re-enter this
        // handler.
        other->Toggle(false);
    }
}

void UIScreens::OnDestroy() {
    for (const auto& subscription : _subscriptions) {
        if (UIScreen* screen = subscription.screen.Get()) screen->ToggledSolo.Unsubscribe(subscription.token);
    }
    _subscriptions.clear();
}

}  // namespace Core::UI::Screens
