/*
 * Moves bodies through trigger colliders and compares the reports that objects hear with the ones
 * expected. A test builds a scene, attaches Recorder components before time advances, runs steps
 * or seconds, then reads the names and contacts they collected. The flying cases share a
 * weightless fixture, so paths are straight and times can be worked out by hand; the cases with a
 * falling ball keep gravity. Three table-driven suites vary who carries the trigger, what is
 * switched off and how one side leaves an overlap. The single tests cover pairs that must stay
 * silent and an object destroyed in the middle of a frame.
 */
#include <gtest/gtest.h>

#include <functional>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using Names = std::vector<std::string>;

class TriggerTest : public PhysicsFixture {
protected:
    // Without gravity a body keeps the velocity it is given, which the distances and times in the
    // tests below rely on.
    void SetUp() override { physics.SetGravity(Vec3::Zero()); }

    SceneObject& Flying(const std::string& name, Vec3 position, Vec3 velocity) {
        SceneObject& o = Ball(name, position);
        o.GetComponent<RigidBody>()->SetVelocity(velocity);
        return o;
    }
    // Adds no collider: the caller attaches one and so decides whether the moving object is solid
    // or a trigger.
    SceneObject& Kinematic(const std::string& name, Vec3 position, Vec3 velocity) {
        SceneObject& o = world.CreateObject(name);
        o.SetPosition(position);
        o.AddComponent<RigidBody>().SetIsKinematic(true);
        o.AddComponent<Mover>().velocity = velocity;
        return o;
    }
};

// Declared ahead because the row type below takes this class in its callback, while the class
// itself needs the row type as its parameter.
class PassThroughTest;

struct PassThrough {
    const char* name;
    std::function<void(PassThroughTest&)> build;
    /// Who hears the overlap begin and end, and whom they hear about.
    std::vector<std::pair<const char*, const char*>> heard;
};

// The scene builders in the table are lambdas outside the class, so the protected helpers they
// call are made public here and the world is handed out by an accessor.
class PassThroughTest : public TriggerTest, public testing::WithParamInterface<PassThrough> {
public:
    void Build() { GetParam().build(*this); }
    World& GetWorld() { return world; }
    using TriggerTest::Flying;
    using TriggerTest::Kinematic;
    using TriggerTest::StaticBox;
};

TEST_P(PassThroughTest, RaisesOneEnterAndOneExitOnBothSides) {
    Build();
    std::vector<Recorder*> logs;
    // A receiver may be a child, as Hoop is under Carrier, so the roots are tried by name first
    // and then searched one by one. The assertion stops the test before a missing object is
    // dereferenced.
    for (const auto& [receiver, other] : GetParam().heard) {
        SceneObject* o = world.ActiveScene().FindRoot(receiver);
        if (o == nullptr) {
            for (SceneObject* root : world.ActiveScene().RootObjects()) {
                if ((o = root->Find(receiver)) != nullptr) break;
            }
        }
        ASSERT_NE(o, nullptr) << receiver;
        logs.push_back(&o->AddComponent<Recorder>());
    }

    // At 5 units per second, two seconds take a mover from x = -3 to x = 7, well past the obstacle
    // at x = 0, so the overlap has both begun and ended when the logs are read.
    Seconds(2.0f);

    // Comparing whole lists with a single name catches a repeated report or one about the wrong
    // object as well as a missing one.
    for (std::size_t i = 0; i < logs.size(); ++i) {
        const auto& [receiver, other] = GetParam().heard[i];
        EXPECT_EQ(logs[i]->enters, Names{other}) << receiver;
        EXPECT_EQ(logs[i]->exits, Names{other}) << receiver;
        EXPECT_TRUE(logs[i]->contacts.empty()) << receiver << ": triggers make no contacts";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Trigger, PassThroughTest,
    testing::Values(PassThrough{"DynamicBodyThroughStaticTrigger",
                                [](PassThroughTest& test) {
                                    test.StaticBox("Zone", {0, 0, 0}, {1, 1, 1}, true);
                                    test.Flying("Ball", {-3, 0, 0}, {5, 0, 0});
                                },
                                {{"Zone", "Ball"}, {"Ball", "Zone"}}},
                    PassThrough{"KinematicTriggerMovedThroughStaticCollider",
                                [](PassThroughTest& test) {
                                    // Here the roles are swapped: the static box is solid and the
                                    // moving sphere is the trigger, yet both sides must hear the
                                    // same pair of reports.
                                    test.StaticBox("Wall", {0, 0, 0}, {0.5f, 2, 2});
                                    SceneObject& sweeper = test.Kinematic("Sweeper", {-3, 0, 0}, {5, 0, 0});
                                    auto& sensor = sweeper.AddComponent<SphereCollider>();
                                    sensor.SetRadius(0.5f);
                                    sensor.SetIsTrigger(true);
                                },
                                {{"Wall", "Sweeper"}, {"Sweeper", "Wall"}}},
                    PassThrough{
                        "KinematicBodyThroughStaticTrigger",
                        [](PassThroughTest& test) {
                            test.StaticBox("Gate", {0, 0, 0}, {0.5f, 2, 2}, true);
                            test.Kinematic("Warrior", {-3, 0, 0}, {5, 0, 0}).AddComponent<CapsuleCollider>();
                        },
                        {{"Gate", "Warrior"}, {"Warrior", "Gate"}}},
                    PassThrough{"DynamicBodyThroughTriggerCarriedByKinematicBody",
                                [](PassThroughTest& test) {
                                    // The carrier drifts along z while the ball flies along x. The
                                    // ball's centre reaches x = 0 after 0.6 s, when the hoop has
                                    // moved 0.3, still less than its half depth of 0.5, so the
                                    // ball goes through it.
                                    SceneObject& carrier = test.Kinematic("Carrier", {0, 0, 0}, {0, 0, 0.5f});
                                    // The hoop has a collider but no body of its own; the
                                    // kinematic body sits on its parent.
                                    SceneObject& hoop = test.GetWorld().CreateObject("Hoop", &carrier);
                                    hoop.SetLocalPosition({0, 1, 0});
                                    auto& ring = hoop.AddComponent<BoxCollider>();
                                    ring.SetSize({0.5f, 1, 1});
                                    ring.SetIsTrigger(true);
                                    test.Flying("Ball", {-3, 1, 0}, {5, 0, 0});
                                },
                                // The carrier is the trigger's body, so it hears what its trigger meets.
                                {{"Hoop", "Ball"}, {"Carrier", "Ball"}, {"Ball", "Hoop"}}}),
    [](const testing::TestParamInfo<PassThrough>& row) { return std::string(row.param.name); });

/// What is switched off before the ball falls through the zone onto the ground.
struct SwitchedOff {
    const char* name;
    const char* object;
    // True deactivates the object with everything on it; false disables just its collider and
    // leaves the object active.
    bool wholeObject;
    bool contactExpected;
    bool triggerExpected;
    // Judged by the ball's height: below zero after the drop means that nothing stopped it. An
    // inactive ball hangs at 3.5 and so counts as not falling through.
    bool fallsThrough;
};

// Built on the plain fixture, not on TriggerTest, because the ball has to fall.
class SwitchedOffTest : public PhysicsFixture, public testing::WithParamInterface<SwitchedOff> {};

TEST_P(SwitchedOffTest, RaisesNothingUntilSwitchedBackOn) {
    const SwitchedOff& row = GetParam();
    SceneObject& ground = Ground();
    // The zone spans heights 1.5 to 2.5, between the ball's start at 3.5 and its rest on the
    // ground at 0.75, so one drop crosses the zone completely before it ends in a contact.
    SceneObject& zone = StaticBox("Zone", {0, 2, 0}, {2, 1, 2}, true);
    SceneObject& ball = Ball("Ball", {0, 3.5f, 0});
    auto& groundLog = ground.AddComponent<Recorder>();
    auto& zoneLog = zone.AddComponent<Recorder>();
    auto& ballLog = ball.AddComponent<Recorder>();
    // The row must name a root object, since the result is dereferenced at once. The reference is
    // kept so that the same object can be switched back on later.
    SceneObject& target = *world.ActiveScene().FindRoot(row.object);
    auto turn = [&](bool on) {
        if (row.wholeObject) {
            target.SetActive(on);
        } else {
            target.GetComponent<Collider>()->SetEnabled(on);
        }
    };
    turn(false);
    Seconds(1.5f);

    const std::size_t contacts = row.contactExpected ? 1 : 0;
    EXPECT_EQ(groundLog.contacts.size(), contacts);
    EXPECT_EQ(ballLog.contacts.size(), contacts);
    const Names passes = row.triggerExpected ? Names{"Ball"} : Names{};
    EXPECT_EQ(zoneLog.enters, passes);
    EXPECT_EQ(zoneLog.exits, passes);
    // Compared by count, because the ball hears the zone's name while the zone hears the ball's.
    EXPECT_EQ(ballLog.enters.size(), passes.size());
    EXPECT_EQ(ball.Position().y < 0.0f, row.fallsThrough);

    // Back on: everything is in the world again.
    groundLog.contacts.clear();
    // The ball's own log is not cleared, so the second half reads the ground's and the zone's
    // logs.
    zoneLog.enters.clear();
    zoneLog.exits.clear();
    turn(true);
    ball.SetPosition({0, 3.5f, 0});
    // A ball that fell through has been gaining speed all the while; without this reset it would
    // start the second drop with that speed.
    ball.GetComponent<RigidBody>()->SetVelocity(Vec3::Zero());
    Seconds(1.5f);
    // A ball that already lay on the ground was lifted before the next step, so landing again
    // starts a new contact, and the cleared log holds exactly one.
    EXPECT_EQ(groundLog.contacts.size(), 1u);
    EXPECT_EQ(zoneLog.enters, Names{"Ball"});
    EXPECT_EQ(zoneLog.exits, Names{"Ball"});
    EXPECT_NEAR(ball.Position().y, 0.75f, 0.02f);
}

// After the name and the object, the flags are: whole object, contact expected, trigger pass
// expected, falls through. With the ground gone the ball still crosses the zone on its way down,
// so those rows expect a pass but no contact.
INSTANTIATE_TEST_SUITE_P(
    Trigger, SwitchedOffTest,
    testing::Values(SwitchedOff{"GroundColliderDisabled", "Ground", false, false, true, true},
                    SwitchedOff{"GroundInactive", "Ground", true, false, true, true},
                    SwitchedOff{"ZoneColliderDisabled", "Zone", false, true, false, false},
                    SwitchedOff{"ZoneInactive", "Zone", true, true, false, false},
                    // A body without colliders still falls.
                    SwitchedOff{"BallColliderDisabled", "Ball", false, false, false, true},
                    // An inactive body stays where it is.
                    SwitchedOff{"BallInactive", "Ball", true, false, false, false}),
    [](const testing::TestParamInfo<SwitchedOff>& row) { return std::string(row.param.name); });

/// How one side of an overlap leaves the world while the overlap lasts.
enum class Leave { DisableCollider, Deactivate, Destroy };

struct Leaving {
    const char* name;
    // True takes the zone out and leaves the ball; false does the reverse.
    bool zoneLeaves;
    Leave how;
};

class LeavingTest : public PhysicsFixture, public testing::WithParamInterface<Leaving> {};

TEST_P(LeavingTest, ExitIsRaisedWhenOneSideLeavesTheWorld) {
    const Leaving& row = GetParam();
    Ground();
    // The zone spans heights 0.25 to 1.25, so the ball dropped from 1.5 comes to rest at 0.75, in
    // its middle, and the overlap lasts until something is removed.
    SceneObject& zone = StaticBox("Zone", {0, 0.75f, 0}, {2, 1, 2}, true);
    SceneObject& ball = Ball("Ball", {0, 1.5f, 0});
    auto& zoneLog = zone.AddComponent<Recorder>();
    auto& ballLog = ball.AddComponent<Recorder>();
    Seconds(1.0f);
    // The rest of the test means something only if the overlap has begun and not yet ended.
    ASSERT_EQ(zoneLog.enters, Names{"Ball"});
    ASSERT_TRUE(zoneLog.exits.empty());

    SceneObject& leaver = row.zoneLeaves ? zone : ball;
    Recorder& stayerLog = row.zoneLeaves ? ballLog : zoneLog;
    Recorder& leaverLog = row.zoneLeaves ? zoneLog : ballLog;
    // Copied now, because the object may be destroyed before its name is compared.
    const std::string leaverName = leaver.Name();
    const std::string stayerName = row.zoneLeaves ? "Ball" : "Zone";
    switch (row.how) {
        case Leave::DisableCollider:
            leaver.GetComponent<Collider>()->SetEnabled(false);
            break;
        case Leave::Deactivate:
            leaver.SetActive(false);
            break;
        case Leave::Destroy:
            // Destruction waits for the end-of-frame clean-up, so a step has to run before the
            // exit can be expected. The other two ways are checked with no step in between. After
            // this, the leaver's log is gone with its object and must not be read, which is why
            // the checks on it below name the other two ways.
            world.Destroy(leaver);
            Steps(1);
            break;
    }

    EXPECT_EQ(stayerLog.exits, Names{leaverName}) << "raised as soon as it left";
    if (row.how == Leave::DisableCollider) {
        // The object is still active, so its components hear the overlap end too.
        EXPECT_EQ(leaverLog.exits, Names{stayerName});
    } else if (row.how == Leave::Deactivate) {
        EXPECT_TRUE(leaverLog.exits.empty()) << "an inactive object hears nothing";
    }
    // Further steps would show a second exit, or a new enter if the pair were taken up again.
    Steps(10);
    EXPECT_EQ(stayerLog.exits.size(), 1u) << "and only once";
    EXPECT_EQ(stayerLog.enters.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Trigger, LeavingTest,
                         testing::Values(Leaving{"ZoneDisabled", true, Leave::DisableCollider},
                                         Leaving{"ZoneDeactivated", true, Leave::Deactivate},
                                         Leaving{"ZoneDestroyed", true, Leave::Destroy},
                                         Leaving{"BallDisabled", false, Leave::DisableCollider},
                                         Leaving{"BallDeactivated", false, Leave::Deactivate},
                                         Leaving{"BallDestroyed", false, Leave::Destroy}),
                         [](const testing::TestParamInfo<Leaving>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(TriggerTest, StaticTriggerAndStaticColliderNeverMeet) {
    SceneObject& zone = StaticBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
    StaticBox("Rock", {0, 0, 0}, {1, 1, 1});
    auto& log = zone.AddComponent<Recorder>();
    Steps(5);
    // The zone now spans x from -0.5 to 1.5 and still covers the rock, so moving a static trigger
    // by hand must not start a report either.
    zone.SetPosition({0.5f, 0, 0});
    Steps(5);
    EXPECT_TRUE(log.enters.empty());
}

// The body travels from x = 0 to x = 4 in two seconds, where the ball hangs still, so the sensor
// is sure to meet it. The capsule lies inside the sensor from the start, which makes a report
// about it the mistake to look for.
TEST_F(TriggerTest, ABodysOwnTriggerDoesNotReportItsOwnColliders) {
    SceneObject& body = Kinematic("Warrior", {0, 0, 0}, {2, 0, 0});
    body.AddComponent<CapsuleCollider>();
    SceneObject& reach = world.CreateObject("Reach", &body);
    auto& sensor = reach.AddComponent<SphereCollider>();
    sensor.SetRadius(1.5f);
    sensor.SetIsTrigger(true);
    auto& log = reach.AddComponent<Recorder>();
    Flying("Ball", {4, 0, 0}, {0, 0, 0});

    Seconds(2.0f);

    EXPECT_EQ(log.enters, Names{"Ball"}) << "it met the ball, never its own capsule";
}

// Destroys its object on the first report it hears, as an arrow does on its first hit.
class DiesOnFirstReport : public Component {
public:
    // The count lives with the caller, as it is read after this component has been destroyed with
    // its object.
    explicit DiesOnFirstReport(int& heard) : heard_(heard) {}
    void OnContactStart(const Contact&) override { Hit(); }
    void OnTriggerEnter(Collider&) override { Hit(); }
    // Counts without destroying, so an exit reported to an object already doomed shows up as a
    // count above one.
    void OnTriggerExit(Collider&) override { ++heard_; }

private:
    void Hit() {
        ++heard_;
        GetWorld().Destroy(GetObject());
    }
    int& heard_;
};

// Several physics steps run in one long frame, while the arrow waits for the end-of-frame
// clean-up: it hears nothing more, and nothing more hears of it. With zones, the arrow dies on
// entering the first; with blocks, it is destroyed before the frame in which it strikes.
TEST_F(TriggerTest, AnObjectPendingDestructionHearsAndStartsNothingMore) {
    for (const bool zones : {true, false}) {
        SCOPED_TRACE(zones ? "two trigger zones in a row" : "a block in the way");
        HeadlessApp run;
        World& w = run.GetWorld();
        w.SetRethrowExceptions(true);
        // This run has a world of its own, which the fixture's SetUp does not touch, so gravity is
        // turned off here again.
        w.Service<PhysicsWorld>().SetGravity(Vec3::Zero());
        auto box = [&](const std::string& name, float x) -> Recorder& {
            SceneObject& o = w.CreateObject(name);
            o.SetPosition({x, 0, 0});
            o.AddComponent<BoxCollider>().SetIsTrigger(zones);
            return o.AddComponent<Recorder>();
        };
        Recorder& first = box("First", 0.0f);
        // The second box starts at x = 0.7. At 30 units per second a frame of 0.1 s carries the
        // arrow 3 units, from -0.9 to 2.1, so an unhindered arrow would reach this box within the
        // same frame, before any clean-up.
        Recorder& second = box("Second", 1.2f);
        SceneObject& arrow = w.CreateObject("Arrow");
        arrow.SetPosition({-0.9f, 0, 0});
        arrow.AddComponent<SphereCollider>().SetRadius(0.1f);
        auto& body = arrow.AddComponent<RigidBody>();
        body.SetVelocity({30.0f, 0, 0});
        int heardByArrow = 0;
        arrow.AddComponent<DiesOnFirstReport>(heardByArrow);
        // Turns false once the object is really gone, which ends the loop below early; after four
        // frames the loop gives up and the check fails.
        const Ref<SceneObject> arrowRef(&arrow);
        if (!zones) w.Destroy(arrow);
        // One frame of five steps: the arrow meets the first box in its first step or two and,
        // unhindered, the second one three steps later.
        for (int frame = 0; frame < 4 && arrowRef; ++frame) w.Frame(0.1f);
        EXPECT_FALSE(arrowRef);
        EXPECT_TRUE(second.enters.empty());
        EXPECT_TRUE(second.contacts.empty());
        if (zones) {
            EXPECT_EQ(heardByArrow, 1) << "only its entry into the first zone";
            EXPECT_EQ(first.enters, Names{"Arrow"});
            EXPECT_EQ(first.exits, Names{"Arrow"}) << "the zone it was in hears it leave";
        } else {
            EXPECT_EQ(heardByArrow, 0);
            EXPECT_TRUE(first.contacts.empty()) << "a doomed arrow strikes nothing";
        }
    }
}

}  // namespace
}  // namespace physics_test
