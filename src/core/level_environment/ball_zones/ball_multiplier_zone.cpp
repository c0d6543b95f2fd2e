/*
 * Duplicates a ball when it leaves the gate and keeps a short-lived record of each copy, so that a
 * copy born overlapping the gate is not duplicated by its own first exit. The exit handler adds
 * the record, the enter handler flags it if the overlap starts early enough, and the fixed step
 * ages it and drops it.
 */
#include "core/level_environment/ball_zones/ball_multiplier_zone.h"

#include <algorithm>

#include "core/ball_system/i_ball.h"
#include "core/sounds/game_sound_player.h"
#include "platform/base/log.h"
#include "platform/content/field_rules.h"

SIEGEBALL_COMPONENT(Core::LevelEnviroment::BallZones::BallMultiplierZone, "BallMultiplierZone")

namespace Core::LevelEnviroment::BallZones {

namespace {

// A copy that starts overlapping the gate this soon after it was made was made inside it.
constexpr int kStepsToLeaveTheGate = 2;

const platform::Object* AsObject(const Core::BallSystem::IBall& ball) {
    return dynamic_cast<const platform::Object*>(&ball);
}

}  // namespace

void BallMultiplierZone::Reflect(platform::TypeBuilder<BallMultiplierZone>& type) {
    type.Inherit<BallZone>()
        .Field("_maxBallsInFlight", &BallMultiplierZone::_maxBallsInFlight)
        .Rule(platform::FieldRules::Positive);
}

void BallMultiplierZone::OnBallEntered(Core::BallSystem::IBall& ball) {
    MadeCopy* copy = FindMadeCopy(ball);
    // An entry at `steps` 2 still counts as the overlap the copy was born with; at 3 it is an
    // ordinary pass.
    if (copy != nullptr && copy->steps <= kStepsToLeaveTheGate) copy->overlapsHere = true;
}

void BallMultiplierZone::OnBallExit(Core::BallSystem::IBall& ball) {
    if (const MadeCopy* copy = FindMadeCopy(ball); copy != nullptr && copy->overlapsHere) {
        // The copy was born overlapping this gate: leaving it is not a pass through it.
        ForgetMadeCopy(ball);
        return;
    }
    ForgetMadeCopy(ball);
    // With the default limit of 32, a copy is still made at 31 balls in flight and refused at 32.
    if (ball.BallsInFlight() >= _maxBallsInFlight) {
        if (ball.TakeCopyCapWarning()) {
            platform::Log::Warning("Multiplier gate makes no copy: " + std::to_string(_maxBallsInFlight) +
                                   " balls already in flight");
        }
        return;
    }
    Core::BallSystem::IBall& copy = ball.Dublicate();
    copy.SetPosition(ball.Position());
    copy.SetVelocity(ball.Velocity());
    Core::Sounds::GameSoundPlayer::Of(GetWorld()).BallCopied(ball.Position());
    _madeCopies.push_back(
        {platform::Ref<platform::Object>(const_cast<platform::Object*>(AsObject(copy))), 0, false});
}

void BallMultiplierZone::FixedUpdate() {
    for (MadeCopy& copy : _madeCopies) ++copy.steps;
    // Copies that are gone, or that flew clear of the gate, need no watching.
    std::erase_if(_madeCopies, [](const MadeCopy& copy) {
        // A flagged record stays however old it gets, because a slow copy may take many steps to
        // leave; an unflagged one goes when `steps` reaches 3.
        return !copy.ball || (!copy.overlapsHere && copy.steps > kStepsToLeaveTheGate);
    });
}

// The result points into `_madeCopies`, so it must not be used after a record is added or erased.
BallMultiplierZone::MadeCopy* BallMultiplierZone::FindMadeCopy(const Core::BallSystem::IBall& ball) {
    const platform::Object* object = AsObject(ball);
    for (MadeCopy& copy : _madeCopies) {
        if (copy.ball && copy.ball.Get() == object) return &copy;
    }
    return nullptr;
}

void BallMultiplierZone::ForgetMadeCopy(const Core::BallSystem::IBall& ball) {
    const platform::Object* object = AsObject(ball);
    std::erase_if(_madeCopies, [object](const MadeCopy& copy) { return copy.ball.Get() == object; });
}

}  // namespace Core::LevelEnviroment::BallZones
