/*
 * Moves a warrior to its slot one frame at a time and hands it back to physics on arrival. `Feed`
 * only records the target, the delay and a speed; `Update` then counts the delay down, steps the
 * warrior along and finishes the feed. Both initialisers belong before that: without the warrior
 * `Update` does nothing, and without the effects registry the arrival throws.
 */
#include "core/bastions/warriors/warrior_default_self_feeder.h"

#include "core/bastions/warriors/i_warrior.h"
#include "core/fx/fx_player.h"
#include "core/sounds/game_sound_player.h"
#include "platform/base/error.h"
#include "platform/content/field_rules.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"
#include "platform/time/game_time.h"

SIEGEBALL_COMPONENT(Core::Bastions::Warriors::WarriorDefaultSelfFeeder, "WarriorDefaultSelfFeeder")

namespace Core::Bastions::Warriors {

void WarriorDefaultSelfFeeder::Reflect(platform::TypeBuilder<WarriorDefaultSelfFeeder>& type) {
    type.Field("_speed", &WarriorDefaultSelfFeeder::_speed)
        .Rule(platform::FieldRules::NotNegative)
        .Field("_walkSeconds", &WarriorDefaultSelfFeeder::_walkSeconds)
        .Rule(platform::FieldRules::NotNegative)
        .Field("_distanceToReachDestination", &WarriorDefaultSelfFeeder::_distanceToReachDestination)
        .Rule(platform::FieldRules::NotNegative)
        .Field("_rigidbody", &WarriorDefaultSelfFeeder::_rigidbody)
        .Rule(platform::FieldRules::NotEmpty)
        .Required()
        .Field("_warriorColliders", &WarriorDefaultSelfFeeder::_warriorColliders)
        .Field("_spawnFXName", &WarriorDefaultSelfFeeder::_spawnFXName)
        .Rule(platform::FieldRules::NotEmpty);
}

void WarriorDefaultSelfFeeder::Initialize(IWarrior& warrior) {
    _selfWarrior.Reset(&warrior);
    _isInitialized = true;
}

void WarriorDefaultSelfFeeder::InitializeFXUser(const FX::FXPlayer& fxPlayer) {
    _fxPlayer = &fxPlayer;
}

void WarriorDefaultSelfFeeder::Feed(platform::Vec3 startPosition, platform::Vec3 endPosition, float delay,
                                    FeedDone done) {
    GetObject().SetPosition(startPosition);
    _onDone = std::move(done);
    _endPosition = endPosition;
    _waitLeft = delay;
    const float distance = platform::Vec3::Distance(startPosition, endPosition);
    // A way of 12 units with `_walkSeconds` at 3 gives 4 units a second; with 0 it goes at
    // `_speed`, so the default of 10 takes 1.2 seconds. Testing for more than zero also keeps the
    // division from dividing by zero.
    _walkSpeed = _walkSeconds > 0.0f ? distance / _walkSeconds : _speed;
    _isPlaying = true;
    // Kinematic and without colliders, the warrior is neither pulled down by gravity nor stopped
    // by what stands in its way; `OnMovementDone` undoes both.
    Body().SetIsKinematic(true);
    ToggleCollision(false);
}

void WarriorDefaultSelfFeeder::ForceFeed(platform::Vec3 endPosiotion) {
    GetObject().SetPosition(endPosiotion);
    Body().SetIsKinematic(false);
}

void WarriorDefaultSelfFeeder::ToggleCollision(bool enabled) {
    for (const platform::Ref<platform::Collider>& collider : _warriorColliders) {
        if (platform::Collider* c = collider.Get()) c->SetEnabled(enabled);
    }
}

void WarriorDefaultSelfFeeder::Update() {
    if (!_isInitialized || !_isPlaying) return;
    if (_waitLeft > 0.0f) {
        // Time left over is not carried into the walk: a delay of 0.05 at 0.02 a frame waits three
        // frames, and walking starts on the fourth.
        _waitLeft -= Time().deltaTime;
        return;
    }
    MoveToEndPosition();
}

void WarriorDefaultSelfFeeder::MoveToEndPosition() {
    platform::SceneObject& object = GetObject();
    const platform::Vec3 start = object.Position();
    object.SetPosition(platform::Vec3::MoveTowards(start, _endPosition, _walkSpeed * Time().deltaTime));
    // Judged on where the warrior stood before this frame's step, so arrival is reported the
    // frame after it lands.
    if (platform::Vec3::Distance(start, _endPosition) <= _distanceToReachDestination) OnMovementDone();
}

void WarriorDefaultSelfFeeder::OnMovementDone() {
    // The callback is kept: a warrior that arrives again without a new feed reports again.
    if (_onDone) {
        // The callback runs while the warrior is still kinematic and marked as playing. It must
        // not start a new feed from here, because the lines below would end that feed at once.
        if (IWarrior* warrior = _selfWarrior.Get()) _onDone(*warrior);
    }
    _isPlaying = false;
    Body().SetIsKinematic(false);
    ToggleCollision(true);
    if (_fxPlayer == nullptr)
        throw platform::NullReferenceError("WarriorDefaultSelfFeeder has no effects registry");
    _fxPlayer->Create(_spawnFXName).AtPosition(GetObject().Position()).StopAfter(kSpawnFXTime).Play();
    Sounds::GameSoundPlayer::Of(GetWorld()).WarriorArrived(GetObject().Position());
}

platform::RigidBody& WarriorDefaultSelfFeeder::Body() const {
    return _rigidbody.Value();
}

}  // namespace Core::Bastions::Warriors
