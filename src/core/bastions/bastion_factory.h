#pragma once

namespace Core::FX {
class FXPlayer;
}

namespace Core::Bastions {

class IBastion;

/// Prepares the level's two bastions for a battle.
class BastionFactory {
public:
    explicit BastionFactory(const FX::FXPlayer& fxPlayer) : _fxPlayer(&fxPlayer) {}

    /// Sets the player's bastion up (`Initialize`) and returns it.
    IBastion& CreatePlayerBastion(IBastion& playerBastionOnLevel);
    /// Sets the enemy's bastion up (`Initialize`) and returns it.
    IBastion& CreateEnemyBastion(IBastion& enemyBastionOnLevel);

    const FX::FXPlayer& FXPlayer() const { return *_fxPlayer; }

private:
    const FX::FXPlayer* _fxPlayer;
};

}  // namespace Core::Bastions
