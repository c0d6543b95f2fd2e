/*
 * Checks how an explosive barrel is set off, how long it waits, what its blast breaks and how it
 * reports its death. The fixture builds barrels, breakable blocks and launched arrows, and records
 * each Died report in shared counters. An arrow hit and a nearby explosion lead to the same blast
 * by different delays, about 1 s and 0.1 to 0.2 s, so the tests step the world and compare times.
 * A second fixture without ground examines how the barrel's exploder picks its target and what it
 * does when it has none or its shot fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bastions/attack_terms.h"
#include "core/bastions/attack_trajectory.h"
#include "core/bastions/bastion_block.h"
#include "core/bastions/warriors/archer/arrow.h"
#include "core/bastions/warriors/archer/explosive_arrow.h"
#include "core/bastions/warriors/bastion_exploder.h"
#include "core/bastions/warriors/explosive_barrel/explosive_barrel_warrior.h"
#include "core/bastions/warriors/warriors_world.h"
#include "platform/base/log.h"
#include "platform/fracture/fracture_body.h"
#include "platform/fracture/fracture_gun.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/scene_object.h"

namespace Core::Bastions::Warriors::ExplosiveBarrel {
namespace {

using Archer::Arrow;
using platform::Vec2;
using platform::Vec3;

class BarrelBlast : public warriors_test::WarriorsWorld {
protected:
    explicit BarrelBlast(bool ground = true) {
        if (ground) Wall("Ground", {0, -0.5f, 0}, {200, 1, 20});
    }

    // All barrels of a test share the one set of counters, so with several barrels the died count
    // does not tell which of them went off.
    ExplosiveBarrelWarrior& Barrel(Vec3 at, const char* team = "player") {
        auto& barrel = *Spawn(std::string("templates/warriors/") + team + "/explosive_barrel.json", at)
                            .GetComponent<ExplosiveBarrelWarrior>();
        barrel.Died().Subscribe([this](IWarrior& w) {
            ++died;
            diedAt = Now();
            // Read inside the callback, because the barrel may already be destroyed when the test
            // gets to look.
            deadWhenReported = dynamic_cast<ExplosiveBarrelWarrior&>(w).IsDead();
        });
        return barrel.Initialize(*fx);
    }

    /// A bastion block as the bastions are built: a breakable 1×1×1 body that stands still.
    platform::FractureBody& Block(Vec3 at) {
        platform::SceneObject& o = world.CreateObject("Block");
        o.SetPosition(at);
        o.AddComponent<platform::RigidBody>().SetIsKinematic(true);
        o.AddComponent<platform::BoxCollider>().SetSize({1, 1, 1});
        auto& body = o.AddComponent<platform::FractureBody>();
        // Initialize comes after the position is set: a block that is moved afterwards can count
        // as knocked out of place.
        o.AddComponent<BastionBlock>().Initialize();
        return body;
    }

    Arrow& Shoot(const char* path, Vec3 from, Vec2 direction, float power) {
        Arrow& arrow = *Spawn(path, from).GetComponent<Arrow>();
        arrow.Initialize(*fx);
        // Passing the start depth as the target depth keeps the arrow from drifting in z.
        arrow.Launch(AttackTrajectory(direction, power), from, from.z);
        return arrow;
    }

    int died = 0;
    double diedAt = -1.0;
    bool deadWhenReported = false;
};

TEST_F(BarrelBlast, AnArmedArrowSetsItOffASecondLaterAndItsSlotIsFreeAfterTheBlast) {
    ExplosiveBarrelWarrior& barrel = Barrel({20, 0, 0});
    platform::Ref<platform::SceneObject> object(&barrel.GetObject());
    // Slightly up, so it comes down on the barrel 20 units away.
    Arrow& arrow = Shoot("templates/arrows/arrow.json", {0, 0.5f, 0}, Vec2{1, 0.1f}.Normalized(), 1.0f);
    double hit = -1.0;
    arrow.Collided.Subscribe([&](Arrow&) { hit = Now(); });
    // The flight of 20 units takes about 0.65 s, so after 1 s the arrow has struck but the
    // barrel's own second is not over: it is set off, with no blast yet.
    Seconds(1.0f);
    ASSERT_GT(hit, 0.0);
    EXPECT_TRUE(barrel.IsInExplosion());
    EXPECT_EQ(PlayingEffects("LargeExplosion"), 0);
    while (Now() < hit + 1.1 && PlayingEffects("LargeExplosion") == 0) Steps(1);
    EXPECT_NEAR(Now() - hit, 1.0, 0.05);
    EXPECT_EQ(PlayingEffects("LargeExplosion"), 1);
    // The blast shows first and Died follows about 0.1 s later, so the count is still zero in the
    // frame where the effect appears.
    EXPECT_EQ(died, 0);
    Seconds(0.12f);
    EXPECT_EQ(died, 1);
    EXPECT_NEAR(diedAt - hit, 1.1, 0.05);
    EXPECT_TRUE(deadWhenReported);
    EXPECT_FALSE(object);  // removed with the frame that reported it
}

TEST_F(BarrelBlast, GoingOffBreaksTheBlocksAroundItAndLeavesTheFarOnesStanding) {
    ExplosiveBarrelWarrior& barrel = Barrel({0, 0, 0});
    std::vector<platform::FractureBody*> nearBlocks;
    // Two blocks stand on each side, one above the other. Being 1 wide and centred 1.2 away, their
    // faces are 0.7 from the barrel's centre line.
    for (float y : {0.5f, 1.5f}) {
        nearBlocks.push_back(&Block({1.2f, y, 0}));
        nearBlocks.push_back(&Block({-1.2f, y, 0}));
    }
    platform::FractureBody& farBlock = Block({9, 0.5f, 0});
    Steps(2);  // the trigger sphere finds what stands in it
    barrel.OnExplosion({0, -1, 0}, 2.0f, 5.0f);
    // Enough for a barrel set off by an explosion, which dies about 0.2 s later; one set off by an
    // arrow would need over a second.
    Seconds(0.3f);
    EXPECT_EQ(died, 1);
    for (platform::FractureBody* block : nearBlocks) EXPECT_TRUE(block->IsReleased());
    EXPECT_FALSE(farBlock.IsReleased());
    EXPECT_EQ(PlayingEffects("LargeExplosion"), 1);
}

TEST_F(BarrelBlast, AnExplosiveArrowsBlastThrowsItAndItGoesOffOnlyOnce) {
    // The barrel stands behind the wall, whose far face is at x = 20.5, so the arrow ends at the
    // wall and only its blast reaches the barrel.
    ExplosiveBarrelWarrior& barrel = Barrel({21.5f, 0, 0});
    Wall("Target", {20, 5, 0}, {1, 10, 10});
    Shoot("templates/arrows/explosive_arrow.json", {0, 1, 0}, Vec2{1, 0.1f}.Normalized(), 1.0f);
    double thrownAt = -1.0;
    // Stops in the first frame that shows the barrel set off, which dates the throw to within one
    // step; 60 steps are 1.2 s, about twice the flight.
    for (int i = 0; i < 60 && thrownAt < 0.0; ++i) {
        Steps(1);
        if (barrel.IsInExplosion()) thrownAt = Now();
    }
    ASSERT_GT(thrownAt, 0.0);
    EXPECT_GT(barrel.GetComponent<platform::RigidBody>()->Velocity().Magnitude(), 0.5f);
    // A second blast or an arrow now changes nothing: one blast, one Died.
    barrel.OnExplosion(barrel.Position(), 5.0f, 5.0f);
    Seconds(0.5f);
    EXPECT_EQ(died, 1);
    // Still measured from the first blast: the second one neither restarts the wait nor adds a
    // report.
    EXPECT_NEAR(diedAt - thrownAt, 0.2, 0.05);
}

TEST_F(BarrelBlast, AttackReportsStartAndDoneAtOnceWithNoProjectile) {
    ExplosiveBarrelWarrior& barrel = Barrel({0, 0, 0});
    std::vector<std::string> calls;
    barrel.Attack(
        AttackTerms{}, [&](IWarrior&, IWarriorProjectile* p) { calls.push_back(p ? "start+p" : "start"); },
        [&](IWarrior&, IWarriorProjectile* p) { calls.push_back(p ? "done+p" : "done"); });
    // No step has run, so both reports must come inside Attack. Comparing the whole list checks
    // their order, their number and the null projectile at once.
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "done"}));
}

/// No ground: whatever stands in a barrel's sphere is placed by the test.
class Exploder : public BarrelBlast {
protected:
    // The ground slab would itself be a non-warrior beside the barrel, and so a possible target.
    Exploder() : BarrelBlast(false) {}
};

TEST_F(Exploder, AimsAtTheNearestNonWarriorByCentreDistance) {
    // A big block whose surface is nearer loses to a small one whose centre is nearer.
    platform::SceneObject& big = Wall("Big", {3.5f, 0.5f, 0}, {5, 1, 1});
    // The big block spans x = 1 to 6, so its face is 1 unit off but its centre 3.5. This one's
    // centre is 2.5 off and must win.
    platform::SceneObject& small = Wall("Small", {0, 0.5f, -2.5f}, {0.5f, 0.5f, 0.5f});
    ExplosiveBarrelWarrior& barrel = Barrel({0, 0, 0});
    // About 1.4 units away, it is closer than either block's centre, so it would win if warriors
    // counted.
    Barrel({1, 0, 1});  // a warrior: never a target
    Steps(2);
    auto* exploder = barrel.GetComponent<BastionExploder>();
    ASSERT_NE(exploder->GetNearestCollider(), nullptr);
    EXPECT_EQ(&exploder->GetNearestCollider()->GetObject(), &small);
    (void)big;
}

TEST_F(Exploder, NoTargetAndAFailedShotAreLoggedAndGoNoFurther) {
    // Has to exist before the first Explode, or the message would not be captured.
    platform::LogCapture log;
    ExplosiveBarrelWarrior& lonely = Barrel({50, 30, 0});  // in the air, nothing around
    auto* exploder = lonely.GetComponent<BastionExploder>();
    exploder->Explode();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Log, "No target for BastionExploder"));

    // A target beyond the gun's reach makes the kit raise its error: logged, swallowed.
    Wall("Target", {50, 30, 1}, {1, 1, 1});
    Steps(2);
    // The target's near face is half a unit away, so a reach of 0.1 cannot get to it.
    exploder->Gun()->SetMaxDistance(0.1f);
    EXPECT_NO_THROW(exploder->Explode(5, 5, 1));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Fracture kit failed"));
    EXPECT_FLOAT_EQ(exploder->Gun()->Radius(), 5.0f);
}

}  // namespace
}  // namespace Core::Bastions::Warriors::ExplosiveBarrel
