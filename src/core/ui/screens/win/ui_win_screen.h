#pragma once

#include <string>

#include "core/ui/screens/ui_screen.h"
#include "platform/base/event.h"
#include "platform/base/ref.h"
#include "platform/content/reflection.h"
#include "platform/ui/button.h"

namespace Core::UI::Screens::Win {

/// Shown when the player has won the battle; its one button asks for the next level.
class UIWinScreen : public UIScreen {
public:
    static void Reflect(platform::TypeBuilder<UIWinScreen>& type);
    std::string TypeName() const override { return "UIWinScreen"; }
    ~UIWinScreen() override;

    /// The next-level button was pressed.
    platform::Event<> NextLevelPressed;

    void Awake() override;
    void OnDestroy() override;

    /// Click handler of the next-level button (it carries the fail screen's handler name).
    void OnRestartButtonPressed();

private:
    void Detach();

    platform::Ref<platform::Button> _nextLevelButton;
    platform::SubscriptionToken _clickToken = 0;
};

}  // namespace Core::UI::Screens::Win
