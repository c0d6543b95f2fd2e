#include "app/sim/bot.h"

#include <algorithm>
#include <cmath>

#include "core/ball_system/launch/i_launcher.h"
#include "core/bastions/i_bastion.h"
#include "core/battle_system/battle.h"
#include "core/camera_system/camera_anchor.h"
#include "core/game.h"
#include "core/game_installer.h"
#include "core/level_environment/level.h"
#include "core/teams/i_team.h"
#include "core/teams/player/player_bastion_shoot_slingshot_input.h"
#include "core/ui/screens/game/ui_game_screen.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_state_animator.h"
#include "platform/camera/screen.h"
#include "platform/input/input.h"
#include "platform/scene/world.h"
#include "platform/ui/line_strip.h"

namespace app::sim {

namespace {

/// A view is read once the camera has stood still in it this long (game seconds).
constexpr double kSettleSeconds = 0.3;
/// Drags made of this many moves, as a finger reports them.
constexpr int kDragSteps = 8;
/// Search steps of the aimer: one frame each, reading the arc drawn for the last move.
constexpr int kAimIterations = 10;
/// How fast the drawn arc falls (units per second squared), as the arrows do.
constexpr float kArcGravity = 10.0f;
/// How far off the aimer lets go, as a share of the drag it found.
constexpr float kAimSpread = 0.07f;

Core::Teams::Player::PlayerBastionShootSlingshotInput* AimingSurface(platform::World& world) {
    return world.FindObjectOfType<Core::Teams::Player::PlayerBastionShootSlingshotInput>();
}

}  // namespace

void Bot::Initialize(Kind kind, std::uint64_t seed) {
    _kind = kind;
    _random.Seed(seed * 0x9E3779B97F4A7C15ull + 17);
}

std::string Bot::CameraState(platform::World& world) {
    auto* animator = world.FindObjectOfType<platform::CameraStateAnimator>();
    return animator != nullptr ? animator->CurrentState() : std::string();
}

platform::CameraStateAnimator* Bot::Animator() const {
    return _animator.Get(GetWorld());
}

Core::Game* Bot::FindGame() const {
    Core::GameInstaller* installer = _installer.Get(GetWorld());
    return installer != nullptr ? installer->Game() : nullptr;
}

bool Bot::PlayersTurn() const {
    Core::Game* game = FindGame();
    if (game == nullptr || game->CurrentBattle() == nullptr) return false;
    return !game->IsBattleOver() && game->CurrentBattle()->CurrentTeamMove() == 0;
}

bool Bot::ViewSettled() const {
    platform::CameraStateAnimator* animator = Animator();
    return animator != nullptr && animator->BlendProgress() >= 1.0f && _settledSince >= 0.0 &&
           Time().time - _settledSince >= kSettleSeconds;
}

void Bot::Update() {
    platform::CameraStateAnimator* animator = Animator();
    if (animator == nullptr) return;
    if (animator->BlendProgress() < 1.0f) {
        _settledSince = -1.0;
    } else if (_settledSince < 0.0) {
        _settledSince = Time().time;
    }
    if (_step == Step::Aiming) {
        ContinueAim();
        return;
    }
    const std::string& state = animator->CurrentState();
    // One answer per phase: a phase begins whenever the camera plays another state.
    if (state != _handledState) {
        _handledState = state;
        _handled = false;
    }
    if (_handled || !PlayersTurn() || !ViewSettled()) return;
    if (state == "WatchLauncher") {
        _handled = true;
        Throw();
    } else if (state == "Shooting") {
        _handled = true;
        BeginAim();
    }
}

platform::Vec2 Bot::ToScreen(platform::Vec3 world) const {
    platform::Camera* camera = platform::Camera::Main(GetWorld());
    if (camera == nullptr) return {};
    const platform::Vec3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

void Bot::Throw() {
    Core::Teams::ITeam& team = *FindGame()->CurrentPlayerTeam();
    Core::BallSystem::Launch::ILauncher* launcher = team.Launcher();
    if (launcher == nullptr || launcher->CameraAnchor() == nullptr) return;
    const platform::Vec3 slingshot = launcher->CameraAnchor()->Position();
    // The ball flies toward the point the finger is let go at.
    platform::Vec3 target;
    if (_kind == Kind::Aimer) {
        target = {_random.Range(0.0f, 4.95f), -4.0f, 0.0f};
    } else {
        target = {slingshot.x + _random.Range(-7.0f, 7.0f), slingshot.y + _random.Range(-8.0f, -1.0f), 0.0f};
    }
    const platform::Vec2 from = ToScreen(slingshot);
    const platform::Vec2 to = ToScreen(target);
    GetWorld().Service<platform::Input>().PushDrag(from, to, kDragSteps);
    _drags.Raise(from, to);
    ++_throws;
}

void Bot::BeginAim() {
    Core::Game* game = FindGame();
    auto* surface = AimingSurface(GetWorld());
    if (surface == nullptr || surface->ShootTrajectory() == nullptr) return;
    Core::Bastions::IBastion* enemy =
        game->CurrentLevel() != nullptr ? game->CurrentLevel()->Dependencies().EnemyBastion.Get() : nullptr;
    if (enemy == nullptr) return;
    _target = enemy->GetBastionAttackPoint();
    const platform::Vec2 size = GetWorld().Service<platform::Screen>().Size();
    _aimStart = {size.x * 0.04f, size.y * 0.25f};
    platform::Input& input = GetWorld().Service<platform::Input>();
    if (_kind == Kind::Random) {
        const float angle = _random.Range(20.0f, 70.0f) * 3.14159265f / 180.0f;
        const float length = _random.Range(0.2f, 0.95f) * size.x;
        const platform::Vec2 end = _aimStart + platform::Vec2{std::cos(angle), std::sin(angle)} * length;
        input.PushDrag(_aimStart, end, kDragSteps);
        _drags.Raise(_aimStart, end);
        ++_shots;
        return;
    }
    // Up and to the right at 45 degrees; the search runs over the drag's length.
    _aimDirection = platform::Vec2{1.0f, 1.0f} * 0.70710678f;
    _low = 0.05f * size.x;
    _high = (size.x - _aimStart.x - 2.0f) / _aimDirection.x;
    _current = 0.5f * (_low + _high);
    _iterations = 0;
    input.PushPointer({platform::PointerEventKind::Down, 0, _aimStart});
    input.PushPointer({platform::PointerEventKind::Move, 0, _aimStart + _aimDirection * _current});
    _step = Step::Aiming;
}

bool Bot::ReadLanding(platform::Vec3 target, float& landingX) const {
    auto* surface = AimingSurface(GetWorld());
    if (surface == nullptr || surface->ShootTrajectory() == nullptr) return false;
    const std::vector<platform::Vec3>& points = surface->ShootTrajectory()->Points();
    for (std::size_t i = 1; i < points.size(); ++i) {
        const platform::Vec3 a = points[i - 1];
        const platform::Vec3 b = points[i];
        // The arc coming down through the target's height.
        if (b.y < a.y && a.y >= target.y && b.y < target.y) {
            const float t = (a.y - target.y) / (a.y - b.y);
            landingX = a.x + (b.x - a.x) * t;
            return true;
        }
    }
    // The drawn arc ends before it comes down (it shows the first second of flight): carry it
    // on as a player does, as a throw falling at the arc's own pull.
    if (points.size() < 3) return false;
    const platform::Vec3 a = points[points.size() - 3];
    const platform::Vec3 b = points[points.size() - 2];
    const platform::Vec3 c = points.back();
    const float bend = a.y - 2.0f * b.y + c.y;
    if (bend >= 0.0f) {
        landingX = c.x;
        return true;
    }
    const float dt = std::sqrt(-bend / kArcGravity);
    const float vx = (c.x - b.x) / dt;
    const float vy = (c.y - b.y) / dt - kArcGravity * dt / 2.0f;
    const float reach = vy * vy + 2.0f * kArcGravity * (c.y - target.y);
    if (reach < 0.0f) {
        landingX = c.x;  // it never gets that high: short
        return true;
    }
    const float t = (vy + std::sqrt(reach)) / kArcGravity;
    landingX = c.x + vx * t;
    return true;
}

void Bot::ContinueAim() {
    platform::Input& input = GetWorld().Service<platform::Input>();
    float landing = 0.0f;
    if (!ReadLanding(_target, landing)) {
        // The aiming was taken away mid-drag (the battle stopped): let go and start over.
        input.PushPointer({platform::PointerEventKind::Up, 0, _aimStart + _aimDirection * _current});
        _step = Step::Watch;
        return;
    }
    if (_iterations < kAimIterations) {
        ++_iterations;
        if (landing < _target.x) {
            _low = _current;
        } else {
            _high = _current;
        }
        _current = 0.5f * (_low + _high);
        input.PushPointer({platform::PointerEventKind::Move, 0, _aimStart + _aimDirection * _current});
        return;
    }
    // A hand lets go near the drag it found, not on it.
    const float spread =
        1.0f + (_random.Range(0.0f, 1.0f) + _random.Range(0.0f, 1.0f) - 1.0f) * 2.0f * kAimSpread;
    const platform::Vec2 end = _aimStart + _aimDirection * (_current * spread);
    input.PushPointer({platform::PointerEventKind::Move, 0, end});
    input.PushPointer({platform::PointerEventKind::Up, 0, end});
    _drags.Raise(_aimStart, end);
    ++_shots;
    _step = Step::Watch;
}

}  // namespace app::sim
