#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sim/battle_run.h"
#include "app/sim/bot.h"
#include "core/game_menus.h"
#include "core/ui/screens/pause/ui_pause_screen.h"
#include "platform/input/input.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_element.h"
#include "sim_line.h"

namespace {

using testsupport::WithoutWallTime;

using app::sim::BattleOutcome;
using app::sim::BattleRun;
using app::sim::Bot;

/// A player's hand on the battle: in the chosen phase, after some frames of it, Escape; then a
/// wait with the pause overlay up; then a tap on its RESUME button. It notes what moved while
/// the game stood paused.
class PauseOnce {
public:
    PauseOnce(std::string phase, int framesIn, int framesHeld)
        : _phase(std::move(phase)), _framesIn(framesIn), _framesHeld(framesHeld) {}

    void operator()(platform::World& world) {
        auto& input = world.Service<platform::Input>();
        auto* menus = world.FindObjectOfType<Core::GameMenus>();
        if (menus == nullptr || _resumed) return;
        if (_pausedFrames < 0) {
            if (InPhase(world)) ++_framesInPhase;
            if (_framesInPhase == _framesIn) input.SetKey(platform::Key::Escape, true);
            if (_framesInPhase == _framesIn + 1) input.SetKey(platform::Key::Escape, false);
            if (menus->IsPaused()) {
                _pausedFrames = 0;
                _timeAtPause = world.Time().time;
                _fixedAtPause = world.Time().fixedTime;
            }
            return;
        }
        ++_pausedFrames;
        if (world.Time().time != _timeAtPause || world.Time().fixedTime != _fixedAtPause) _timeMoved = true;
        if (_pausedFrames == _framesHeld) {
            auto* pause = world.FindObjectOfType<Core::UI::Screens::Pause::UIPauseScreen>();
            ASSERT_NE(pause, nullptr);
            std::vector<platform::UIElement*> elements;
            pause->GetObject().GetComponentsInChildren(elements);
            for (platform::UIElement* element : elements) {
                if (element->GetObject().Name() == "ResumeButton")
                    input.PushTap(element->ScreenRect().Center());
            }
        }
        if (_pausedFrames > _framesHeld && !menus->IsPaused()) _resumed = true;
    }

    /// The flight is the camera's watch of the ball; the volley, the battle's phase.
    bool InPhase(platform::World& world) const {
        if (_phase == "flight") return Bot::CameraState(world) == "BallWatch";
        return BattleRun::PhaseOf(world) == _phase;
    }

    bool Paused() const { return _pausedFrames >= 0; }
    bool Resumed() const { return _resumed; }
    bool TimeMoved() const { return _timeMoved; }

private:
    std::string _phase;
    int _framesIn;
    int _framesHeld;
    int _framesInPhase = 0;
    int _pausedFrames = -1;
    double _timeAtPause = 0.0;
    double _fixedAtPause = 0.0;
    bool _timeMoved = false;
    bool _resumed = false;
};

TEST(BattlePause, APauseMidFlightOrMidVolleyLeavesTheBattleAsItWouldHaveGone) {
    const BattleOutcome plain = BattleRun::Play(SIEGEBALL_SOURCE_ASSETS, 1, 7, Bot::Kind::Aimer, 900.0);
    ASSERT_NE(plain.outcome, "stuck") << plain.ToJson();
    // Mid-flight: the ball bounces down the field; mid-volley: the arrows are in the air.
    for (const char* phase : {"flight", "volley"}) {
        SCOPED_TRACE(phase);
        PauseOnce hand(phase, 40, 180);
        const BattleOutcome paused = BattleRun::Play(SIEGEBALL_SOURCE_ASSETS, 1, 7, Bot::Kind::Aimer, 900.0,
                                                     [&hand](platform::World& world) { hand(world); });
        EXPECT_TRUE(hand.Paused());
        EXPECT_TRUE(hand.Resumed());
        EXPECT_FALSE(hand.TimeMoved()) << "game time ran under the pause overlay";
        EXPECT_EQ(WithoutWallTime(paused.ToJson()), WithoutWallTime(plain.ToJson()));
    }
}

}  // namespace
