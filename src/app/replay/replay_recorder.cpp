#include "app/replay/replay_recorder.h"

#include <cmath>
#include <utility>

#include "app/replay/battle_state_hash.h"
#include "core/game.h"
#include "core/replays/player_input_channel.h"
#include "platform/content/content_loader.h"
#include "platform/input/input.h"
#include "platform/scene/world.h"

namespace app::replay {

ReplayRecorder::ReplayRecorder(platform::World& world, Setup setup)
    : world_(world), setup_(std::move(setup)), watch_(world) {
    // Those that load levels and deliver the pointer take their turns in a frame before this.
    world_.Service<platform::ContentLoader>();
    world_.Service<platform::Input>();
    world_.AddSystem(*this);
    inputToken_ = world_.Service<Core::Replays::PlayerInputChannel>().Reached.Subscribe(
        [this](const Core::Replays::PlayerInput& input) { OnInput(input); });
}

ReplayRecorder::~ReplayRecorder() {
    world_.Service<Core::Replays::PlayerInputChannel>().Reached.Unsubscribe(inputToken_);
    world_.RemoveSystem(*this);
}

void ReplayRecorder::Sync() {
    if (!watch_.Sync()) return;
    // The game went on to another battle: the one before was left before its end.
    // Under a second of it has nothing to check a replay against: it is dropped.
    if (current_ && !current_->trail.empty()) Hand("abandoned", current_->trail.back());
    Begin();
}

void ReplayRecorder::Begin() {
    Replay replay;
    replay.gameVersion = setup_.gameVersion;
    replay.contentDigest = setup_.contentDigest;
    const Core::Game* game = watch_.Game();
    replay.level = game->CurrentLevelIndex() + 1;
    replay.seed = game->CurrentBattleSeed();
    replay.physicsStep = world_.Time().fixedDeltaTime;
    replay.maxPhysicsSteps = world_.Time().maxFixedStepsPerFrame;
    replay.origin = setup_.origin;
    replay.window = setup_.window;
    current_ = std::move(replay);
    scale_ = 1.0f;
    nextMarkSecond_ = 1;
}

void ReplayRecorder::OnInput(const Core::Replays::PlayerInput& input) {
    Sync();
    if (!current_ || watch_.Ended()) return;
    Replay::Step step;
    step.tick = watch_.Tick();
    step.input = input;
    current_->steps.push_back(step);
}

void ReplayRecorder::ProcessInput() {
    Sync();
    if (!current_ || watch_.Ended()) return;
    // The scale this frame runs at; a pause is a scale of 0.
    const float scale = world_.Time().timeScale;
    if (scale == scale_) return;
    scale_ = scale;
    Replay::Step step;
    step.tick = watch_.Tick();
    step.timeScale = true;
    step.scale = scale;
    current_->steps.push_back(step);
}

void ReplayRecorder::EndFrame() {
    Sync();
    if (!current_) return;
    if (watch_.Seconds() + 1e-9 >= static_cast<double>(nextMarkSecond_)) Mark();
    if (watch_.Ended()) Finish(watch_.Outcome());
}

void ReplayRecorder::Mark() {
    current_->trail.push_back({watch_.Tick(), watch_.Seconds(), BattleStateHash::Of(world_)});
    nextMarkSecond_ = static_cast<long>(std::floor(watch_.Seconds() + 1e-9)) + 1;
}

void ReplayRecorder::Finish(const std::string& outcome) {
    if (!current_) return;
    Hand(outcome, {watch_.Tick(), watch_.Seconds(), BattleStateHash::Of(world_)});
}

void ReplayRecorder::Hand(const std::string& outcome, const Replay::Mark& end) {
    current_->outcome = outcome;
    current_->end = end;
    last_ = std::move(current_);
    current_.reset();
    if (setup_.finished) setup_.finished(*last_);
}

}  // namespace app::replay
