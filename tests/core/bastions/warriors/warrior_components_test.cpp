/*
 * Tests how a warrior gets to its place, how its speed is capped and how it dies. The walking
 * tests hand the feeder a start, an end and a callback, then advance the app by whole frames and
 * compare position, body, collider and effects at chosen frames. The clamp test gives plain bodies
 * a velocity and reads it back one step later. The death tests call the collision and explosion
 * handlers directly and follow the outcome from the death event to the spawned ragdoll, whose
 * model and template must be set before the death component receives it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bastions/bastion_world.h"
#include "core/bastions/warriors/warrior_death.h"
#include "core/bastions/warriors/warrior_default_self_feeder.h"
#include "core/bastions/warriors/warrior_ragdoll.h"
#include "core/bastions/warriors/warrior_velocity_clamp.h"
#include "core/fx/fx_effect.h"
#include "platform/base/error.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/contact.h"

namespace bastion_test {
namespace {

using Core::Bastions::Warriors::WarriorDefaultSelfFeeder;
using platform::Vec3;

class WarriorSelfFeeder : public BastionWorld {
protected:
    WarriorDefaultSelfFeeder& FeederOf(TestWarrior& warrior) {
        return *warrior.GetComponent<WarriorDefaultSelfFeeder>();
    }
    int Arrivals() const { return arrivals; }
    // The returned callback samples the collider while the feeder is still handling the arrival.
    // Reading it after Step would be too late, since the feeder switches the collider back on
    // before that frame is over. It captures the fixture, so it must not outlive the test.
    WarriorDefaultSelfFeeder::FeedDone Count() {
        return [this](IWarrior& warrior) {
            ++arrivals;
            arrived = &warrior;
            collidersOnAtArrival = ColliderOn(static_cast<TestWarrior&>(warrior)) ? 1 : 0;
        };
    }
    static bool ColliderOn(TestWarrior& warrior) {
        return warrior.GetComponent<platform::Collider>()->IsEnabled();
    }
    // Counts only effects that are playing; an effect object that exists but is idle adds nothing.
    int SpawnEffects() {
        int count = 0;
        for (auto* effect : world.FindObjectsOfType<Core::FX::FXEffect>())
            count += effect->IsPlaying() ? 1 : 0;
        return count;
    }

    int arrivals = 0;
    IWarrior* arrived = nullptr;
    // Stays at -1 until an arrival is reported, then holds 0 for a disabled collider or 1 for an
    // enabled one, so "never arrived" can't pass for "arrived with colliders off".
    int collidersOnAtArrival = -1;
};

TEST_F(WarriorSelfFeeder, WalksStraightInWithoutCollidingAndArrivesInTheFirstFrameThatStartsClose) {
    TestWarrior& warrior = MakeWarrior(WarriorType::Stickman, {50, 50, 50});
    WarriorDefaultSelfFeeder& feeder = FeederOf(warrior);
    // 10.05 units at 10 units/s, 1/6 unit a frame: 58 steps leave 0.383 (within 0.5), so the
    // arrival comes in the 59th frame, after its step.
    feeder.Feed({0, 1, 0}, {10.05f, 1, 0}, 0.0f, Count());
    ExpectVec(warrior.GetObject().Position(), {0, 1, 0});
    EXPECT_TRUE(warrior.GetComponent<platform::RigidBody>()->IsKinematic());
    EXPECT_FALSE(ColliderOn(warrior));

    app.Step(58);
    EXPECT_EQ(Arrivals(), 0);
    EXPECT_NEAR(warrior.GetObject().Position().x, 58.0f / 6.0f, 1e-3f);
    EXPECT_FALSE(ColliderOn(warrior)) << "no arrow may kill a warrior on its way in";
    EXPECT_EQ(SpawnEffects(), 0);

    // After 57 steps 0.55 units were left, still more than 0.5, so the frame before this one could
    // not report. This one starts at 0.383, moves another 1/6 and only then arrives, which leaves
    // the warrior at 59/6, or 9.833, and not on the end at 10.05.
    app.Step();
    EXPECT_EQ(Arrivals(), 1);
    EXPECT_EQ(arrived, &warrior);
    EXPECT_EQ(collidersOnAtArrival, 0) << "colliders come back on after the arrival callback";
    EXPECT_NEAR(warrior.GetObject().Position().x, 59.0f / 6.0f, 1e-3f) << "the arrival frame still steps";
    EXPECT_FALSE(feeder.IsPlaying());
    EXPECT_TRUE(ColliderOn(warrior));
    EXPECT_FALSE(warrior.GetComponent<platform::RigidBody>()->IsKinematic());
    EXPECT_EQ(SpawnEffects(), 1);

    // Half a second more must not report the same walk again.
    app.Step(30);
    EXPECT_EQ(Arrivals(), 1);
}

TEST_F(WarriorSelfFeeder, AShortWalkLandsOnTheEndAndReportsTheFrameAfter) {
    TestWarrior& warrior = MakeWarrior(WarriorType::Stickman);
    WarriorDefaultSelfFeeder& feeder = FeederOf(warrior);
    // The reach is cut below the 0.1 unit walk, so the first frame starts too far away to arrive.
    // Its step of 1/6 unit is longer than the way left and must stop on the end; the second frame
    // starts at distance 0 and reports.
    test_support::SetField(feeder, "_distanceToReachDestination", 0.05f);
    feeder.Feed({0, 1, 0}, {0.1f, 1, 0}, 0.0f, Count());
    app.Step();
    ExpectVec(warrior.GetObject().Position(), {0.1f, 1, 0});
    EXPECT_EQ(Arrivals(), 0);
    app.Step();
    EXPECT_EQ(Arrivals(), 1);
}

TEST_F(WarriorSelfFeeder, ForceFeedPutsTheWarriorThereAtOnceAndAnUninitialisedFeederNeverWalks) {
    TestWarrior& warrior = MakeWarrior(WarriorType::Stickman);
    // Puts the body and collider in the state a walk leaves them in, to show which of the two
    // ForceFeed restores: the body becomes dynamic again, the collider stays off.
    warrior.GetComponent<platform::RigidBody>()->SetIsKinematic(true);
    warrior.GetComponent<platform::Collider>()->SetEnabled(false);
    FeederOf(warrior).ForceFeed({3, 2, 1});
    ExpectVec(warrior.GetObject().Position(), {3, 2, 1});
    EXPECT_FALSE(warrior.GetComponent<platform::RigidBody>()->IsKinematic());
    EXPECT_FALSE(ColliderOn(warrior)) << "colliders are left as they were";
    app.Step(10);
    ExpectVec(warrior.GetObject().Position(), {3, 2, 1});
    EXPECT_EQ(Arrivals(), 0);
    EXPECT_EQ(SpawnEffects(), 0);

    platform::SceneObject& object = world.CreateObject("Unready");
    object.AddComponent<platform::RigidBody>().SetUseGravity(false);
    auto& unready = object.AddComponent<WarriorDefaultSelfFeeder>();
    // This feeder is never initialised, so the body it works on is set by hand. Feed still moves
    // the object to the start, but the 1 unit walk never begins, although 120 frames would be
    // ample for it.
    test_support::SetField(unready, "_rigidbody",
                           platform::Ref<platform::RigidBody>(object.GetComponent<platform::RigidBody>()));
    unready.Feed({0, 1, 0}, {1, 1, 0}, 0.0f, Count());
    app.Step(120);
    ExpectVec(object.Position(), {0, 1, 0});
    EXPECT_EQ(Arrivals(), 0);
}

TEST_F(WarriorSelfFeeder, AnUnknownArrivalEffectFailsAfterTheArrivalWasReported) {
    TestWarrior& warrior = MakeWarrior(WarriorType::Stickman);
    WarriorDefaultSelfFeeder& feeder = FeederOf(warrior);
    test_support::SetField(feeder, "_spawnFXName", std::string("NoSuchEffect"));
    // Start and end are the same point, so the first frame already arrives. The count of 1 after
    // the exception shows that the callback runs before the effect is looked up.
    feeder.Feed({0, 1, 0}, {0, 1, 0}, 0.0f, Count());
    EXPECT_THROW(app.Step(), platform::ArgumentError);
    EXPECT_EQ(Arrivals(), 1);
}

TEST_F(BastionWorld, VelocityClampCapsSpeedAndLeavesItExactlyAtTheCapAlone) {
    struct Case {
        Vec3 velocity, expected;
    };
    // The cap is 40 and keeps the direction: {0, -30, 40} has speed 50, so each component is
    // scaled by 40/50 to give {0, -24, 32}. A speed of exactly 40 and a speed of 5 pass unchanged.
    const Case cases[] = {
        {{50, 0, 0}, {40, 0, 0}},
        {{0, -30, 40}, {0, -24, 32}},
        {{0, 40, 0}, {0, 40, 0}},
        {{3, 4, 0}, {3, 4, 0}},
    };
    for (const Case& c : cases) {
        platform::SceneObject& object = world.CreateObject("Body");
        object.SetPosition({0, 100, 0});
        auto& body = object.AddComponent<platform::RigidBody>();
        body.SetUseGravity(false);
        object.AddComponent<platform::SphereCollider>();
        object.AddComponent<Core::Bastions::Warriors::WarriorVelocityClamp>();
        // One step passes at rest before the velocity is set, so the step after it is the one that
        // has to do the clamping.
        app.Step();
        body.SetVelocity(c.velocity);
        app.Step();
        ExpectVec(body.Velocity(), c.expected, 1e-3f);
        // Each case puts its body at the same point, so the old one is removed, and a frame run,
        // before the next is made.
        world.Destroy(object);
        app.Step();
    }
}

/// A warrior's death and ragdoll over a small template of their own.
class WarriorDeathTest : public testing::Test {
protected:
    WarriorDeathTest() {
        world.SetRethrowExceptions(true);
        world.Service<platform::ContentLoader>().SetContentRoot(std::string(SIEGEBALL_TEST_DATA) +
                                                                "/bastions");
        platform::SceneObject& model = world.CreateObject("Model");
        // The pose is neither at the origin nor unrotated, so a ragdoll that failed to copy it
        // from the model would be noticed.
        model.SetPositionAndRotation({2, 3, 0}, platform::Quat::Euler(0, 90, 0));
        ragdoll.SetModel(&model);
        ragdoll.SetRagdollPrefab({"templates/ragdoll.json"});
        death.Initialize(ragdoll);
        death.Died.Subscribe([this](IWarriorProjectile* projectile) {
            ++deaths;
            killer = projectile;
        });
    }

    /// A contact with a body that carries a projectile allowed (or not) to damage.
    platform::Contact ContactWith(bool allowed) {
        platform::SceneObject& object = world.CreateObject("Arrow");
        auto& body = object.AddComponent<platform::RigidBody>();
        auto& arrow = object.AddComponent<Arrow>();
        arrow.allowed = allowed;
        // Kept in order of creation, so back() is the projectile of the latest contact and can be
        // compared with the reported killer.
        projectiles.push_back(&arrow);
        platform::Contact contact;
        contact.rigidBody.Reset(&body);
        contact.object.Reset(&object);
        return contact;
    }
    // Ragdolls are counted by their box colliders. The arrows made by ContactWith have a body but
    // no collider, so they don't add to the count.
    int Ragdolls() { return static_cast<int>(world.FindObjectsOfType<platform::BoxCollider>().size()); }

    class Arrow : public platform::Component, public IWarriorProjectile {
    public:
        bool IsAllowedToDamage() const override { return allowed; }
        platform::SceneObject& Transform() const override { return GetObject(); }
        bool allowed = true;
    };

    platform::HeadlessApp app;
    // Refers into app and is initialised from it, so app has to stay declared first.
    platform::World& world = app.GetWorld();
    Core::Bastions::Warriors::WarriorRagdoll ragdoll;
    Core::Bastions::Warriors::WarriorDeath death;
    std::vector<Arrow*> projectiles;
    int deaths = 0;
    IWarriorProjectile* killer = nullptr;
};

TEST_F(WarriorDeathTest, AnArrowAllowedToDamageKillsIntoARagdollThatGoesAfterFourSeconds) {
    death.OnCollisionEnter(ContactWith(false));
    EXPECT_EQ(deaths, 0) << "an arrow still near its bow does not kill";
    EXPECT_FALSE(death.IsDead);
    death.OnCollisionEnter(platform::Contact{});  // the ground: no projectile at all
    EXPECT_EQ(deaths, 0);

    death.OnCollisionEnter(ContactWith(true));
    EXPECT_TRUE(death.IsDead);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(killer, projectiles.back());
    EXPECT_TRUE(ragdoll.IsRagdoll());
    ASSERT_EQ(Ragdolls(), 1);
    platform::SceneObject& body = world.FindObjectsOfType<platform::BoxCollider>()[0]->GetObject();
    ExpectVec(body.Position(), {2, 3, 0});
    EXPECT_LT(platform::Quat::Angle(body.Rotation(), platform::Quat::Euler(0, 90, 0)), 0.01f);
    EXPECT_FALSE(world.FindObjectsOfType<platform::RigidBody>().empty());

    // A second hit raises Died again but makes no second ragdoll.
    death.OnCollisionEnter(ContactWith(true));
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(Ragdolls(), 1);

    // The two runs bracket the lifetime: at 3.9 seconds the ragdoll is still there, at 4.1 it is
    // gone.
    app.RunFor(3.9);
    EXPECT_EQ(Ragdolls(), 1);
    app.RunFor(0.2);
    EXPECT_EQ(Ragdolls(), 0);
}

TEST_F(WarriorDeathTest, AnExplosionKillsWithNoProjectile) {
    death.OnExplosion({0, 0, 0}, 1000, 5);
    EXPECT_TRUE(death.IsDead);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(killer, nullptr);
    EXPECT_EQ(Ragdolls(), 1);
    // Initialising again brings the component back to life, so the same one can serve another
    // warrior.
    death.Initialize(ragdoll);
    EXPECT_FALSE(death.IsDead);
}

}  // namespace
}  // namespace bastion_test
