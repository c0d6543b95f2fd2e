/*
 * Runs archers through whole attacks in a headless world and checks what they report, in what
 * order and at what game time. A test places an archer from its template, calls Attack with
 * callbacks that fill a Reports record, then steps the world until the arrow has launched, struck
 * or been lost. One start report and one done report must frame an attack, even when the arrow
 * hits nothing, or the archer is removed or killed on the way. The last test needs none of this
 * and checks the bow's rotation arithmetic alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bastions/attack_terms.h"
#include "core/bastions/attack_trajectory.h"
#include "core/bastions/warriors/archer/archer_warrior.h"
#include "core/bastions/warriors/archer/arrow.h"
#include "core/bastions/warriors/archer/bow.h"
#include "core/bastions/warriors/archer/explosive_arrow.h"
#include "core/bastions/warriors/i_warrior_projectile.h"
#include "core/bastions/warriors/warriors_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"
#include "platform/time/headless_app.h"

namespace Core::Bastions::Warriors::Archer {
namespace {

using platform::Vec2;
using platform::Vec3;

/// What an archer reported during an attack, with the game time of each report.
struct Reports {
    IWarriorProjectile* started = nullptr;
    IWarriorProjectile* done = nullptr;
    // -1 marks a report that has not come yet; the counters below show a repeated report, which
    // would merely overwrite the pointer and the time.
    double startTime = -1.0;
    double doneTime = -1.0;
    int starts = 0;
    int dones = 0;
};

class ArcherAttack : public warriors_test::WarriorsWorld {
protected:
    // The slab is 1 thick and centred at y = -0.5, so its top lies at y = 0, the height at which
    // the archers are placed.
    ArcherAttack() { Wall("Ground", {0, -0.5f, 0}, {200, 1, 20}); }

    ArcherWarrior& Archer(const std::string& path, Vec3 at, Vec3 rotation = {}) {
        auto& archer = *Spawn(path, at).GetComponent<ArcherWarrior>();
        archer.GetObject().SetRotation(platform::Quat::Euler(rotation));
        return archer.Initialize(*fx, rotation);
    }

    // The callbacks write through a reference to the caller's record. The start report comes
    // inside this call but the done report can come seconds later, so the record must stay alive
    // until then.
    void Attack(ArcherWarrior& archer, Vec2 direction, float power, bool explosive, Reports& reports) {
        const AttackTerms terms(AttackTrajectory(direction, power), nullptr, explosive);
        archer.Attack(
            terms,
            [&](IWarrior&, IWarriorProjectile* p) {
                reports.started = p, reports.startTime = Now(), ++reports.starts;
            },
            [&](IWarrior&, IWarriorProjectile* p) {
                reports.done = p, reports.doneTime = Now(), ++reports.dones;
            });
    }

    /// Runs frames until the archer's arrow has ended its flight; its time, or -1.
    double UntilArrowEnds(ArcherWarrior& archer, float limit) {
        // A step is 0.02 s, so a limit of 3 s gives 150 steps. The check follows the step: an
        // arrow that had ended before the call yields the time one step from now, not the time of
        // its hit.
        for (int i = 0; i < static_cast<int>(limit / 0.02f); ++i) {
            Steps(1);
            if (archer.LastArrow() != nullptr && archer.LastArrow()->IsCollided()) return Now();
        }
        return -1.0;
    }
};

TEST_F(ArcherAttack, NocksAtOnceShootsAfterTheStartDelayAndReportsDoneAfterTheHit) {
    // At full power an arrow flies 32 units a second, so it reaches this wall about a second after
    // launch, well inside the 3 s allowed below.
    Wall("Target", {30, 5, 0}, {1, 10, 10});
    for (const char* path :
         {"templates/warriors/player/archer.json", "templates/warriors/player/big_archer.json"}) {
        SCOPED_TRACE(path);
        ArcherWarrior& archer = Archer(path, {0, 0, 0});
        Reports reports;
        const double attacked = Now();
        Attack(archer, Vec2{1, 0.2f}.Normalized(), 1.0f, false, reports);

        // The start report comes inside the call, with the nocked arrow at the bow.
        ASSERT_EQ(reports.starts, 1);
        Arrow* arrow = archer.LastArrow();
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(reports.started, arrow);
        EXPECT_EQ(dynamic_cast<ExplosiveArrow*>(arrow), nullptr);
        EXPECT_FALSE(arrow->IsLaunched());
        // The shipped archers start 1 s after the attack and report 1 to 1.5 s after the hit.
        Seconds(0.9f);
        EXPECT_FALSE(arrow->IsLaunched());
        // The two waits bracket the 1 s start delay: still nocked at 0.9 s, loosed by 1.02 s.
        Seconds(0.12f);
        EXPECT_TRUE(arrow->IsLaunched());
        // The archer stands still, so the bow is still where it was when the arrow left it and the
        // two places can be compared afterwards.
        EXPECT_NEAR(Vec3::Distance(arrow->InitialPosition(),
                                   archer.GetObject().GetComponentInChildren<Bow>()->Position()),
                    0.0f, 1e-3f);

        const double hit = UntilArrowEnds(archer, 3.0f);
        ASSERT_GT(hit, attacked + 1.0);
        EXPECT_EQ(reports.dones, 0);
        // Just over the longest report delay of 1.5 s, so the report must have come by now.
        Seconds(1.6f);
        ASSERT_EQ(reports.dones, 1);
        EXPECT_EQ(reports.done, arrow);
        // The lower bound gives way only for rounding; the upper one allows one 0.02 s step,
        // because reports fall on steps.
        EXPECT_GE(reports.doneTime - hit, 1.0 - 1e-6);
        EXPECT_LE(reports.doneTime - hit, 1.5 + 0.02);
        // The next template is placed at the same spot, so this archer has to be gone first; the
        // step completes its removal.
        archer.DestroySelf();
        Steps(1);
    }
}

TEST_F(ArcherAttack, ExplosiveTermsMakeAnExplosiveArrowAndANewAttackRemovesTheOldArrow) {
    ArcherWarrior& archer = Archer("templates/warriors/enemy/archer.json", {0, 0, 0}, {0, 180, 0});
    Reports first;
    Attack(archer, Vec2{-1, 1}.Normalized(), 0.5f, true, first);
    // A Ref turns empty when its object is destroyed, which is how the removal is seen below; a
    // raw pointer could not tell.
    platform::Ref<Arrow> explosive(archer.LastArrow());
    ASSERT_NE(dynamic_cast<ExplosiveArrow*>(explosive.Get()), nullptr);
    // The enemy faces -x: the nocked arrow points that way too.
    EXPECT_LT(explosive->GetObject().Forward().x, -0.99f);

    Reports second;
    Attack(archer, Vec2{-1, 1}.Normalized(), 0.5f, false, second);
    Steps(1);
    EXPECT_FALSE(explosive);
    EXPECT_EQ(dynamic_cast<ExplosiveArrow*>(archer.LastArrow()), nullptr);
}

TEST_F(ArcherAttack, AnArrowLostOverTheLevelStillEndsTheArchersShare) {
    ArcherWarrior& archer = Archer("templates/warriors/player/archer.json", {0, 0, 0});
    Reports reports;
    // Power 14 means 14 × 32 = 448 units a second.
    Attack(archer, Vec2{0.2f, 1}.Normalized(), 14.0f, false, reports);  // straight out of the level
    Seconds(2.0f + 2.0f + 3.1f);
    // No hit ever happens here, yet one done report must arrive, carrying the same arrow as the
    // start report.
    EXPECT_EQ(reports.dones, 1);
    EXPECT_EQ(reports.done, reports.started);
}

TEST_F(ArcherAttack, AnArmedArrowKillsTheWarriorItTouchesIntoARagdoll) {
    ArcherWarrior& shooter = Archer("templates/warriors/player/archer.json", {0, 0, 0});
    // An arrow does no harm over its first ten units, so the victim has to stand farther off than
    // that; 16 leaves a margin.
    ArcherWarrior& victim = Archer("templates/warriors/enemy/archer.json", {16, 0, 0}, {0, 180, 0});
    platform::Ref<platform::SceneObject> victimObject(&victim.GetObject());
    int died = 0;
    victim.Died().Subscribe([&](IWarrior& w) {
        EXPECT_EQ(&w, &victim);
        ++died;
    });
    Reports reports;
    Attack(shooter, Vec2{1, 0.07f}.Normalized(), 1.0f, false, reports);  // at the victim's chest
    Seconds(2.0f);
    // Launch at 1 s plus about 0.5 s of flight puts the hit near 1.5 s, before this call. The
    // result therefore shows only that the arrow has ended, not when.
    const double hit = UntilArrowEnds(shooter, 2.0f);
    ASSERT_GT(hit, 0.0);
    EXPECT_EQ(died, 1);
    EXPECT_TRUE(victim.IsDead());
    EXPECT_FALSE(victim.GetObject().Find("Model")->IsActiveSelf());
    EXPECT_TRUE(victim.Ragdoll().IsRagdoll());
    EXPECT_EQ(PlayingEffects("ArrowHit"), 1);

    // Counts through the whole world by the parent's name, because the ragdoll is not part of the
    // archer and must be found after the archer is gone.
    auto ragdollParts = [&] {
        int parts = 0;
        for (auto* body : world.FindObjectsOfType<platform::RigidBody>()) {
            const platform::SceneObject* parent = body->GetObject().Parent();
            if (parent != nullptr && parent->Name() == "ArcherRagdoll") ++parts;
        }
        return parts;
    };
    EXPECT_GE(ragdollParts(), 3);
    Seconds(3.1f);
    EXPECT_FALSE(victimObject);  // the dead archer is removed after its time
    EXPECT_EQ(died, 1);
    EXPECT_GE(ragdollParts(), 3);
    // With the hit near 1.5 s, the ragdoll is still there at about 5.1 s and must be gone by about
    // 6.1 s.
    Seconds(1.0f);
    EXPECT_EQ(ragdollParts(), 0);  // and its ragdoll after its own
}

TEST_F(ArcherAttack, AnExplosiveArrowKillsTheArchersInItsBlastWithoutTouchingThem) {
    Wall("Target", {25, 5, 0}, {1, 10, 10});
    ArcherWarrior& shooter = Archer("templates/warriors/player/archer.json", {0, 0, 0});
    // Behind the wall, inside the blast, out of the arrow's way.
    ArcherWarrior& near = Archer("templates/warriors/enemy/archer.json", {26.5f, 0, 0}, {0, 180, 0});
    // The arrow ends at the wall's front face, x = 24.5. That is 2 units from the near archer and
    // 15.5 from this one.
    ArcherWarrior& far = Archer("templates/warriors/enemy/archer.json", {40, 0, 0}, {0, 180, 0});
    Reports reports;
    Attack(shooter, Vec2{1, 0.1f}.Normalized(), 1.0f, true, reports);
    Seconds(2.0f);
    ASSERT_GT(UntilArrowEnds(shooter, 2.0f), 0.0);
    EXPECT_TRUE(near.IsDead());
    EXPECT_FALSE(far.IsDead());
    EXPECT_EQ(PlayingEffects("FireExplosion"), 1);
    EXPECT_EQ(PlayingEffects("ArrowHit"), 0);  // it struck a wall, not a warrior
}

TEST_F(ArcherAttack, RemovingAnArcherMidAttackReportsItsShareDone) {
    ArcherWarrior& archer = Archer("templates/warriors/player/archer.json", {0, 0, 0});
    Reports reports;
    Attack(archer, Vec2{1, 1}.Normalized(), 0.5f, false, reports);
    platform::Ref<Arrow> arrow(archer.LastArrow());
    Seconds(1.0f);
    archer.DestroySelf();
    // No step has run since DestroySelf, so the report has to come from inside that call; the
    // arrow itself is gone one step later.
    EXPECT_EQ(reports.dones, 1);
    EXPECT_EQ(reports.done, reports.started);
    Steps(1);
    EXPECT_FALSE(arrow);
}

TEST_F(ArcherAttack, AnArcherKilledWhileItsArrowFliesStillReportsItsShareOnce) {
    // Its body is removed 3 s after its death. The arrow either strikes a near wall soon after
    // (the archer would wait 2-3 s more before reporting) or is still high in the air then.
    struct Case {
        const char* name;
        bool wall;
    };
    for (const Case& c : {Case{"arrow strikes a wall", true}, Case{"arrow still in flight", false}}) {
        SCOPED_TRACE(c.name);
        platform::Ref<platform::SceneObject> wall;
        // The Ref stays empty in the case without a wall, which also skips the clean-up below. The
        // wall reaches y = 25 because a 45° shot meets it at roughly y = 16.
        if (c.wall) wall.Reset(&Wall("Near wall", {20, 5, 0}, {1, 40, 10}));
        ArcherWarrior& archer = Archer("templates/warriors/player/archer.json", {0, 0, 0});
        platform::Ref<platform::SceneObject> archerObject(&archer.GetObject());
        Reports reports;
        // Rising at 22.6 units a second against a pull of 10, the arrow stays up about 4.5 s, so
        // without a wall it outlasts the 3 s until the body is removed.
        Attack(archer, Vec2{1, 1}.Normalized(), 1.0f, false, reports);
        Arrow* arrow = archer.LastArrow();
        ASSERT_NE(arrow, nullptr);
        // The bound of 300 steps, 6 s, makes an arrow that is never loosed fail the assertion
        // below instead of hanging the test.
        for (int i = 0; i < 300 && !arrow->IsLaunched(); ++i) Steps(1);
        Steps(3);
        ASSERT_TRUE(arrow->IsLaunched() && !arrow->IsCollided()) << "loosed and flying";
        archer.OnExplosion(archer.Position() + Vec3(-1, 0, 0), 5.0f, 5.0f);
        ASSERT_TRUE(archer.IsDead());

        for (int i = 0; i < 600 && archerObject; ++i) Steps(1);
        EXPECT_FALSE(archerObject) << "the dead archer's body was removed";
        EXPECT_EQ(reports.dones, 1) << "its share was reported by the time it went";
        // Long enough for the free arrow to come down too, so a second report caused by its
        // landing would be counted.
        Seconds(5.0f);
        EXPECT_EQ(reports.dones, 1);
        if (wall) world.Destroy(*wall.Get());
        Steps(1);
    }
}

TEST(ArcherBow, TheNockedRotationAddsTheBowsQuaternionAsDegrees) {
    platform::HeadlessApp app;
    platform::SceneObject& object = app.GetWorld().CreateObject("Bow");
    Bow& bow = object.AddComponent<Bow>();
    object.SetRotation(platform::Quat::Euler(0, 90, 0));
    bow.Initialize({0, 180, 0});
    // A turn of 90° about y has the quaternion (0, 0.7071, 0, 0.7071). Its raw y component is
    // added to the 180 given to Initialize, so 180.707 is expected, not 270.
    const platform::Quat q = object.Rotation();
    const Vec3 rotation = bow.GetArrowRotation();
    EXPECT_NEAR(rotation.x, q.x, 1e-5f);
    EXPECT_NEAR(rotation.y, 180.0f + q.y, 1e-5f);  // about 180.71
    EXPECT_NEAR(rotation.z, q.z, 1e-5f);
}

}  // namespace
}  // namespace Core::Bastions::Warriors::Archer
