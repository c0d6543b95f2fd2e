/*
 * Exercises a bastion loaded from the shipped templates through a full battle turn: warriors take
 * slots, parts lose blocks, and an attack runs from the first arrow until the attacked health
 * settles. Each fixture derives from BastionWorld, which supplies the headless app, the template
 * loader, the warriors and Wreck(). Tests load a bastion, initialise it directly or through the
 * factory, add warriors, then subscribe to events and step the app, because destruction, block
 * measurement and the health detector progress with frames. Attacks end only when the test lets
 * each archer report done, so timing is in the test's hands. The last two tests check the plain
 * value types that describe a shot.
 */
#include "core/bastions/bastion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bastions/attack_terms.h"
#include "core/bastions/bastion_factory_installer.h"
#include "core/bastions/bastion_world.h"
#include "core/camera_system/utils/camera_average_target.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/fracture/fracture_gun.h"
#include "platform/math/quat.h"

namespace bastion_test {
namespace {

using platform::Vec3;

// The Outpost's slots, in the order its design reads: the tower's top row ("sbss", y = 5),
// then the wall's ("xsss", y = 3). The bastion stands at x = -25 and is 8 blocks wide.
constexpr float kLeft = -29.0f;

class BastionGarrison : public BastionWorld {};

// Fills the stickman slots one by one until none is left, then checks that the refusal changes
// nothing and that slots of other types are still open.
TEST_F(BastionGarrison, FillsSlotsInPartOrderAndNeverIntoASlotOfAnotherType) {
    Bastion& bastion = LoadBastion("outpost_player");
    Core::Bastions::BastionFactory factory(*fxPlayer);
    factory.CreatePlayerBastion(bastion);
    int countChanges = 0;
    bastion.WarriorsCountChanged().Subscribe([&](Core::Bastions::IBastion&) { ++countChanges; });

    // A slot's x is the left edge plus its column plus half a block: column 2 of the tower gives
    // -29 + 2.5 = -26.5. The gaps at 1.5 and 4.5 are the "b" and "x" of the design.
    const std::vector<Vec3> stickmanSlots = {{kLeft + 0.5f, 5, 0}, {kLeft + 2.5f, 5, 0},
                                             {kLeft + 3.5f, 5, 0}, {kLeft + 5.5f, 3, 0},
                                             {kLeft + 6.5f, 3, 0}, {kLeft + 7.5f, 3, 0}};
    for (const Vec3& slot : stickmanSlots) {
        ASSERT_TRUE(bastion.HasFreeSpawnpoints(WarriorType::Stickman));
        // Asking for a free slot does not take it: AddWarrior below must still put the warrior in
        // this same one.
        ExpectVec(bastion.GetFreeSpawnpoint(WarriorType::Stickman).Position(), slot);
        // Starts far from the slots, so that standing in one afterwards proves AddWarrior moved
        // it.
        TestWarrior& warrior = MakeWarrior(WarriorType::Stickman, {3, 40, 7});
        bastion.AddWarrior(warrior);
        ExpectVec(warrior.GetObject().Position(), slot);
    }
    EXPECT_EQ(countChanges, 6);
    EXPECT_FALSE(bastion.HasFreeSpawnpoints(WarriorType::Stickman));
    EXPECT_TRUE(bastion.HasFreeSpawnpoints(WarriorType::BigStickman));
    EXPECT_TRUE(bastion.HasFreeSpawnpoints(WarriorType::ExplosiveBarrel));

    const std::string noSlot =
        "Bastion [PlayerBastionOutpost] doesn't have free spawnpoints. Use HasFreeSpawnpoints() to check";
    TestWarrior& surplus = MakeWarrior(WarriorType::Stickman, {3, 40, 7});
    try {
        bastion.AddWarrior(surplus);
        // FAIL() records the failure and returns from the test; it does not throw, so the catch
        // below cannot hide it.
        FAIL() << "a seventh stickman found a slot";
    } catch (const platform::ArgumentOutOfRangeError& error) {
        EXPECT_EQ(std::string(error.what()), noSlot);
    }
    EXPECT_THROW(bastion.GetFreeSpawnpoint(WarriorType::Stickman), platform::ArgumentOutOfRangeError);
    // A refused warrior stays where it was and raises no count change, so the failed call leaves
    // the bastion as it found it.
    ExpectVec(surplus.GetObject().Position(), {3, 40, 7});
    EXPECT_EQ(countChanges, 6);

    TestWarrior& big = MakeWarrior(WarriorType::BigStickman);
    bastion.AddWarrior(big);
    ExpectVec(big.GetObject().Position(), {kLeft + 1.5f, 5, 0});
    // This warrior is refused but still joins the fixture's `warriors` list, which holds whatever
    // MakeWarrior made and not just the garrison.
    EXPECT_THROW(bastion.AddWarrior(MakeWarrior(WarriorType::BigStickman)),
                 platform::ArgumentOutOfRangeError);

    // Warriors come in slot order, whatever order they arrived in.
    const std::vector<IWarrior*> garrison = bastion.Warriors();
    ASSERT_EQ(garrison.size(), 7u);
    // The big warrior came last but stands in column 1, between the stickmen of columns 0 and 2,
    // so it is listed second.
    EXPECT_EQ(garrison[0], warriors[0]);
    EXPECT_EQ(garrison[1], &big);
    EXPECT_EQ(garrison[2], warriors[1]);
}

TEST_F(BastionGarrison, TurnsWarriorsToTheBastionsDefaultRotation) {
    Bastion& enemy = LoadBastion("outpost_enemy");
    enemy.Initialize();
    TestWarrior& warrior = MakeWarrior(WarriorType::Stickman);
    // Tilted on all three axes, so the check fails if the bastion's rotation is combined with the
    // old one instead of replacing it.
    warrior.GetObject().SetRotation(platform::Quat::Euler(10, 20, 30));
    enemy.AddWarrior(warrior);
    ExpectVec(enemy.WarriorsDefaultRotation(), {0, 180, 0});
    // Compares the angle between the rotations, since different Euler triples can describe the
    // same one.
    EXPECT_LT(platform::Quat::Angle(warrior.GetObject().Rotation(), platform::Quat::Euler(0, 180, 0)), 0.01f);
    // The enemy's copy is mirrored: its first slot is on the far right of the tower.
    ExpectVec(warrior.GetObject().Position(), {25 + 3.5f, 5, 0});
}

TEST_F(BastionGarrison, ADeadWarriorFreesItsSlotOnceAndABarrelCountsAsGarrison) {
    Bastion& bastion = LoadBastion("outpost_player");
    bastion.Initialize();
    TestWarrior& first = MakeWarrior(WarriorType::Stickman);
    TestWarrior& second = MakeWarrior(WarriorType::Stickman);
    TestWarrior& barrel = MakeWarrior(WarriorType::ExplosiveBarrel);
    bastion.AddWarrior(first);
    bastion.AddWarrior(second);
    bastion.AddWarrior(barrel);
    // Subscribing after the three arrivals keeps them out of the count, so only deaths are seen.
    int countChanges = 0;
    std::vector<std::size_t> seen;
    bastion.WarriorsCountChanged().Subscribe([&](Core::Bastions::IBastion& b) {
        ++countChanges;
        // Reads the garrison inside the callback, which shows that the dead warrior is removed
        // before the event is raised and not after.
        seen.push_back(b.Warriors().size());
    });

    first.Die();
    EXPECT_EQ(countChanges, 1);
    EXPECT_EQ(seen, std::vector<std::size_t>{2}) << "subscribers see the garrison without the dead";
    EXPECT_EQ(bastion.Warriors(), (std::vector<IWarrior*>{&second, &barrel}));
    first.Die();  // a repeated death of a warrior no longer in the garrison changes nothing
    EXPECT_EQ(countChanges, 1);

    TestWarrior& replacement = MakeWarrior(WarriorType::Stickman);
    // The first warrior's slot is open again and comes before the untouched third one, so the
    // newcomer gets column 0.
    bastion.AddWarrior(replacement);
    ExpectVec(replacement.GetObject().Position(), {kLeft + 0.5f, 5, 0});

    second.Die();
    // A warrior in a reused slot must be watched like the first occupant, or its death would leave
    // it in the garrison.
    replacement.Die();
    EXPECT_EQ(bastion.Warriors(), (std::vector<IWarrior*>{&barrel}));
}

TEST_F(BastionGarrison, DestroySelfTakesTheGarrisonWithItAndLaterDeathsDoNotReachIt) {
    Bastion& bastion = LoadBastion("outpost_player");
    bastion.Initialize();
    TestWarrior& stickman = MakeWarrior(WarriorType::Stickman);
    bastion.AddWarrior(stickman);
    bastion.AddWarrior(MakeWarrior(WarriorType::ExplosiveBarrel));
    // Taken before the destruction, as the bastion reference must not be used once the object is
    // gone; the Ref tests false by then.
    platform::Ref<platform::SceneObject> object(&bastion.GetObject());

    bastion.DestroySelf();
    EXPECT_EQ(stickman.destroyed, 1);
    EXPECT_EQ(warriors[1]->destroyed, 1);
    EXPECT_TRUE(bastion.Warriors().empty());
    // The garrison is emptied at once, but the object is checked only after a frame has completed
    // its destruction.
    app.Step();
    EXPECT_FALSE(object);

    // A warrior that outlives its bastion (it was never destroyed with it) may still die.
    TestWarrior& survivor = MakeWarrior(WarriorType::Stickman);
    Bastion& other = LoadBastion("outpost_player");
    other.Initialize();
    other.AddWarrior(survivor);
    // Destroying the object directly goes round DestroySelf, so the garrison is left alive without
    // its bastion.
    world.Destroy(other.GetObject());
    app.Step();
    EXPECT_NO_THROW(survivor.Die());
}

class BastionHealth : public BastionWorld {};

TEST_F(BastionHealth, IsTheMeanOfItsPartsAndTheAttackPointFollowsThePartsStillStanding) {
    Bastion& bastion = LoadBastion("outpost_player");
    bastion.Initialize();
    EXPECT_TRUE(bastion.IsAlive());
    EXPECT_FLOAT_EQ(bastion.Health(), 1.0f);
    ASSERT_EQ(bastion.Parts().size(), 2u);
    BastionPart& tower = *bastion.Parts()[0].Get();
    BastionPart& wall = *bastion.Parts()[1].Get();
    // With both parts standing, the attack point is the midpoint of their vulnerable positions.
    ExpectVec(bastion.GetBastionAttackPoint(),
              (tower.VulnerablePosition() + wall.VulnerablePosition()) / 2.0f);
    // The tower covers the first four columns, so its middle is at -29 + 2 = -27.
    ExpectVec(tower.VulnerablePosition(), {kLeft + 2, 4.5f, 0});

    std::vector<float> reported;
    bastion.HealthChanged().Subscribe(
        [&](Core::Bastions::IBastion&, float health) { reported.push_back(health); });
    // One part at 0 and the other at 1 give a mean of (0 + 1) / 2 = 0.5.
    Wreck(wall);
    EXPECT_FLOAT_EQ(bastion.Health(), 0.5f);
    EXPECT_TRUE(bastion.IsAlive());
    ASSERT_FALSE(reported.empty());
    // Blocks are measured over several frames, so health may be reported in steps on the way down;
    // only the last value is fixed.
    EXPECT_FLOAT_EQ(reported.back(), 0.5f);
    ExpectVec(bastion.GetBastionAttackPoint(), tower.VulnerablePosition());

    Wreck(tower);
    EXPECT_FLOAT_EQ(bastion.Health(), 0.0f);
    EXPECT_FALSE(bastion.IsAlive());
    // With no part left to average, the point falls back to where the bastion itself stands.
    ExpectVec(bastion.GetBastionAttackPoint(), {-25, 0, 0});
}

TEST_F(BastionHealth, AtTheThresholdTheBastionHasFallen) {
    Bastion& bastion = LoadBastion("outpost_player");
    // Losing one of two parts lands exactly on 0.5, which pins the rule that health must be above
    // the threshold, not equal to it.
    test_support::SetField(bastion, "_dieThreshold", 0.5f);
    bastion.Initialize();
    Wreck(*bastion.Parts()[1].Get());
    EXPECT_FLOAT_EQ(bastion.Health(), 0.5f);
    EXPECT_FALSE(bastion.IsAlive());
}

// Standing blocks must sleep and stay where they stand, with a garrison on top: otherwise
// every battle would start with bastions that crumble by themselves.
TEST_F(BastionHealth, UntouchedBastionsKeepFullHealthForTenMinutes) {
    std::vector<Bastion*> bastions;
    const char* designs[] = {"outpost", "keep", "citadel", "fortress", "stronghold"};
    for (int i = 0; i < 5; ++i) {
        for (const char* team : {"_player", "_enemy"}) {
            Bastion& bastion = LoadBastion(std::string(designs[i]) + team);
            // Side by side in depth, so that the ten bastions stand apart.
            bastion.GetObject().SetPosition(bastion.GetObject().Position() + Vec3{0, 0, 12.0f * i});
            bastion.Initialize();
            bastions.push_back(&bastion);
        }
    }
    // Bastions are stored player first, then enemy, for each design: index 6 is 3 * 2 + 0, the
    // player's copy of the fourth design.
    Bastion& fortress = *bastions[6];
    // Ends because each warrior added takes one of the free slots.
    while (fortress.HasFreeSpawnpoints(WarriorType::Stickman)) {
        TestWarrior& warrior = MakeWarrior(WarriorType::Stickman);
        // MakeWarrior switches gravity off; here the garrison has to weigh on the blocks.
        warrior.GetComponent<platform::RigidBody>()->SetUseGravity(true);
        // Must come before AddWarrior: afterwards the free slot would be the next warrior's, or
        // there would be none and the call would throw.
        warrior.SelfFeeder().ForceFeed(fortress.GetFreeSpawnpoint(WarriorType::Stickman).Position() +
                                       Vec3{0, 0.6f, 0});
        fortress.AddWarrior(warrior);
    }
    // Follows the lowest health reported by any of the ten, so a dip that recovers before the end
    // is still caught.
    float lowest = 1.0f;
    for (Bastion* bastion : bastions) {
        bastion->HealthChanged().Subscribe(
            [&](Core::Bastions::IBastion&, float h) { lowest = std::min(lowest, h); });
    }
    app.RunFor(600.0);
    for (Bastion* bastion : bastions) {
        SCOPED_TRACE(bastion->GetObject().Name());
        EXPECT_FLOAT_EQ(bastion->Health(), 1.0f);
        EXPECT_TRUE(bastion->IsAlive());
    }
    EXPECT_FLOAT_EQ(lowest, 1.0f);
}

// Sets an attacker against a target and records when, and how often, the attack's start and done
// callbacks arrive.
class BastionAttack : public BastionWorld {
protected:
    // Both bastions are already loaded here: the base constructor sets the content root, then the
    // member initialisers run, then this body.
    BastionAttack() {
        attacker.Initialize();
        target.Initialize();
    }

    void Attack() {
        attacker.Attack(
            target, terms,
            [&](Core::Bastions::IBastion& b) {
                ++started;
                EXPECT_EQ(&b, &attacker);
                // Sampled inside the callback, because the number of camera targets drops as
                // archers finish.
                targetsAtStart = Anchor().Targets().size();
            },
            [&](Core::Bastions::IBastion& b) {
                ++done;
                EXPECT_EQ(&b, &attacker);
                doneAt = world.Time().time;
            });
    }
    // Dereferences the cast without a check, so the attacker's anchor must be a
    // CameraAverageTarget.
    Core::CameraSystem::Utils::CameraAverageTarget& Anchor() {
        return *dynamic_cast<Core::CameraSystem::Utils::CameraAverageTarget*>(attacker.CameraAnchor());
    }
    /// Runs until the attack reports done or `seconds` pass; the game time it took.
    double RunUntilDone(double seconds) {
        const double from = world.Time().time;
        // The limit is in frames at 60 a second, so 5.0 allows 300. An attack that does not end
        // returns roughly the full limit, which is why callers also check `done`.
        app.RunUntil([&] { return done > 0; }, static_cast<int>(seconds * 60));
        return world.Time().time - from;
    }

    // Declaration order matters: `terms` below takes the address of `target`, so the bastions must
    // be initialised first.
    Bastion& attacker = LoadBastion("outpost_player");
    Bastion& target = LoadBastion("outpost_enemy");
    Core::Bastions::AttackTerms terms{Core::Bastions::AttackTrajectory({-0.5f, 0.5f}, 1.0f), &target, false};
    int started = 0;
    int done = 0;
    double doneAt = -1;
    std::size_t targetsAtStart = 0;
};

TEST_F(BastionAttack, OnlyArchersFireAndTheAttackEndsOnceTheAttackedHealthHasSettled) {
    TestWarrior& first = MakeWarrior(WarriorType::Stickman);
    TestWarrior& barrel = MakeWarrior(WarriorType::ExplosiveBarrel);
    TestWarrior& second = MakeWarrior(WarriorType::BigStickman);
    for (TestWarrior* warrior : {&first, &barrel, &second}) attacker.AddWarrior(*warrior);

    platform::LogCapture log;
    Attack();
    EXPECT_EQ(first.attacks, 1);
    EXPECT_EQ(second.attacks, 1);
    EXPECT_EQ(barrel.attacks, 0);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(targetsAtStart, 2u);  // started comes after both archers' arrows exist
    EXPECT_EQ(attacker.AttackingWarriorsCount(), 2u);
    // The camera anchor stays free to follow arrows until the first archer is done; then it locks,
    // and that archer's arrow leaves its targets.
    EXPECT_FALSE(Anchor().IsLocked());

    first.ReportDone();
    EXPECT_TRUE(Anchor().IsLocked());
    EXPECT_EQ(Anchor().Targets().size(), 1u);
    EXPECT_TRUE(
        log.Contains(platform::LogLevel::Log, "OnAttackDone: attacking warriors count: 1 \n BigStickman\n"));
    // Far longer than the two seconds a steady health needs, so only the unfinished archer can be
    // holding the attack open.
    app.RunFor(8.0);
    EXPECT_EQ(done, 0) << "the big archer's arrow is still out";
}

TEST_F(BastionAttack, WaitsForEveryArcherThenSamplesTheHealthTwoSecondsApart) {
    TestWarrior& first = MakeWarrior(WarriorType::Stickman);
    TestWarrior& second = MakeWarrior(WarriorType::Stickman);
    attacker.AddWarrior(first);
    attacker.AddWarrior(second);
    // Where the anchor stood at set-up, a unit over the bastion's top, not at its foot.
    const platform::Vec3 home = Anchor().GetObject().Position();
    EXPECT_GT(home.y, attacker.GetObject().Position().y + 1.0f);
    Attack();
    Anchor().GetObject().SetPosition(home + platform::Vec3{6, 9, 0});  // as if it had followed arrows
    first.ReportDone();
    app.RunFor(5.0);
    EXPECT_EQ(done, 0) << "an archer is still shooting";

    // Opened after the first archer's report, so the messages found below come from the last one.
    platform::LogCapture log;
    second.ReportDone();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Log, "Requested health stop changing"));
    EXPECT_TRUE(Anchor().Targets().empty());
    const double waited = RunUntilDone(5.0);
    EXPECT_EQ(done, 1);
    // The first sample (at the next frame) finds 1 where the detector had 0; the second, two
    // seconds on, finds it unchanged.
    EXPECT_NEAR(waited, 2.0, 0.1);
    EXPECT_FALSE(attacker.IsWaitingForAttackEnd());
    EXPECT_TRUE(
        log.Contains(platform::LogLevel::Log, "Health not changed for time. On attack done invoking..."));

    // A second later the camera anchor is back where it stood, over the bastion.
    app.RunFor(1.1);
    ExpectVec(Anchor().GetObject().Position(), home);
    // Further time must not bring a second done callback.
    app.RunFor(5.0);
    EXPECT_EQ(done, 1);
}

TEST_F(BastionAttack, AHealthStillFallingPutsTheEndOff) {
    TestWarrior& archer = MakeWarrior(WarriorType::Stickman);
    attacker.AddWarrior(archer);
    Attack();
    archer.ReportDone();
    const double lastDone = world.Time().time;
    // Places the collapse between the detector's samples at 0 and 2 seconds, so the second sample
    // sees a changed value.
    app.RunFor(1.0);
    Wreck(*target.Parts()[1].Get());  // the wall falls while the detector watches
    EXPECT_FLOAT_EQ(target.Health(), 0.5f);
    // The returned time is ignored because it would start after the collapse; the check below
    // counts from the archer's report.
    RunUntilDone(10.0);
    ASSERT_EQ(done, 1);
    // Samples at 0 (1 against the detector's 0), 2 (0.5 against 1), 4 (unchanged): the end.
    EXPECT_NEAR(doneAt - lastDone, 4.0, 0.1);
}

// With no archer to wait for, the start callback still comes once and the health detector is
// started straight away by the attack itself.
TEST_F(BastionAttack, AGarrisonOfBarrelsOnlyEndsItsAttackTheSameWay) {
    TestWarrior& barrel = MakeWarrior(WarriorType::ExplosiveBarrel);
    attacker.AddWarrior(barrel);
    platform::LogCapture log;
    Attack();
    EXPECT_EQ(barrel.attacks, 0);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Log, "Requested health stop changing"));
    EXPECT_NEAR(RunUntilDone(5.0), 2.0, 0.1);
    EXPECT_EQ(done, 1);
}

// A blast into the biggest bastion knocks blocks about; they must come to rest (and sleep) so
// that the attacked health settles and the attack ends, rather than jittering for good.
TEST_F(BastionAttack, AStruckFortressComesToRestAndTheAttackEnds) {
    Bastion& fortress = LoadBastion("fortress_enemy");
    fortress.GetObject().SetPosition({25, 0, 12});  // clear of the fixture's own target
    fortress.Initialize();
    // A barrel does not shoot, so the attack's length depends only on how long the fortress takes
    // to settle.
    TestWarrior& barrel = MakeWarrior(WarriorType::ExplosiveBarrel);
    attacker.AddWarrior(barrel);

    platform::SceneObject& gunObject = world.CreateObject("Gun");
    // Twelve units to the left and two up puts the gun about 12.2 units from its aim, well within
    // the maximum distance of 50.
    gunObject.SetPosition(fortress.GetBastionAttackPoint() + Vec3{-12, 2, 0});
    platform::SceneObject& aim = world.CreateObject("Aim");
    aim.SetPosition(fortress.GetBastionAttackPoint());
    auto& gun = gunObject.AddComponent<platform::FractureGun>();
    gun.SetTarget(&aim);
    gun.SetMaxDistance(50);
    gun.SetRadius(4);
    gun.SetStrength(30);
    gun.SetDamage(2);
    // Without a hit there would be no moving blocks, and the wait below would prove nothing.
    ASSERT_GT(gun.Shoot().bodiesHit, 0);

    attacker.Attack(fortress, terms, nullptr, [&](Core::Bastions::IBastion&) { ++done; });
    // The limit is twice the accepted time, so an attack that never settles returns about 60 and
    // fails here.
    EXPECT_LT(RunUntilDone(60.0), 30.0);
    EXPECT_EQ(done, 1);
    EXPECT_LT(fortress.Health(), 1.0f);
    EXPECT_TRUE(fortress.IsAlive());
}

TEST(AttackTrajectory, FromADragAndAsGiven) {
    struct Case {
        platform::Vec2 pin, offset, direction;
        float power;
    };
    // A drag's power is its length over 8, capped at 1: (3, 4) has length 5 and gives 0.625, while
    // a length of 20 gives 1. The last drag is about a millionth long, and its direction is zero
    // instead of a normalised one.
    const Case cases[] = {
        {{0, 0}, {3, 4}, {0.6f, 0.8f}, 0.625f},
        {{1, 1}, {9, 1}, {1, 0}, 1.0f},
        {{0, 0}, {0, -20}, {0, -1}, 1.0f},
        {{2, 2}, {2, 2.000001f}, {0, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        const Core::Bastions::AttackTrajectory trajectory(c.pin, c.offset);
        EXPECT_NEAR(trajectory.Direction().x, c.direction.x, 1e-6f);
        EXPECT_NEAR(trajectory.Direction().y, c.direction.y, 1e-6f);
        EXPECT_NEAR(trajectory.Power(), c.power, 1e-6f);
    }
    // A direction and power passed directly are kept as they are: 1.4 is not capped at 1, and
    // (-0.5, 0.5) is not normalised.
    const Core::Bastions::AttackTrajectory given({-0.5f, 0.5f}, 1.4f);
    EXPECT_FLOAT_EQ(given.Power(), 1.4f);
    EXPECT_FLOAT_EQ(given.Direction().x, -0.5f);
}

TEST(AttackTerms, WritesItselfForTheLog) {
    // The same (3, 4) drag as above, so the text should show 0.60, 0.80 and 0.625. A null bastion
    // is accepted and does not appear in the text.
    const Core::Bastions::AttackTerms terms(Core::Bastions::AttackTrajectory({0, 0}, {3, 4}), nullptr, true);
    EXPECT_EQ(terms.ToString(),
              "Attack Trajectory: Direction: (0.60, 0.80), Power: 0.625 \nIsExplosive: True");
    EXPECT_FALSE(terms.AttackBastion);
}

}  // namespace
}  // namespace bastion_test
