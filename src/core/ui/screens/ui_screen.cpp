/*
 * Switches a screen's object on or off and announces it through events. The other ways to show or
 * hide go through Toggle(bool), so Toggled is raised before their extra steps.
 */
#include "core/ui/screens/ui_screen.h"

#include <utility>

#include "platform/scene/scene_object.h"

namespace Core::UI::Screens {

UIScreen::~UIScreen() = default;

void UIScreen::Toggle(bool isEnabled) {
    GetObject().SetActive(isEnabled);
    Toggled.Raise(isEnabled);
}

void UIScreen::ToggleImmediately(bool isEnabled) {
    Toggle(isEnabled);
}

void UIScreen::Toggle(bool isEnabled, ToggleDone toggleDone) {
    Toggle(isEnabled);
    if (toggleDone) toggleDone();
}

void UIScreen::ShowOne(ToggleDone toggleDone) {
    Toggle(true);
    ToggledSolo.Raise(*this);
    if (toggleDone) toggleDone();
}

}  // namespace Core::UI::Screens
