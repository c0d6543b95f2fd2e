/*
 * Turns one switch-on into a complete throw gesture: a drag event, then a release event.
 */
#include "core/teams/enemy/enemy_team_launcher_input.h"

namespace Core::Teams::Enemy {

EnemyTeamLauncherInput::EnemyTeamLauncherInput(float fieldWidth, std::uint64_t seed)
    : _fieldWidth(fieldWidth), _random(seed) {}

void EnemyTeamLauncherInput::ToggleInput(bool isEnabled) {
    if (!isEnabled) return;
    const int r = _random.Range(0, 100);
    // With a field width of 10, r = 50 drags to (2.5, -4).
    if (!_drag.Empty())
        _drag.Raise(platform::Vec2{(static_cast<float>(r) / 100.0f) * (_fieldWidth * 0.5f), -4.0f});
    if (!_released.Empty()) _released.Raise();
}

}  // namespace Core::Teams::Enemy
