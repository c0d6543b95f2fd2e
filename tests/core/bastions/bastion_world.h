#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/bastions/bastion.h"
#include "core/bastions/bastion_block.h"
#include "core/bastions/bastion_part.h"
#include "core/bastions/bastion_unit_spawnpoint.h"
#include "core/bastions/warriors/i_warrior.h"
#include "core/bastions/warriors/i_warrior_projectile.h"
#include "core/bastions/warriors/warrior_default_self_feeder.h"
#include "core/fx/fx_installer.h"
#include "core/fx/fx_player.h"
#include "core/ui/reflected_fields.h"
#include "platform/content/content_loader.h"
#include "platform/math/vec3_expect.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/time/headless_app.h"

namespace bastion_test {

using Core::Bastions::Bastion;
using Core::Bastions::BastionPart;
using Core::Bastions::BastionUnitSpawnpoint;
using Core::Bastions::WarriorType;
using Core::Bastions::Warriors::IWarrior;
using Core::Bastions::Warriors::IWarriorProjectile;

/// Each component within `tolerance` (a ten-thousandth unless told).
inline void ExpectVec(platform::Vec3 actual, platform::Vec3 expected, float tolerance = 1e-4f) {
    platform::test::ExpectNear(actual, expected, tolerance);
}

/// Something a warrior fires, as far as the bastion cares: an object the camera can follow.
class TestProjectile : public platform::Component, public IWarriorProjectile {
public:
    bool IsAllowedToDamage() const override { return true; }
    platform::SceneObject& Transform() const override { return GetObject(); }
};

/// A warrior whose share of an attack ends when the test says so. It walks into its slot with
/// the real self-feeder, so the garrison and the feeder see a warrior as they would in play.
class TestWarrior : public platform::Component, public IWarrior {
public:
    platform::Event<IWarrior&>& Died() override { return died; }
    Core::Bastions::Warriors::IWarriorSelfFeeder& SelfFeeder() override {
        return *GetComponent<Core::Bastions::Warriors::WarriorDefaultSelfFeeder>();
    }
    ::Core::Bastions::WarriorType WarriorType() const override { return type; }
    void AttachToSpawnPoint(BastionUnitSpawnpoint& spawnpoint, platform::Quat rotation) override {
        GetObject().SetPositionAndRotation(spawnpoint.Position(), rotation);
        spawnpoint.AttachWarrior(*this);
    }
    void Attack(const Core::Bastions::AttackTerms&, AttackCallback start, AttackCallback done) override {
        ++attacks;
        TestProjectile* arrow = nullptr;
        if (type != WarriorType::ExplosiveBarrel) {
            arrow = &GetWorld().CreateObject(GetObject().Name() + " arrow").AddComponent<TestProjectile>();
            projectile.Reset(arrow);
        }
        if (start) start(*this, arrow);
        pendingDone = std::move(done);
    }
    /// Ends this warrior's share of the attack, as its arrow landing would.
    void ReportDone() {
        AttackCallback done = std::move(pendingDone);
        pendingDone = nullptr;
        if (done) done(*this, projectile.Get());
    }
    void DestroySelf() override {
        ++destroyed;
        GetWorld().Destroy(GetObject());
    }
    void Die() { died.Raise(*this); }

    ::Core::Bastions::WarriorType type = WarriorType::Stickman;
    platform::Event<IWarrior&> died;
    AttackCallback pendingDone;
    platform::Ref<TestProjectile> projectile;
    int attacks = 0;
    int destroyed = 0;
};

/// A headless world with the shipped content and effects, and warriors made on demand.
class BastionWorld : public testing::Test {
protected:
    BastionWorld() {
        world.SetRethrowExceptions(true);
        auto& content = world.Service<platform::ContentLoader>();
        content.SetContentRoot(SIEGEBALL_SOURCE_ASSETS);
        Core::FX::FXInstaller installer =
            *content.LoadData<Core::FX::FXInstaller>({"data/fx_installer.json"});
        installer.LoadAllFXEffects(world);
        fxPlayer = std::make_unique<Core::FX::FXPlayer>(installer.CreateFXPlayer());
    }

    /// A shipped bastion template (not yet initialised), e.g. "outpost_player".
    Bastion& LoadBastion(const std::string& name) {
        platform::SceneObject& object =
            world.Service<platform::ContentLoader>().Instantiate({"templates/bastions/" + name + ".json"});
        return *object.GetComponent<Bastion>();
    }

public:
    /// A warrior of that type standing at `position`, its body dynamic and its collider on.
    TestWarrior& MakeWarrior(WarriorType type, platform::Vec3 position = {0, 30, 0}) {
        platform::SceneObject& object = world.CreateObject("Warrior " + std::to_string(warriors.size()));
        object.SetPosition(position);
        platform::RigidBody& body = object.AddComponent<platform::RigidBody>();
        body.SetUseGravity(false);
        platform::Collider& collider = object.AddComponent<platform::SphereCollider>();
        auto& feeder = object.AddComponent<Core::Bastions::Warriors::WarriorDefaultSelfFeeder>();
        TestWarrior& warrior = object.AddComponent<TestWarrior>();
        warrior.type = type;
        test_support::SetField(feeder, "_rigidbody", platform::Ref<platform::RigidBody>(&body));
        test_support::SetField(
            feeder, "_warriorColliders",
            std::vector<platform::Ref<platform::Collider>>{platform::Ref<platform::Collider>(&collider)});
        feeder.Initialize(warrior);
        feeder.InitializeFXUser(*fxPlayer);
        warriors.push_back(&warrior);
        return warrior;
    }

protected:
    /// Moves every block of the part a long way off, as a blast would, and lets the part see it.
    void Wreck(BastionPart& part) {
        for (const auto& block : part.Blocks()) block->GetObject().SetPosition({0, -100, 0});
        app.Step(static_cast<int>(part.Blocks().size()) * 2 + 2);
    }

    platform::HeadlessApp app;
    platform::World& world = app.GetWorld();
    std::unique_ptr<Core::FX::FXPlayer> fxPlayer;
    std::vector<TestWarrior*> warriors;
};

}  // namespace bastion_test
