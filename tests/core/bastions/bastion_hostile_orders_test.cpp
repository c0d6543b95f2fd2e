/*
 * Plays out battles in which a warrior or its bastion goes at an awkward moment, and checks that
 * callbacks arrive once or not at all. The fixture sets up two outposts, recruits warriors through
 * the team factories and computes the enemy's aim. One test kills an archer while its arrow flies,
 * the other destroys an outpost around its barrel's blast. Weak references taken before the
 * destruction show afterwards what is really gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/bastions/attack_terms.h"
#include "core/bastions/attack_trajectory.h"
#include "core/bastions/bastion_world.h"
#include "core/bastions/warriors/archer/archer_warrior.h"
#include "core/bastions/warriors/archer/arrow.h"
#include "core/bastions/warriors/explosive_barrel/explosive_barrel_warrior.h"
#include "core/bastions/warriors/i_warriors_factory.h"
#include "core/teams/bastion_shoot_slingshot_result.h"
#include "core/teams/enemy/enemy_bastion_shoot_slingshot_input.h"
#include "core/teams/team_warriors_factory.h"
#include "platform/physics/box_collider.h"

namespace bastion_test {
namespace {

using Core::Bastions::IBastion;
using Core::Bastions::Warriors::Archer::ArcherWarrior;
using Core::Bastions::Warriors::ExplosiveBarrel::ExplosiveBarrelWarrior;

/// Two shipped outposts on the ground, set up as a battle sets them up, with warriors made by
/// the teams' own factories: the orders a battle can take that its authors did not plan for.
class BastionHostileOrders : public BastionWorld {
protected:
    // Both outposts are already loaded when this body runs, through the member initialisers below.
    // The effects are handed over before Initialize, and the tests keep that order for the
    // outposts they load themselves.
    BastionHostileOrders() {
        platform::SceneObject& ground = world.CreateObject("Ground");
        ground.SetPosition({0, -0.5f, 0});
        ground.AddComponent<platform::BoxCollider>().SetSize({200, 1, 40});
        for (Bastion* bastion : {&player, &enemy}) {
            bastion->InitializeFXUser(*fxPlayer);
            bastion->Initialize();
        }
    }

    // The team is chosen by address: only the fixture's own player draws on the player file, any
    // other bastion on the enemy one. The factory is kept in the list so that it outlives this
    // call.
    IWarrior& Recruit(Bastion& bastion, WarriorType type) {
        const std::string team = &bastion == &player ? "player" : "enemy";
        factories.push_back(
            Core::Teams::TeamWarriorsFactory::Load(world, {"data/teams/" + team + "_warriors_factory.json"}));
        IWarrior& warrior = factories.back()->Create(type, *fxPlayer, bastion);
        bastion.AddWarrior(warrior);
        return warrior;
    }

    /// The enemy's own aim at the player's outpost.
    Core::Bastions::AttackTerms EnemyAim(bool explosive) {
        Core::Teams::Enemy::EnemyBastionShootSlingshotInput aim(5);
        std::optional<Core::Teams::BastionShootSlingshotResult> shot;
        // The callback has to run before Enable returns, because shot is read on the next line.
        aim.Enable([&](const Core::Teams::BastionShootSlingshotResult& r) { shot = r; }, enemy, player);
        return Core::Bastions::AttackTerms(Core::Bastions::AttackTrajectory(shot->Direction(), shot->Power()),
                                           &player, explosive);
    }

    Bastion& player = LoadBastion("outpost_player");
    Bastion& enemy = LoadBastion("outpost_enemy");
    std::vector<std::shared_ptr<Core::Bastions::Warriors::IWarriorsFactory>> factories;
};

TEST_F(BastionHostileOrders, AnArcherKilledWhileItsArrowFliesStillEndsTheAttackOrReachesNoBastionThatWent) {
    // The second pass loads an outpost of its own to destroy, so the fixture's enemy is left
    // alone.
    for (bool bastionGoes : {false, true}) {
        SCOPED_TRACE(bastionGoes ? "its bastion is destroyed after its death" : "its bastion stays");
        Bastion& attacker = bastionGoes ? LoadBastion("outpost_enemy") : enemy;
        if (bastionGoes) {
            attacker.InitializeFXUser(*fxPlayer);
            attacker.Initialize();
        }
        // The cast throws if the factory makes anything but an archer for this type.
        auto& archer = dynamic_cast<ArcherWarrior&>(Recruit(attacker, WarriorType::Stickman));
        int done = 0;
        attacker.Attack(player, EnemyAim(false), nullptr, [&](IBastion&) { ++done; });
        // Waits at most 300 steps. The null check comes first because there is no arrow until the
        // archer has shot.
        ASSERT_TRUE(app.RunUntil(
            [&] { return archer.LastArrow() != nullptr && archer.LastArrow()->IsLaunched(); }, 300));
        app.Step(3);
        ASSERT_FALSE(archer.LastArrow()->IsCollided()) << "still in the air";
        // Set off one unit to the archer's left, after three steps of flight, so the archer dies
        // while its arrow is still on the way.
        archer.OnExplosion(archer.Position() + platform::Vec3(-1, 0, 0), 5.0f, 5.0f);
        ASSERT_TRUE(archer.IsDead());
        // Taken before the destruction, so that it can be tested afterwards. The plain attacker
        // reference is read below only when the bastion stayed.
        platform::Ref<Bastion> attackerRef(&attacker);
        if (bastionGoes) attacker.DestroySelf();

        // 900 steps, time for the arrow to finish its flight and for any late callback to show up.
        app.Step(60 * 15);
        if (bastionGoes) {
            EXPECT_FALSE(attackerRef);
            EXPECT_EQ(done, 0) << "nothing reaches a bastion that went";
        } else {
            EXPECT_EQ(done, 1) << "the attack ended, once";
            EXPECT_FALSE(attacker.IsWaitingForAttackEnd());
        }
    }
}

TEST_F(BastionHostileOrders, ABarrelSetOffAsItsBastionIsDestroyedEndsQuietly) {
    // The player's outpost goes (its level is left) at a moment of its barrel's blast: in the
    // frame it is set off, while it waits to go off, and after its blast, before it is removed.
    for (float after : {0.0f, 0.05f, 0.15f}) {
        SCOPED_TRACE(testing::Message() << "bastion destroyed " << after << " s after the barrel is set off");
        Bastion& bastion = LoadBastion("outpost_player");
        bastion.InitializeFXUser(*fxPlayer);
        bastion.Initialize();
        auto& barrel = dynamic_cast<ExplosiveBarrelWarrior&>(Recruit(bastion, WarriorType::ExplosiveBarrel));
        platform::Ref<ExplosiveBarrelWarrior> barrelRef(&barrel);
        platform::Ref<Bastion> bastionRef(&bastion);
        int died = 0;
        // Both subscriptions come after Recruit, so the barrel's own joining is not counted as a
        // change.
        barrel.Died().Subscribe([&](IWarrior&) { ++died; });
        int counts = 0;
        bastion.WarriorsCountChanged().Subscribe([&](IBastion&) { ++counts; });
        app.Step(5);

        barrel.OnExplosion(barrel.Position() + platform::Vec3(-1, 0, 0), 1.0f, 5.0f);
        ASSERT_TRUE(barrel.IsInExplosion());
        // Adding 0.5 rounds to the nearest step instead of cutting off: the three delays give 0, 3
        // and 9 steps. With 0 the bastion goes before the world has moved on at all.
        app.Step(static_cast<int>(after * 60.0f + 0.5f));
        bastion.DestroySelf();
        app.Step(60);

        EXPECT_FALSE(bastionRef);
        EXPECT_FALSE(barrelRef) << "the barrel went with its bastion";
        EXPECT_EQ(counts, 0) << "no count change reaches a bastion that went";
        // Whether the death is reported depends on how far the blast had got, so none or one is
        // accepted, but not two.
        EXPECT_LE(died, 1);
    }
}

}  // namespace
}  // namespace bastion_test
