#pragma once

#include <functional>

#include "platform/base/event.h"
#include "platform/scene/component.h"

namespace Core::UI::Screens {

/// A full-screen layer of the interface that can be shown or hidden. Every screen of the game
/// derives from it; `UIScreens` keeps them and hides the others when one is shown alone.
class UIScreen : public platform::Component {
public:
    using ToggleDone = std::function<void()>;

    ~UIScreen() override = 0;

    /// Raised by every `Toggle(bool)` with the new state.
    platform::Event<bool> Toggled;
    /// Raised by `ShowOne` with this screen; the registry hides the other screens on it.
    platform::Event<UIScreen&> ToggledSolo;

    /// Shows or hides the screen's object, then raises `Toggled(isEnabled)`.
    void Toggle(bool isEnabled);
    /// The same as `Toggle(isEnabled)`.
    void ToggleImmediately(bool isEnabled);
    /// `Toggle(isEnabled)`, then `toggleDone` when one is given.
    virtual void Toggle(bool isEnabled, ToggleDone toggleDone);
    /// Shows this screen and asks the registry to hide every other one; `toggleDone` runs last.
    virtual void ShowOne(ToggleDone toggleDone = {});
};

}  // namespace Core::UI::Screens
