#pragma once

#include <string>

#include "core/ui/screens/game/battle_displays.h"
#include "core/ui/screens/ui_screen.h"
#include "platform/base/ref.h"
#include "platform/camera/camera.h"
#include "platform/content/reflection.h"

namespace Core::Teams::Player {
class PlayerBastionShootSlingshotInput;
}

namespace Core::UI::Screens::Game {

class PointsScoreDisplay;
namespace BastionHealth {
class BastionHealthDisplay;
}

/// The screen shown during play.
///
/// For now this is the screen's shell: it is a screen like the others and keeps the scene
/// camera it is initialised with. The player's touch inputs (slingshot drag, bastion-shot
/// aiming) and the battle displays (points score, both bastions' warrior counts, the health
/// bars, the arrow type) come next; their areas are already laid out in the screen's
/// content (`assets/ui/game_screen.json`), so they only need to be attached there.
class UIGameScreen : public UIScreen {
public:
    static void Reflect(platform::TypeBuilder<UIGameScreen>& type);
    std::string TypeName() const override { return "UIGameScreen"; }

    /// Called once at start-up by `UIScreensInstaller::Create`; keeps the camera. Initialising
    /// the inputs and displays with it joins them here when they are added.
    void Initialize(platform::Ref<platform::Camera> camera);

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

private:
    platform::Ref<Teams::Player::PlayerBastionShootSlingshotInput> _bastionShootSlingshotInput;
    BattleDisplays _battleDisplays;
    platform::Ref<PointsScoreDisplay> _pointsScoreDisplay;
    platform::Ref<BastionHealth::BastionHealthDisplay> _bastionHealthDisplay;
    platform::Ref<platform::Camera> _camera;
};

}  // namespace Core::UI::Screens::Game
