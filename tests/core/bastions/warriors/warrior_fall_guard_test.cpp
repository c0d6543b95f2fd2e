/*
 * Checks that a warrior which drops off the level dies once, at a set depth, and is cleaned up.
 * The fixture builds a ground slab, spawns warriors from their templates and records each death
 * together with the height and the guard's state at that moment. The tests then run simulated time
 * for a warrior past the edge, one that falls during its attack, and one that is carried up from
 * below the limit by its feeder and must survive.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/bastions/attack_terms.h"
#include "core/bastions/attack_trajectory.h"
#include "core/bastions/warriors/archer/archer_warrior.h"
#include "core/bastions/warriors/explosive_barrel/explosive_barrel_warrior.h"
#include "core/bastions/warriors/i_warrior_self_feeder.h"
#include "core/bastions/warriors/warrior_fall_guard.h"
#include "core/bastions/warriors/warriors_world.h"
#include "platform/base/log.h"
#include "platform/scene/scene_object.h"

namespace Core::Bastions::Warriors {
namespace {

using platform::Vec2;
using platform::Vec3;

/// A ground slab from x = −10 to 10 with its top at y = 0, as the levels' grounds are: whatever
/// stands past its edge falls off the level.
class WarriorFall : public warriors_test::WarriorsWorld {
protected:
    WarriorFall() { Wall("Ground", {0, -1, 0}, {20, 2, 12}); }

    /// A shipped warrior, readied as its team's factory readies it, whose deaths are counted.
    IWarrior& Warrior(const std::string& path, Vec3 at) {
        platform::SceneObject& object = Spawn(path, at);
        IWarrior* warrior = nullptr;
        // The two kinds are initialised with different arguments, so the component found on the
        // object decides the call. A template without an archer must hold an explosive barrel,
        // because the other branch uses that component directly.
        if (auto* archer = object.GetComponent<Archer::ArcherWarrior>()) {
            warrior = &archer->Initialize(*fx, {});
        } else {
            warrior = &object.GetComponent<ExplosiveBarrel::ExplosiveBarrelWarrior>()->Initialize(*fx);
        }
        // Height and guard state are read inside the event, while the object still exists; a test
        // that looked later might find it removed. HasFallen must already be true here, so the
        // guard has to set it before the death is raised.
        warrior->Died().Subscribe([this, &object](IWarrior&) {
            ++deaths;
            diedBelow = object.Position().y;
            guardToldIt = object.GetComponent<WarriorFallGuard>()->HasFallen();
        });
        return *warrior;
    }

    // The interface doesn't expose the scene object, so this goes through the component that
    // implements it. The cast is to a reference and throws std::bad_cast for a warrior that is not
    // a component.
    static platform::SceneObject& ObjectOf(IWarrior& warrior) {
        return dynamic_cast<platform::Component&>(warrior).GetObject();
    }

    int deaths = 0;
    float diedBelow = 0.0f;
    bool guardToldIt = false;
};

class WarriorFallOfEachKind : public WarriorFall, public testing::WithParamInterface<const char*> {};

TEST_P(WarriorFallOfEachKind, OnePastTheGroundsEdgeDiesOnceBelowTheHeightAndIsRemoved) {
    const std::string path = std::string("templates/warriors/") + GetParam() + ".json";
    platform::LogCapture log;
    IWarrior& standing = Warrior(path, {0, 0, 0});
    const int standingDeaths = deaths;
    IWarrior& falling = Warrior(path, {14, 0, 0});
    // Held as Refs and not as plain pointers because the falling object is destroyed during the
    // test, and Get() returning null is how its removal is seen.
    platform::Ref<platform::SceneObject> fallingObject(&ObjectOf(falling));
    platform::Ref<platform::SceneObject> standingObject(&ObjectOf(standing));
    const float minHeight = fallingObject->GetComponent<WarriorFallGuard>()->MinHeight();
    EXPECT_LT(minHeight, -30.0f) << "under the lowest field";

    while (deaths == standingDeaths && Now() < 6.0) Steps(1);
    ASSERT_EQ(deaths, 1) << "the falling one, once";
    EXPECT_LT(diedBelow, minHeight);
    // The loop above advances one step at a time, so the recorded height is that of the step in
    // which the guard acted. The margin of 2 units allows for the distance fallen within that
    // step.
    EXPECT_GT(diedBelow, minHeight - 2.0f) << "at the first step below the height";
    EXPECT_TRUE(guardToldIt);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Log, "Warrior fell off the level"));

    // A barrel goes without a blast (nothing for its kit to shoot at down there); an archer as
    // the dead go, some seconds later.
    Seconds(4.0f);
    EXPECT_EQ(fallingObject.Get(), nullptr);
    EXPECT_EQ(PlayingEffects("LargeExplosion"), 0);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0);
    EXPECT_EQ(deaths, 1);

    // The one on the ground is untouched.
    Seconds(4.0f);
    ASSERT_NE(standingObject.Get(), nullptr);
    EXPECT_FALSE(standingObject->GetComponent<WarriorFallGuard>()->HasFallen());
    EXPECT_EQ(deaths, 1);
}

INSTANTIATE_TEST_SUITE_P(ShippedWarriors, WarriorFallOfEachKind,
                         testing::Values("player/archer", "player/big_archer", "player/explosive_barrel",
                                         "enemy/archer", "enemy/big_archer", "enemy/explosive_barrel"),
                         [](const testing::TestParamInfo<const char*>& param) {
                             // GoogleTest doesn't accept a slash in a parameter name, so
                             // "player/big_archer" becomes "player_big_archer".
                             std::string name = param.param;
                             for (char& c : name) {
                                 if (c == '/') c = '_';
                             }
                             return name;
                         });

TEST_F(WarriorFall, AnArcherThatFallsMidAttackStillReportsItsShareDone) {
    IWarrior& archer = Warrior("templates/warriors/player/archer.json", {14, 0, 0});
    int starts = 0;
    int dones = 0;
    const AttackTerms terms(AttackTrajectory(Vec2{1, 1}.Normalized(), 0.5f), nullptr, false);
    archer.Attack(
        terms, [&](IWarrior&, IWarriorProjectile*) { ++starts; },
        [&](IWarrior&, IWarriorProjectile*) { ++dones; });
    // The start is reported from within Attack, before any step has run, so the share is already
    // open when the archer falls and its done callback is still owed.
    ASSERT_EQ(starts, 1);
    // Without the guard the arrow would leave from far below and the archer fall on for good.
    Seconds(10.0f);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(dones, 1);
}

TEST_F(WarriorFall, AWarriorWalkingInFromBelowTheHeightIsCarriedNotKilled) {
    for (const char* path :
         {"templates/warriors/enemy/big_archer.json", "templates/warriors/enemy/explosive_barrel.json"}) {
        SCOPED_TRACE(path);
        // Both templates run in one fixture, so the count is cleared for each.
        deaths = 0;
        IWarrior& warrior = Warrior(path, {});
        const platform::Ref<platform::SceneObject> object(&ObjectOf(warrior));
        int arrived = 0;
        // The walk leads 60.1 units upwards and begins far under the ground, where a warrior left
        // to itself would count as fallen. It has to average more than 7.5 units a second to
        // finish within the 8 seconds below.
        warrior.SelfFeeder().Feed({0, -60, 0}, {0, 0.1f, 0}, 0.0f, [&](IWarrior&) { ++arrived; });
        Seconds(8.0f);
        EXPECT_EQ(deaths, 0);
        ASSERT_NE(object.Get(), nullptr);
        EXPECT_EQ(arrived, 1);
        EXPECT_FALSE(object->GetComponent<WarriorFallGuard>()->HasFallen());
        // The ground's top is at 0, so this shows that the warrior stands on it after the feeder
        // has let go and has not dropped again.
        EXPECT_GT(object->Position().y, -1.0f);
        world.Destroy(*object);
        Steps(1);
    }
}

}  // namespace
}  // namespace Core::Bastions::Warriors
