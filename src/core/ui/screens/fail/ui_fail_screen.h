#pragma once

#include <string>

#include "core/ui/screens/ui_screen.h"
#include "platform/base/event.h"
#include "platform/base/ref.h"
#include "platform/content/reflection.h"
#include "platform/ui/button.h"

namespace Core::UI::Screens::Fail {

/// Shown when the player has lost the battle; its one button asks to play the level again.
class UIFailScreen : public UIScreen {
public:
    static void Reflect(platform::TypeBuilder<UIFailScreen>& type);
    std::string TypeName() const override { return "UIFailScreen"; }
    ~UIFailScreen() override;

    /// The restart button was pressed.
    platform::Event<> RestartPressed;

    void Awake() override;
    void OnDestroy() override;

    /// Click handler of the restart button.
    void OnRestartButtonPressed();

private:
    void Detach();

    platform::Ref<platform::Button> _restartButton;
    platform::SubscriptionToken _clickToken = 0;
};

}  // namespace Core::UI::Screens::Fail
