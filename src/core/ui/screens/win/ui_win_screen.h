#pragma once

#include <string>
#include <vector>

#include "core/ui/screens/ui_screen.h"
#include "platform/base/event.h"
#include "platform/base/ref.h"
#include "platform/content/reflection.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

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

    /// Stars won with this much of the player's bastion health left (0..1): one more for each
    /// authored threshold reached, at least 1, at most 3.
    int StarsFor(float playerHealth) const;
    /// Shows which level (zero-based) was won and with how many stars.
    void ShowResult(int levelIndex, int stars);
    /// The stars shown by the last `ShowResult`.
    int ShownStars() const { return _shownStars; }
    std::string LevelText() const;

private:
    void Detach();

    platform::Ref<platform::Button> _nextLevelButton;
    platform::Ref<platform::Text> _levelText;
    /// The three star glyphs, lit from the first.
    std::vector<platform::Ref<platform::Text>> _stars;
    /// Health left for the second and the third star.
    std::vector<float> _starThresholds{0.5f, 0.85f};
    platform::Color _starLitColor{1.0f, 0.84f, 0.25f, 1.0f};
    platform::Color _starUnlitColor{0.35f, 0.38f, 0.48f, 1.0f};
    int _shownStars = 0;
    platform::SubscriptionToken _clickToken = 0;
};

}  // namespace Core::UI::Screens::Win
