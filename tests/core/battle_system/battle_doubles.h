/*
 * Test doubles for both sides of a battle, wired together through public fields. Starting a throw,
 * an aim or an attack stores the callbacks it was given, and a later call from the test
 * (`Release`, `Land`, `Aim`, `FinishAttack`) fires them, so a battle advances one known step at a
 * time. The pointers to journal, world, owner, bastion and team data start out null and are used
 * without a check, so they have to be filled in before use. What happened is read from the shared
 * journal and the recorded fields.
 */
#pragma once

// Scripted sides of a battle for the turn machine's tests: teams, bastions, warriors, balls
// and inputs that do what the contracts promise, step by step when the test says so.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ball_system/i_ball.h"
#include "core/ball_system/i_ball_factory.h"
#include "core/ball_system/launch/i_launcher.h"
#include "core/ball_system/launch/i_launcher_input.h"
#include "core/bastions/attack_terms.h"
#include "core/bastions/bastion_unit_spawnpoint.h"
#include "core/bastions/i_bastion.h"
#include "core/bastions/warriors/i_warrior.h"
#include "core/bastions/warriors/i_warrior_self_feeder.h"
#include "core/bastions/warriors/i_warriors_factory.h"
#include "core/battle_system/i_arrow_type_display.h"
#include "core/battle_system/i_bastion_warriors_display.h"
#include "core/battle_system/i_battle_displays.h"
#include "core/battle_system/i_point_collecting_effect.h"
#include "core/camera_system/camera_anchor.h"
#include "core/points/point_object.h"
#include "core/teams/i_bastion_shoot_slingshot_input.h"
#include "core/teams/i_team.h"
#include "core/teams/team_ball_throw_result.h"
#include "core/teams/team_data.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace battle_doubles {

using Core::Bastions::WarriorType;

/// Every notable call, in order, across all doubles of one test ("Blue reset", ...).
using Journal = std::vector<std::string>;

// Puts the anchor on a new child object named after its parent; a ball's is called "Ball anchor".
inline Core::CameraSystem::CameraAnchor& AddAnchor(platform::SceneObject& object) {
    return object.GetWorld()
        .CreateObject(object.Name() + " anchor", &object)
        .AddComponent<Core::CameraSystem::CameraAnchor>();
}

// Declared ahead because the feeder points to its warrior while the warrior holds the feeder by
// value. For the same reason the feeder's two methods are defined below Warrior, where its members
// are known.
class Warrior;

/// Walks a warrior in on the test's say-so, or at once.
class SelfFeeder : public Core::Bastions::Warriors::IWarriorSelfFeeder {
public:
    void Feed(platform::Vec3 startPosition, platform::Vec3 endPosition, FeedDone done) override;
    void ForceFeed(platform::Vec3 endPosition) override;

    // Not owned. It has to be set before the warrior is fed or placed; WarriorsFactory::Create
    // does that.
    Warrior* owner = nullptr;
    // When true, `done` runs inside Feed and `pending` stays empty. When false, the walk lasts
    // until the test calls `pending` with the warrior.
    bool arriveAtOnce = true;
    platform::Vec3 start;
    platform::Vec3 end;
    FeedDone pending;
};

class Warrior : public platform::Component, public Core::Bastions::Warriors::IWarrior {
public:
    platform::Event<IWarrior&>& Died() override { return died; }
    Core::Bastions::Warriors::IWarriorSelfFeeder& SelfFeeder() override { return feeder; }
    Core::Bastions::WarriorType WarriorType() const override { return type; }
    void AttachToSpawnPoint(Core::Bastions::BastionUnitSpawnpoint& spawnpoint, platform::Quat) override {
        spawnpoint.AttachWarrior(*this);
    }
    // Calls neither callback: in these doubles the timing of an attack belongs to Bastion, not to
    // its warriors.
    void Attack(const Core::Bastions::AttackTerms&, AttackCallback, AttackCallback) override {}
    void DestroySelf() override {
        journal->push_back("warrior destroyed");
        GetWorld().Destroy(GetObject());
    }

    platform::Event<IWarrior&> died;
    // Needs the namespace in front because the method of the same name hides the class inside this
    // scope. The same goes for the enum type on the next line.
    battle_doubles::SelfFeeder feeder;
    Core::Bastions::WarriorType type = Core::Bastions::WarriorType::Stickman;
    Journal* journal = nullptr;
};

// Start and end are recorded in both modes. The object isn't moved here: arriving means just that
// `done` is called.
inline void SelfFeeder::Feed(platform::Vec3 startPosition, platform::Vec3 endPosition, FeedDone done) {
    start = startPosition;
    end = endPosition;
    if (arriveAtOnce) {
        done(*owner);
        return;
    }
    pending = std::move(done);
}

// Moves the object but reports to nobody, as there is no callback; `start` keeps its earlier
// value.
inline void SelfFeeder::ForceFeed(platform::Vec3 endPosition) {
    end = endPosition;
    owner->GetObject().SetPosition(endPosition);
}

/// A bastion with typed slots; its attack starts at once and is done when the test says so.
class Bastion : public platform::Component, public Core::Bastions::IBastion {
public:
    platform::Event<IBastion&, float>& HealthChanged() override { return healthChanged; }
    platform::Event<IBastion&>& WarriorsCountChanged() override { return warriorsCountChanged; }
    std::vector<Core::Bastions::Warriors::IWarrior*> Warriors() const override {
        // Rebuilt from the slots at each call, in the order of AddSlot, so a slot that has lost
        // its warrior drops out without any bookkeeping here.
        std::vector<Core::Bastions::Warriors::IWarrior*> warriors;
        for (auto* slot : slots) {
            if (slot->Warrior() != nullptr) warriors.push_back(slot->Warrior());
        }
        return warriors;
    }
    platform::Vec3 Position() const override { return GetObject().Position(); }
    platform::Vec3 WarriorsDefaultRotation() const override { return {}; }
    // Follows `alive` alone. Setting that flag raises no HealthChanged, so a test that needs the
    // event has to raise it.
    float Health() const override { return alive ? 1.0f : 0.0f; }
    int InitialWarriorsCount() const override { return initialWarriors; }
    bool IsAlive() const override { return alive; }
    Core::CameraSystem::CameraAnchor* CameraAnchor() const override { return anchor; }
    void Initialize() override {}
    // Throws when no slot of the warrior's type is free, and then the count event isn't raised.
    // Otherwise listeners run after the warrior has been attached.
    void AddWarrior(Core::Bastions::Warriors::IWarrior& warrior) override {
        GetFreeSpawnpoint(warrior.WarriorType()).AttachWarrior(warrior);
        warriorsCountChanged.Raise(*this);
    }
    bool HasFreeSpawnpoints(Core::Bastions::WarriorType type) const override { return Free(type) != nullptr; }
    Core::Bastions::BastionUnitSpawnpoint& GetFreeSpawnpoint(
        Core::Bastions::WarriorType type) const override {
        // Callers should ask HasFreeSpawnpoints first; both go through Free, so their answers
        // agree.
        auto* slot = Free(type);
        if (slot == nullptr) throw platform::ArgumentOutOfRangeError("no free slot");
        return *slot;
    }
    platform::Vec3 GetBastionAttackPoint() const override { return Position(); }
    void Attack(IBastion& bastion, const Core::Bastions::AttackTerms& attackTerms,
                AttackCallback attackStarted, AttackCallback attackDone) override {
        // For a bastion named Blue this gives "Blue attacks", or "Blue attacks explosively" when
        // the terms say so. The ending " a stranger" appears when the terms name another bastion
        // than the one passed in, which makes a mismatch visible in the journal.
        journal->push_back(name + " attacks" + (attackTerms.IsExplosive ? " explosively" : "") +
                           (attackTerms.AttackBastion.Get() == &bastion ? "" : " a stranger"));
        lastTerms = attackTerms;
        if (attackStarted) attackStarted(*this);
        // Stored after `attackStarted` has returned, so FinishAttack can be called from then on,
        // but not from within that callback.
        pendingDone = std::move(attackDone);
    }
    void DestroySelf() override { journal->push_back(name + " bastion destroyed"); }

    /// The attack is over; `defenderDies` knocks the other bastion out first.
    void FinishAttack() {
        // The callback is moved out and the field cleared before the call, because the call can
        // carry the battle on to a new attack whose callback lands in the same field; clearing
        // afterwards would drop it. No `alive` flag changes here, so a test sets that beforehand.
        AttackCallback done = std::move(pendingDone);
        pendingDone = nullptr;
        done(*this);
    }

    Core::Bastions::BastionUnitSpawnpoint& AddSlot(Core::Bastions::WarriorType type, platform::Vec3 at) {
        platform::SceneObject& object = GetWorld().CreateObject(name + " slot", &GetObject());
        object.SetPosition(at);
        auto& slot = object.AddComponent<Core::Bastions::BastionUnitSpawnpoint>();
        slot.SetType(type);
        slots.push_back(&slot);
        return slot;
    }

    platform::Event<IBastion&, float> healthChanged;
    platform::Event<IBastion&> warriorsCountChanged;
    std::vector<Core::Bastions::BastionUnitSpawnpoint*> slots;
    Core::CameraSystem::CameraAnchor* anchor = nullptr;
    int initialWarriors = 0;
    bool alive = true;
    std::string name;
    Journal* journal = nullptr;
    // A copy of the terms of the latest attack, for the test to inspect.
    Core::Bastions::AttackTerms lastTerms;
    AttackCallback pendingDone;

private:
    Core::Bastions::BastionUnitSpawnpoint* Free(Core::Bastions::WarriorType type) const {
        // The first match in the order of AddSlot wins. With two stickman slots and the first one
        // busy, the second is returned; with both busy, null.
        for (auto* slot : slots) {
            if (slot->Type() == type && !slot->IsBusy()) return slot;
        }
        return nullptr;
    }
};

class WarriorsFactory : public Core::Bastions::Warriors::IWarriorsFactory {
public:
    void LoadAll() override {}
    // Sets the warrior up fully before handing it out, so that its feeder already has an owner
    // when Feed is called. The effect player isn't used.
    Core::Bastions::Warriors::IWarrior& Create(Core::Bastions::WarriorType type, const Core::FX::FXPlayer&,
                                               Core::Bastions::IBastion& bastion) override {
        auto& object = world->CreateObject("Warrior");
        auto& warrior = object.AddComponent<Warrior>();
        warrior.type = type;
        warrior.feeder.owner = &warrior;
        warrior.feeder.arriveAtOnce = arriveAtOnce;
        warrior.journal = journal;
        // Not owned, and not taken out when the warrior is destroyed, so the list counts all that
        // were made.
        created.push_back(&warrior);
        // The reference cast throws std::bad_cast if the bastion isn't the double from this
        // header, whose `name` the line needs.
        journal->push_back("warrior made for " + dynamic_cast<Bastion&>(bastion).name);
        return warrior;
    }

    platform::World* world = nullptr;
    Journal* journal = nullptr;
    bool arriveAtOnce = true;
    std::vector<Warrior*> created;
};

// Keeps its position in the scene object but has no motion: the velocity reads as zero, and
// freezing, aiming and launching do nothing. Duplicating returns the same ball, which agrees with
// the fixed count of one in flight.
class Ball : public platform::Component, public Core::BallSystem::IBall {
public:
    Core::CameraSystem::CameraAnchor* CameraAnchor() const override { return anchor; }
    platform::Event<IBall&>& EnteredRespawnZone() override { return entered; }
    platform::Vec3 Position() const override { return GetObject().Position(); }
    void SetPosition(platform::Vec3 position) override { GetObject().SetPosition(position); }
    platform::Vec3 Velocity() const override { return {}; }
    void SetVelocity(platform::Vec3) override {}
    void ToggleFreeze(bool) override {}
    void LookAt(platform::Vec2) override {}
    void Launch(float) override {}
    IBall& Dublicate() override { return *this; }
    void OnBallEnteredRespawnZone(Core::LevelEnviroment::BallZones::BallRespawnZone&) override {}
    void OnBallHittedPoint(Core::Points::PointObject&) override {}
    void OnAttackStart(std::shared_ptr<Core::Teams::TeamBallThrowResult>) override {}
    std::shared_ptr<Core::Teams::TeamBallThrowResult> OnAttackEnd() override { return nullptr; }
    void DestroySelf() override { GetWorld().Destroy(GetObject()); }
    int BallsInFlight() const override { return 1; }
    bool TakeCopyCapWarning() override { return false; }

    platform::Event<IBall&> entered;
    Core::CameraSystem::CameraAnchor* anchor = nullptr;
};

class BallFactory : public Core::BallSystem::IBallFactory {
public:
    // Each ball gets its own anchor, so CameraAnchor() isn't null for balls made here.
    Core::BallSystem::IBall& Create() override {
        auto& object = world->CreateObject("Ball");
        auto& ball = object.AddComponent<Ball>();
        ball.anchor = &AddAnchor(object);
        return ball;
    }
    platform::World* world = nullptr;
};

// The events are plain fields so that a test can raise them. Toggling is ignored, so they work
// whether the input was switched on or off.
class LauncherInput : public platform::Component, public Core::BallSystem::Launch::ILauncherInput {
public:
    platform::Event<>& Released() override { return released; }
    platform::Event<platform::Vec2>& Drag() override { return drag; }
    void ToggleInput(bool) override {}
    platform::Event<> released;
    platform::Event<platform::Vec2> drag;
};

/// Aims when the test calls `Aim`.
class ShootInput : public Core::Teams::IBastionShootSlingshotInput {
public:
    void Enable(ShootResultCallback shootResult, Core::Bastions::IBastion&,
                Core::Bastions::IBastion&) override {
        journal->push_back(name + " aiming enabled");
        pending = std::move(shootResult);
    }
    void Disable() override {
        journal->push_back(name + " aiming disabled");
        pending = nullptr;
    }
    void Aim(platform::Vec2 direction, float power) {
        // Works on a copy because the shot may lead to Disable, which clears `pending` while the
        // callback is still running. An Enable has to come first, or there is nothing to call.
        ShootResultCallback shoot = pending;
        shoot(Core::Teams::BastionShootSlingshotResult(direction, power));
    }

    ShootResultCallback pending;
    std::string name;
    Journal* journal = nullptr;
};

/// A side whose throws happen when the test says: `Release`, `Collect`, `Land`.
class Team : public platform::Component, public Core::Teams::ITeam {
public:
    platform::Event<Core::BallSystem::IBall&, const ThrowResult&>& BallLaunched() override {
        return ballLaunched;
    }
    Core::BallSystem::Launch::ILauncherInput& LauncherInput() const override { return *launcherInput; }
    Core::Teams::IBastionShootSlingshotInput& BastionShootSlingshotInput() const override {
        // The getter is const but has to return a mutable reference to a member held by value,
        // hence the cast; it is well defined as long as the Team itself isn't a const object. The
        // two factory getters below do the same.
        return const_cast<ShootInput&>(shootInput);
    }
    // Null until SetLauncher has been called.
    Core::BallSystem::Launch::ILauncher* Launcher() const override { return launcher.Get(); }
    Core::Bastions::IBastion& Bastion() const override { return *bastion; }
    Core::Bastions::Warriors::IWarriorsFactory& WarriorsFactory() const override {
        return const_cast<battle_doubles::WarriorsFactory&>(warriorsFactory);
    }
    Core::BallSystem::IBallFactory& BallFactory() const override {
        return const_cast<battle_doubles::BallFactory&>(ballFactory);
    }
    Core::Teams::TeamData& TeamData() const override { return *teamData; }
    void SetLauncher(Core::BallSystem::Launch::ILauncher& given) override { launcher.Reset(&given); }
    // Nothing is thrown yet: the ball and both callbacks wait here for Release and Land.
    void ThrowBall(Core::BallSystem::IBall& ball, ThrowStarted started, ThrowEnded ended) override {
        journal->push_back(name + " throws");
        currentBall = &ball;
        onStarted = std::move(started);
        onEnded = std::move(ended);
    }
    void ResetSelf() override { journal->push_back(name + " reset"); }

    // Needs an earlier ThrowBall. Each throw gets a new record, which goes to the BallLaunched
    // listeners first and then to the start callback.
    void Release() {
        result = std::make_shared<Core::Teams::TeamBallThrowResult>(platform::Ref<ITeam>(this));
        ballLaunched.Raise(*currentBall, result);
        ThrowStarted started = std::move(onStarted);
        onStarted = nullptr;
        started(*currentBall, result);
    }
    // Writes to the record of the latest Release; before the first one there is no record. After
    // Land the same record still takes points.
    void Collect(Core::Points::PointObject& point) { result->AddPoint(point); }
    // Ending a throw can run on to this team's next ThrowBall, so `onEnded` is cleared before the
    // call. The record stays in `result` until the next Release replaces it.
    void Land() {
        ThrowEnded ended = std::move(onEnded);
        onEnded = nullptr;
        ended(result);
    }

    platform::Event<Core::BallSystem::IBall&, const ThrowResult&> ballLaunched;
    battle_doubles::LauncherInput* launcherInput = nullptr;
    ShootInput shootInput;
    platform::Ref<Core::BallSystem::Launch::ILauncher> launcher;
    battle_doubles::Bastion* bastion = nullptr;
    battle_doubles::WarriorsFactory warriorsFactory;
    battle_doubles::BallFactory ballFactory;
    Core::Teams::TeamData* teamData = nullptr;
    std::string name;
    Journal* journal = nullptr;
    Core::BallSystem::IBall* currentBall = nullptr;
    ThrowStarted onStarted;
    ThrowEnded onEnded;
    ThrowResult result;
};

/// The displays, written down in the journal.
class Displays : public Core::BattleSystem::IBattleDisplays,
                 public Core::BattleSystem::IPointCollectingEffect,
                 public Core::BattleSystem::IBastionWarriorsDisplay,
                 public Core::BattleSystem::IArrowTypeDisplay {
public:
    // One object plays all four roles: each getter returns it under another interface, so a single
    // journal shows how the calls to them interleave.
    Core::BattleSystem::IPointCollectingEffect& PointCollectingEffect() override { return *this; }
    Core::BattleSystem::IBastionWarriorsDisplay& BastionWarriorsDisplay() override { return *this; }
    Core::BattleSystem::IArrowTypeDisplay& ArrowTypeDisplay() override { return *this; }
    void ResetSelf() override { journal->push_back("displays reset"); }
    // `team` has to be a battle_doubles::Team, as the name is read from the double; with another
    // ITeam the cast throws.
    void PlayCollecting(Core::Points::PointObject& point, Core::Teams::ITeam& team) override {
        journal->push_back("collecting " + point.GetObject().Name() + " for " +
                           dynamic_cast<Team&>(team).name);
    }
    void OnBattleStart(const std::vector<Core::Teams::ITeam*>& teams) override {
        journal->push_back("counters for " + std::to_string(teams.size()) + " teams");
    }
    void Show(bool isExplosive) override {
        journal->push_back(isExplosive ? "badge explosive" : "badge plain");
    }
    void Hide() override { journal->push_back("badge hidden"); }

    Journal* journal = nullptr;
};

}  // namespace battle_doubles
