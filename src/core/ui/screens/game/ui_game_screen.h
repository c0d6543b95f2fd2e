#pragma once

#include <string>

#include "core/ui/screens/game/battle_displays.h"
#include "core/ui/screens/game/launcher_touch_input.h"
#include "core/ui/screens/ui_screen.h"
#include "platform/base/ref.h"
#include "platform/camera/camera.h"
#include "platform/content/reflection.h"
#include "platform/ui/text.h"

namespace Core::BallSystem::Launch {
class ILauncherInput;
}

namespace Core::Teams::Player {
class PlayerBastionShootSlingshotInput;
}

namespace Core::UI::Screens::Game {

class PointsScoreDisplay;
namespace BastionHealth {
class BastionHealthDisplay;
}

/// The screen shown during play. It owns the player's touch inputs and the battle displays;
/// the composition root initialises it once with the scene camera.
///
/// The slingshot input is the `LauncherTouchInput` on the screen's drag surface (the
/// "InputArea" element of `assets/ui/game_screen.json`). The bastion-shot input and the battle
/// displays (points score, health bars, the displays bundle) are authored fields of this screen
/// as well and are initialised with the same camera, after the slingshot input.
class UIGameScreen : public UIScreen {
public:
    static void Reflect(platform::TypeBuilder<UIGameScreen>& type);
    std::string TypeName() const override { return "UIGameScreen"; }

    /// Called once at start-up by `UIScreensInstaller::Create`: keeps the camera, then gives it
    /// to the slingshot input, the bastion-shot input and the displays, in that order.
    void Initialize(platform::Ref<platform::Camera> camera);

    /// The player's slingshot input; `MissingReferenceError` when the screen has none authored.
    BallSystem::Launch::ILauncherInput& LauncherInput() const;
    /// The same input as its component, for wiring and tests; empty when not authored.
    const platform::Ref<LauncherTouchInput>& LauncherTouchInputComponent() const { return _launcherInput; }

    /// The camera given to `Initialize`; empty before.
    const platform::Ref<platform::Camera>& Camera() const { return _camera; }

    /// The player's bastion-shot aiming on the screen's aiming surface; empty when not authored.
    const platform::Ref<Teams::Player::PlayerBastionShootSlingshotInput>& BastionShootSlingshotInput() const {
        return _bastionShootSlingshotInput;
    }
    /// The displays the battle drives.
    BattleDisplays& Displays() { return _battleDisplays; }
    const platform::Ref<PointsScoreDisplay>& PointsScore() const { return _pointsScoreDisplay; }
    const platform::Ref<BastionHealth::BastionHealthDisplay>& BastionHealthDisplay() const {
        return _bastionHealthDisplay;
    }

    /// Shows "Level N" for the zero-based `levelIndex` (one-based, as the level map counts).
    void ShowLevel(int levelIndex);
    /// The level label's text; empty when none is authored.
    std::string LevelText() const;

private:
    platform::Ref<LauncherTouchInput> _launcherInput;
    platform::Ref<Teams::Player::PlayerBastionShootSlingshotInput> _bastionShootSlingshotInput;
    BattleDisplays _battleDisplays;
    platform::Ref<PointsScoreDisplay> _pointsScoreDisplay;
    platform::Ref<BastionHealth::BastionHealthDisplay> _bastionHealthDisplay;
    platform::Ref<platform::Text> _levelText;
    platform::Ref<platform::Camera> _camera;
};

}  // namespace Core::UI::Screens::Game
