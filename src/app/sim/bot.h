#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/sim/cached_find.h"
#include "platform/base/event.h"
#include "platform/math/random.h"
#include "platform/math/vec2.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"

namespace Core {
class Game;
class GameInstaller;
}  // namespace Core
namespace platform {
class CameraStateAnimator;
}

namespace app::sim {

/// Plays the player's side of a battle the way a finger does: it watches the screen (the
/// camera's phase, the slingshot, the preview arc) and answers only with pointer events, a
/// drag on the game screen for the throw and a drag on the aiming surface for the shot.
///
/// `Aimer` throws into the middle of the field and reads the drawn arc while it drags,
/// searching the drag that brings the arc down on the enemy bastion, then lets go a little
/// off, as a hand does. `Random` drags anywhere.
class Bot : public platform::Component {
public:
    enum class Kind { Aimer, Random };

    std::string TypeName() const override { return "SimBot"; }

    /// `seed` makes the bot's own choices; the game's randomness is the world's.
    void Initialize(Kind kind, std::uint64_t seed);

    void Update() override;

    /// Raised with the start and the end of every drag the bot makes, on the screen in pixels.
    platform::Event<platform::Vec2, platform::Vec2>& Drags() { return _drags; }

    /// Player throws and shots made so far.
    int Throws() const { return _throws; }
    int Shots() const { return _shots; }

    /// The camera phase of the game as the bot reads it ("" while nothing is shown yet).
    static std::string CameraState(platform::World& world);

private:
    enum class Step { Watch, Aiming };

    platform::CameraStateAnimator* Animator() const;
    Core::Game* FindGame() const;
    bool PlayersTurn() const;
    bool ViewSettled() const;
    void Throw();
    void BeginAim();
    void ContinueAim();
    /// Where the arc now drawn comes down at the height of `target`; false without an arc.
    bool ReadLanding(platform::Vec3 target, float& landingX) const;
    platform::Vec2 ToScreen(platform::Vec3 world) const;

    // Asked for several times a frame; both live as long as the game scene.
    CachedFind<platform::CameraStateAnimator> _animator;
    CachedFind<Core::GameInstaller> _installer;
    platform::Event<platform::Vec2, platform::Vec2> _drags;
    Kind _kind = Kind::Aimer;
    platform::Random _random;
    Step _step = Step::Watch;
    std::string _handledState;
    bool _handled = false;
    double _settledSince = -1.0;
    int _throws = 0;
    int _shots = 0;
    // The running aim: the drag's start, its direction on screen, and the search bounds.
    platform::Vec2 _aimStart;
    platform::Vec2 _aimDirection;
    float _low = 0.0f;
    float _high = 0.0f;
    float _current = 0.0f;
    int _iterations = 0;
    platform::Vec3 _target;
};

}  // namespace app::sim
