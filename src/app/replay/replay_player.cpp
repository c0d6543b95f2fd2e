/*
 * Drives a recorded battle through the live game and checks it against the recording. For each
 * frame BeforeFrame sets the time scale, ProcessInput delivers the steps that are due and EndFrame
 * compares hashes. Nothing is played or checked until the watch reports a battle, and nothing
 * after done_ is set. Steps and marks are each walked by an index that only moves forward, so both
 * lists must be ordered by tick.
 */
#include "app/replay/replay_player.h"

#include <utility>

#include "app/replay/battle_state_hash.h"
#include "core/replays/player_input_channel.h"
#include "core/teams/player/player_bastion_shoot_slingshot_input.h"
#include "core/ui/screens/game/launcher_touch_input.h"
#include "platform/content/content_loader.h"
#include "platform/input/input.h"
#include "platform/scene/world.h"

namespace app::replay {

using Core::Replays::PlayerInput;

ReplayPlayer::ReplayPlayer(platform::World& world, Replay replay)
    : world_(world), replay_(std::move(replay)), watch_(world) {
    // In the order the recording world had them: levels load, then the pointer is delivered.
    world_.Service<platform::ContentLoader>();
    world_.Service<platform::Input>();
    world_.AddSystem(*this);
    world_.Service<Core::Replays::PlayerInputChannel>().SetScreenPointerBlocked(true);
    world_.Time().fixedDeltaTime = replay_.physicsStep;
    world_.Time().maxFixedStepsPerFrame = replay_.maxPhysicsSteps;
}

ReplayPlayer::~ReplayPlayer() {
    world_.Service<Core::Replays::PlayerInputChannel>().SetScreenPointerBlocked(false);
    world_.RemoveSystem(*this);
}

void ReplayPlayer::BeforeFrame() {
    if (!begun_) return;
    // The steps of the coming frame that change the scale hold for all of it.
    const long tick = watch_.Tick() + 1;
    // Looks ahead without moving nextStep_, which ProcessInput advances. With the watch at tick
    // 119, a pause at tick 120 is set here, and of several changes in one tick the last holds.
    for (std::size_t i = nextStep_; i < replay_.steps.size() && replay_.steps[i].tick <= tick; ++i) {
        if (replay_.steps[i].timeScale) scale_ = replay_.steps[i].scale;
    }
    world_.Time().timeScale = scale_;
}

void ReplayPlayer::ProcessInput() {
    if (done_) return;
    // True means that a new battle was found. The first one starts the replay; a second is a
    // divergence.
    if (watch_.Sync()) {
        if (begun_) {
            Differ(watch_.Seconds());  // the game began another battle within this one
            return;
        }
        begun_ = true;
    }
    if (!begun_) return;
    const long tick = watch_.Tick();
    while (nextStep_ < replay_.steps.size() && replay_.steps[nextStep_].tick <= tick)
        Deliver(replay_.steps[nextStep_++]);
}

void ReplayPlayer::Deliver(const Replay::Step& step) {
    if (step.timeScale) return;  // set before the frame
    const PlayerInput& input = step.input;
    switch (input.kind) {
        case PlayerInput::Kind::DragBegin:
        case PlayerInput::Kind::Drag:
        case PlayerInput::Kind::DragEnd: {
            // The screen reaches only an active input; so does the replay.
            auto* launcher = world_.FindObjectOfType<Core::UI::Screens::Game::LauncherTouchInput>();
            // With no such object the step is dropped, not kept for later; a difference this makes
            // shows up in the hashes.
            if (launcher == nullptr) return;
            if (input.kind == PlayerInput::Kind::DragBegin) launcher->BeginDrag();
            if (input.kind == PlayerInput::Kind::Drag) launcher->DragTo(input.point);
            if (input.kind == PlayerInput::Kind::DragEnd) launcher->EndDrag();
            return;
        }
        case PlayerInput::Kind::AimDown:
        case PlayerInput::Kind::AimMove:
        case PlayerInput::Kind::AimUp: {
            auto* aim = world_.FindObjectOfType<Core::Teams::Player::PlayerBastionShootSlingshotInput>();
            if (aim == nullptr) return;
            if (input.kind == PlayerInput::Kind::AimDown) aim->PressAt(input.point);
            if (input.kind == PlayerInput::Kind::AimMove) aim->MoveTo(input.point);
            if (input.kind == PlayerInput::Kind::AimUp) aim->Release();
            return;
        }
    }
}

void ReplayPlayer::EndFrame() {
    if (done_ || !begun_) return;
    const long tick = watch_.Tick();
    while (nextMark_ < replay_.trail.size() && replay_.trail[nextMark_].tick <= tick) {
        const Replay::Mark& mark = replay_.trail[nextMark_++];
        // With marks at 60 and 120 nothing is compared from tick 61 to 119. A mark whose tick has
        // already gone by can no longer be checked and counts as a difference.
        if (mark.tick == tick && BattleStateHash::Of(world_) == mark.hash) continue;
        Differ(mark.seconds);
        return;
    }
    const bool ended = watch_.Ended();
    if (tick < replay_.end.tick) {
        // Ended before its time: it went differently from the first mark still to come.
        if (ended)
            Differ(nextMark_ < replay_.trail.size() ? replay_.trail[nextMark_].seconds : replay_.end.seconds);
        return;
    }
    finalHash_ = BattleStateHash::Of(world_);
    // A battle still running at the end tick is "abandoned" only if the recording says so,
    // otherwise "stuck". A recorded win that is still being fought thus ends as "stuck" and
    // diverges just below.
    outcome_ = ended ? watch_.Outcome() : (replay_.outcome == "abandoned" ? "abandoned" : "stuck");
    done_ = true;
    if (finalHash_ != replay_.end.hash || outcome_ != replay_.outcome) {
        diverged_ = true;
        // The trail matched up to here, so the end is the first point known to differ.
        divergedAt_ = replay_.end.seconds;
    }
}

// Stops the replay at the first difference; done_ keeps later frames from overwriting the result.
void ReplayPlayer::Differ(double seconds) {
    diverged_ = true;
    divergedAt_ = seconds;
    done_ = true;
    finalHash_ = BattleStateHash::Of(world_);
    outcome_ = watch_.Ended() ? watch_.Outcome() : "unfinished";
}

}  // namespace app::replay
