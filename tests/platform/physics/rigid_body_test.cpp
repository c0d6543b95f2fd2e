/*
 * Drives rigid bodies through the frame loop and compares the outcome with closed-form physics:
 * free fall, explosions, kinematic moves, debris filtering, compound colliders, fast movers,
 * vanishing supports, drag and forces. Tests build a scene with the fixture's helpers, run frames
 * or whole steps of 0.02 s, then read positions, velocities, ray casts and the contacts a Recorder
 * noted. Colliders and bodies are built as frames run, so several tests run a frame before they
 * push a body or cast a ray. Parameterised tests take their rows from a table next to the test,
 * and each row's name becomes part of the test name.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using RigidBodyTest = PhysicsFixture;

/// Frames the loop runs, and how many physics steps of 0.02 s they must make.
struct Fall {
    // Ends up in the generated test name, so it may hold only letters, digits and underscores and
    // must be unique within the table.
    const char* name;
    float frameTime;
    int frames;
    // Multiplies the frame time before it is split into steps: at 0.5, sixty frames of 1/60 s give
    // 0.5 s of physics, which is 25 steps; at 0 no step runs.
    float timeScale;
    float mass;
    int expectedSteps;
};

class FallTest : public PhysicsFixture, public testing::WithParamInterface<Fall> {};

TEST_P(FallTest, FallsAsFarAsGravityTakesItInTheStepsTheFrameLoopRan) {
    const Fall& row = GetParam();
    world.Time().timeScale = row.timeScale;
    // Started 100 up with no ground in the scene, so even the longest row, a drop of about 5
    // units, stays in free fall.
    SceneObject& ball = Ball("Ball", {2, 100, -3}, 0.25f, row.mass);

    for (int i = 0; i < row.frames; ++i) world.Frame(row.frameTime);

    // Each step adds g·dt to the velocity, then moves by the new velocity for dt.
    const float dt = 0.02f;
    const auto n = static_cast<float>(row.expectedSteps);
    // The drop sums dt · (g·dt·k) for k = 1 to n, which gives g·dt²·n(n+1)/2. For n = 50 that is
    // 9.81 · 0.0004 · 1275, about 5.003, against 4.905 for the continuous ½gt².
    const float drop = 9.81f * dt * dt * n * (n + 1.0f) / 2.0f;
    // One step too many or too few at n = 50 shifts both the drop and the speed by about 0.2, far
    // over the tolerance, so these two checks pin the exact number of steps.
    EXPECT_NEAR(100.0f - ball.Position().y, drop, 1e-3f);
    EXPECT_NEAR(ball.GetComponent<RigidBody>()->Velocity().y, -9.81f * dt * n, 1e-3f);
    // Compared exactly: gravity acts along y alone, so x and z must not pick up even a rounding
    // error.
    EXPECT_EQ(ball.Position().x, 2.0f);
    EXPECT_EQ(ball.Position().z, -3.0f);
}

// Rows differ in how frame time turns into steps. In FastForwardCapped, 0.1 s at double speed is
// 0.2 s, or 10 steps, of which 8 run; three frames make 24. Mass changes nothing in the expected
// fall, which the 7.0 row checks.
INSTANTIATE_TEST_SUITE_P(RigidBody, FallTest,
                         testing::Values(Fall{"OneStep", 0.02f, 1, 1.0f, 1.0f, 1},
                                         Fall{"OneSecondAtSixtyFrames", 1.0f / 60.0f, 60, 1.0f, 1.0f, 50},
                                         Fall{"HeavyBallFallsAlike", 1.0f / 60.0f, 60, 1.0f, 7.0f, 50},
                                         // Two steps, then three: the loop carries the remainder.
                                         Fall{"LongFrames", 0.05f, 10, 1.0f, 1.0f, 25},
                                         // A frame counts for 0.1 s at most.
                                         Fall{"ClampedFrames", 0.5f, 4, 1.0f, 1.0f, 20},
                                         Fall{"HalfSpeed", 1.0f / 60.0f, 60, 0.5f, 1.0f, 25},
                                         Fall{"Paused", 1.0f / 60.0f, 60, 0.0f, 1.0f, 0},
                                         // Eight steps a frame at most; the rest is dropped.
                                         Fall{"FastForwardCapped", 0.1f, 3, 2.0f, 1.0f, 24}),
                         [](const testing::TestParamInfo<Fall>& row) { return std::string(row.param.name); });

struct Blast {
    const char* name;
    ForceMode mode;
    /// Velocity per unit of force and mass once the push has acted.
    float perForce;
    // An impulse changes the velocity at once and is read with no step in between; a force shows
    // only after the step that applies it.
    int stepsBeforeReading;
};

class ExplosionTest : public PhysicsFixture, public testing::WithParamInterface<Blast> {};

TEST_P(ExplosionTest, PushesAwayFromTheCentreFallingOffToNothingAtTheRadius) {
    const Blast& blast = GetParam();
    // With gravity off, the explosion is the only source of velocity, so the readings need no
    // correction.
    physics.SetGravity(Vec3::Zero());
    const Vec3 centre{1, 2, 3};
    const float radius = 10.0f;
    const float force = 40.0f;
    struct Target {
        Vec3 offset;
        float mass;
        // Share of the full force left at this distance: 1 - distance / radius, and 0 from the
        // radius outwards. At 7.5 of 10 it is 0.25.
        float falloff;
        /// Which way the push goes; right at the centre there is no "away", so it lifts.
        Vec3 direction;
    };
    const std::vector<Target> targets{
        {{0, 0, 0}, 2.0f, 1.0f, Vec3::Up()},         // at the centre: full force
        {{1, 0, 0}, 2.0f, 0.9f, {1, 0, 0}},          // near it
        {{0, 0, -5}, 2.0f, 0.5f, {0, 0, -1}},        // at half the radius
        {{3, 4, 0}, 4.0f, 0.5f, {0.6f, 0.8f, 0}},    // half the radius again, heavier, off an axis
        {{0, -7.5f, 0}, 2.0f, 0.25f, Vec3::Down()},  // three quarters out
        {{0, -12, 0}, 2.0f, 0.0f, Vec3::Down()},     // beyond the radius
        {{0, 10.0f, 0}, 2.0f, 0.0f, Vec3::Up()}};    // right at it
    std::vector<RigidBody*> bodies;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        SceneObject& o =
            Ball("Target" + std::to_string(i), centre + targets[i].offset, 0.2f, targets[i].mass);
        bodies.push_back(o.GetComponent<RigidBody>());
    }
    // Lets the bodies be built and placed before the push; without gravity they are still at rest
    // afterwards.
    Steps(1);
    for (RigidBody* b : bodies) b->AddExplosionForce(force, centre, radius, 0.0f, blast.mode);
    Steps(blast.stepsBeforeReading);

    for (std::size_t i = 0; i < targets.size(); ++i) {
        const Target& t = targets[i];
        // For the heavier target at {3, 4, 0} the distance is 5, so the impulse is 40 · 0.5 = 20,
        // and over a mass of 4 that is 5 units/s along {0.6, 0.8, 0}, or {3, 4, 0}. The Force row
        // gives 0.02 of that.
        const Vec3 expected = t.direction * (force * t.falloff * blast.perForce / t.mass);
        const Vec3 v = bodies[i]->Velocity();
        EXPECT_NEAR(v.x, expected.x, 1e-3f) << i;
        EXPECT_NEAR(v.y, expected.y, 1e-3f) << i;
        EXPECT_NEAR(v.z, expected.z, 1e-3f) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(RigidBody, ExplosionTest,
                         testing::Values(Blast{"Impulse", ForceMode::Impulse, 1.0f, 0},
                                         // A force acts over one physics step of 0.02 s.
                                         Blast{"Force", ForceMode::Force, 0.02f, 1}),
                         [](const testing::TestParamInfo<Blast>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(RigidBodyTest, ExplosionPushesTowardsTheCentreOfMassNotTheObjectOrigin) {
    physics.SetGravity(Vec3::Zero());
    SceneObject& o = world.CreateObject("Barrel");
    o.SetPosition({0, 0, 0});
    o.AddComponent<BoxCollider>().SetCenter({2, 0, 0});
    auto& body = o.AddComponent<RigidBody>();
    // A frame of no length runs no physics step but still builds the body, so the offset centre of
    // mass is known while the object has not moved.
    world.Frame(0.0f);
    EXPECT_NEAR(body.WorldCenterOfMass().x, 2.0f, 1e-5f) << "built at the end of the frame";

    // The blast sits on the object's origin but 2 units from the centre of mass, half the radius,
    // so 10 · 0.5 = 5 along x. Measured from the origin instead, the distance would be 0 and the
    // push would be the full force, straight up.
    body.AddExplosionForce(10.0f, {0, 0, 0}, 4.0f, 0.0f, ForceMode::Impulse);

    EXPECT_NEAR(body.Velocity().x, 5.0f, 1e-4f);
    EXPECT_NEAR(body.Velocity().y, 0.0f, 1e-4f);
    EXPECT_NEAR(body.AngularVelocity().Magnitude(), 0.0f, 1e-5f) << "pushed through the centre of mass";
    Steps(10);
    EXPECT_NEAR(o.Position().x, 5.0f * 0.2f, 1e-3f) << "the object moves with its body";
}

TEST_F(RigidBodyTest, KinematicBodyFollowsItsObjectAndFallsOnceMadeDynamic) {
    Ground();
    SceneObject& block = world.CreateObject("Block");
    block.SetPosition({0, 3, 0});
    block.AddComponent<BoxCollider>();
    auto& body = block.AddComponent<RigidBody>();
    body.SetIsKinematic(true);

    Seconds(0.5f);
    EXPECT_EQ(block.Position(), Vec3(0, 3, 0)) << "gravity does not move a kinematic body";

    block.SetPosition({4, 3, 0});
    // The new position reaches the physics world during a step, so the ray casts below need one to
    // have run.
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(physics.RayCast({4, 10, 0}, Vec3::Down(), 20, hit));
    EXPECT_EQ(hit.object.Get(), &block);
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);
    // This ray still hits something, the ground slab, so the check is on which object it found.
    ASSERT_TRUE(physics.RayCast({0, 10, 0}, Vec3::Down(), 20, hit));
    EXPECT_NE(hit.object.Get(), &block) << "it left its old place";

    body.SetIsKinematic(false);
    // The block was just carried 4 units in one step, which would be 200 units/s; none of that may
    // carry over into the dynamic body.
    EXPECT_EQ(body.Velocity(), Vec3::Zero()) << "a body turning dynamic starts at rest";
    Seconds(2.0f);
    EXPECT_NEAR(block.Position().y, 1.0f, 0.02f) << "fell onto the ground";
    EXPECT_NEAR(block.Position().x, 4.0f, 0.02f);

    // And back: a kinematic body stops wherever it is.
    block.SetPosition({4, 5, 0});
    // The body was resting on the ground; lifted to 5 and made kinematic before any step runs, it
    // must hold that height for a whole second.
    body.SetIsKinematic(true);
    Seconds(1.0f);
    EXPECT_NEAR(block.Position().y, 5.0f, 1e-4f);
}

TEST_F(RigidBodyTest, DebrisFallsThroughDebrisButLandsOnEverythingElse) {
    Ground();
    auto box = [&](const std::string& name, Vec3 at, bool debris) -> RigidBody& {
        SceneObject& o = world.CreateObject(name);
        o.SetPosition(at);
        o.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
        auto& body = o.AddComponent<RigidBody>();
        body.SetDebris(debris);
        return body;
    };
    // Debris dropped on debris, on a plain box and on the ground; and a plain box on debris.
    RigidBody& lowDebris = box("Low debris", {0, 0.75f, 0}, true);
    // Shares its column with the low debris, so both end at 0.75 in the same place, where two
    // plain boxes would have stacked.
    RigidBody& highDebris = box("High debris", {0, 2, 0}, true);
    RigidBody& plain = box("Plain", {3, 0.75f, 0}, false);
    RigidBody& onPlain = box("Debris on plain", {3, 2, 0}, true);
    RigidBody& underPlain = box("Debris under plain", {-3, 0.75f, 0}, true);
    RigidBody& plainOnDebris = box("Plain on debris", {-3, 2, 0}, false);
    Seconds(2.0f);

    // The ground's top is at 0.5: a box resting on it stands at 0.75, one on another at 1.25.
    EXPECT_NEAR(lowDebris.GetObject().Position().y, 0.75f, 0.02f);
    EXPECT_NEAR(highDebris.GetObject().Position().y, 0.75f, 0.02f) << "fell through the other debris";
    EXPECT_NEAR(plain.GetObject().Position().y, 0.75f, 0.02f);
    EXPECT_NEAR(onPlain.GetObject().Position().y, 1.25f, 0.02f);
    EXPECT_NEAR(underPlain.GetObject().Position().y, 0.75f, 0.02f);
    EXPECT_NEAR(plainOnDebris.GetObject().Position().y, 1.25f, 0.02f);

    // Debris that goes wakes what rests on it, which falls, but not what only stands beside it.
    RigidBody& lone = box("Lone debris", {8, 0.75f, 0}, true);
    // Half-unit boxes with centres 0.52 apart leave a gap of 0.02, so this one is close to the
    // debris without touching it.
    RigidBody& beside = box("Beside debris", {8.52f, 0.75f, 0}, false);
    Seconds(2.0f);
    // Both must be asleep first: only then does the fall of one show that it was woken, and the
    // sleep of the other that it was left alone.
    ASSERT_TRUE(plainOnDebris.IsSleeping());
    ASSERT_TRUE(beside.IsSleeping());
    world.Destroy(underPlain.GetObject());
    world.Destroy(lone.GetObject());
    // Destroyed objects go at the end of a frame, so a second step is needed to see what their
    // absence does.
    Steps(2);
    EXPECT_TRUE(beside.IsSleeping()) << "nothing of it rested on the debris";
    Seconds(1.0f);
    EXPECT_NEAR(plainOnDebris.GetObject().Position().y, 0.75f, 0.02f) << "it fell to the ground";

    // Made plain again, the two that share a place push apart.
    highDebris.SetDebris(false);
    Seconds(1.0f);
    // Half-unit boxes that no longer overlap along an axis are about 0.5 apart; 0.45 leaves room
    // for the small overlap a solver tolerates.
    EXPECT_GT(Vec3::Distance(highDebris.GetObject().Position(), lowDebris.GetObject().Position()), 0.45f);
}

TEST_F(RigidBodyTest, KinematicBodyPushesDynamicBodies) {
    physics.SetGravity(Vec3::Zero());
    SceneObject& pusher = world.CreateObject("Pusher");
    pusher.SetPosition({-2, 0, 0});
    pusher.AddComponent<BoxCollider>();
    pusher.AddComponent<RigidBody>().SetIsKinematic(true);
    // The pusher's body is never given a velocity; its object is moved 0.04 a step, and the speed
    // of 2 in the contact below has to be worked out from those moves.
    pusher.AddComponent<Mover>().velocity = {2, 0, 0};
    SceneObject& ball = Ball("Ball", {0, 0, 0}, 0.25f);
    auto& log = ball.AddComponent<Recorder>();

    Seconds(2.0f);

    // The half box and the ball's radius add up to 0.75, so 0.7 allows slight penetration but
    // fails if the pusher passes into the ball.
    EXPECT_GT(ball.Position().x, pusher.Position().x + 0.7f) << "kept ahead of the pusher";
    ASSERT_EQ(log.contacts.size(), 1u);
    EXPECT_EQ(log.contacts[0].rigidBody.Get(), pusher.GetComponent<RigidBody>());
    EXPECT_NEAR(log.contacts[0].relativeVelocity.x, 2.0f, 0.05f) << "the kinematic body's own speed";
}

TEST_F(RigidBodyTest, ChildCollidersFormOneCompoundBody) {
    SceneObject& ground = Ground();
    auto& groundLog = ground.AddComponent<Recorder>();
    SceneObject& dumbbell = world.CreateObject("Dumbbell");
    dumbbell.SetPosition({0, 3, 0});
    auto& body = dumbbell.AddComponent<RigidBody>();
    auto& bodyLog = dumbbell.AddComponent<Recorder>();
    std::vector<Recorder*> endLogs;
    std::vector<SphereCollider*> ends;
    for (float x : {-1.0f, 1.0f}) {
        SceneObject& end = world.CreateObject(x < 0 ? "Left" : "Right", &dumbbell);
        end.SetLocalPosition({x, 0, 0});
        ends.push_back(&end.AddComponent<SphereCollider>());
        endLogs.push_back(&end.AddComponent<Recorder>());
    }
    // A plank turned a quarter round: its long side runs along x once turned.
    SceneObject& plank = world.CreateObject("Plank", &dumbbell);
    plank.SetLocalRotation(Quat::Euler(0, 90, 0));
    plank.AddComponent<BoxCollider>().SetSize({0.2f, 0.2f, 1.8f});

    // The children find the body on their parent as soon as they are added, before any frame has
    // run.
    EXPECT_EQ(ends[0]->AttachedBody(), &body);
    EXPECT_EQ(ends[1]->AttachedBody(), &body);
    EXPECT_NEAR(body.WorldCenterOfMass().y, 3.0f, 1e-4f);
    Seconds(2.5f);

    // Rests on both spheres, level, centred between them.
    EXPECT_NEAR(dumbbell.Position().y, 1.0f, 0.02f);
    EXPECT_NEAR(ends[0]->GetObject().Position().y, 1.0f, 0.02f);
    EXPECT_NEAR(ends[1]->GetObject().Position().x - ends[0]->GetObject().Position().x, 2.0f, 1e-3f);
    RaycastHit hit;
    // At x = 0.4 the ray passes between the spheres, which begin at 0.5 from the centre, so only
    // the turned plank can be hit. Unturned, it would reach just 0.1 along x.
    ASSERT_TRUE(physics.RayCast({0.4f, 5, 0}, Vec3::Down(), 10, hit));
    EXPECT_EQ(hit.object.Get(), &plank) << "the turned plank reaches x = 0.9";
    EXPECT_EQ(hit.rigidBody.Get(), &body);

    // One report per pair of colliders: the touched child's object hears it, and so does the
    // body's object.
    EXPECT_EQ(groundLog.contacts.size(), 2u);
    EXPECT_EQ(endLogs[0]->contacts.size(), 1u);
    EXPECT_EQ(endLogs[1]->contacts.size(), 1u);
    ASSERT_EQ(bodyLog.contacts.size(), 2u);
    // Relies on the left end being reported before the right one, the order in which they were
    // created.
    EXPECT_EQ(bodyLog.contacts[0].thisCollider.Get(), ends[0]);
    EXPECT_EQ(bodyLog.contacts[1].thisCollider.Get(), ends[1]);
    EXPECT_EQ(groundLog.contacts[0].object.Get(), &ends[0]->GetObject());
    EXPECT_EQ(groundLog.contacts[0].rigidBody.Get(), &body);
}

TEST_F(RigidBodyTest, CollidersLeaveAndJoinACompoundBodyAtRunTime) {
    Ground();
    SceneObject& cart = world.CreateObject("Cart");
    cart.SetPosition({0, 0.75f, 0});
    cart.AddComponent<SphereCollider>().SetRadius(0.25f);
    auto& body = cart.AddComponent<RigidBody>();
    SceneObject& arm = world.CreateObject("Arm", &cart);
    arm.SetLocalPosition({0, 2, 0});
    auto& armBox = arm.AddComponent<BoxCollider>();
    Steps(2);
    // The ball's volume is 4/3 · π · 0.25³ = 0.0654 and the unit box's is 1, so the box 2 units up
    // pulls the centre up by about 1.88.
    EXPECT_NEAR(body.WorldCenterOfMass().y, 0.75f + 2.0f * 1.0f / (1.0f + 0.0654f), 0.01f)
        << "volume-weighted between the ball and the box";

    armBox.SetEnabled(false);
    Steps(1);
    EXPECT_NEAR(body.WorldCenterOfMass().y, 0.75f, 0.01f);
    RaycastHit hit;
    EXPECT_TRUE(physics.RayCast({0, 10, 0}, Vec3::Down(), 20, hit));
    // With the arm's box out of the body the ray goes on down to the ball; once enabled again, the
    // box is above it and is hit first.
    EXPECT_EQ(hit.object.Get(), &cart);

    armBox.SetEnabled(true);
    Steps(1);
    ASSERT_TRUE(physics.RayCast({0, 10, 0}, Vec3::Down(), 20, hit));
    EXPECT_EQ(hit.object.Get(), &arm);
    EXPECT_EQ(armBox.AttachedBody(), &body);
}

TEST_F(RigidBodyTest, FastSmallBallDoesNotTunnelThroughAThinWall) {
    physics.SetGravity(Vec3::Zero());
    // The wall is 0.05 thick around x = 5. Moving 3 units a step, the ball would stand at 3 and
    // then at 6, so checking only the end positions would miss the wall.
    SceneObject& wall = StaticBox("Wall", {5, 0, 0}, {0.05f, 4, 4});
    auto& wallLog = wall.AddComponent<Recorder>();
    SceneObject& ball = Ball("Bullet", {0, 0, 0}, 0.05f, 0.1f);
    // Three units per step: sixty times its own width.
    ball.GetComponent<RigidBody>()->SetVelocity({150, 0, 0});

    Seconds(0.5f);

    EXPECT_LT(ball.Position().x, 5.0f);
    EXPECT_EQ(wallLog.contacts.size(), 1u);
}

/// How the support under a resting ball goes away.
enum class Removal { MovedAway, Disabled, Deactivated, Destroyed, MadeDynamicAndPulledAway };

std::string RemovalName(const testing::TestParamInfo<Removal>& row) {
    // Indexed by the enum's value, so the names must stay in the same order and number as the
    // enumerators.
    constexpr const char* names[] = {"MovedAway", "Disabled", "Deactivated", "Destroyed",
                                     "MadeDynamicAndPulledAway"};
    return names[static_cast<int>(row.param)];
}

class SupportTest : public PhysicsFixture, public testing::WithParamInterface<Removal> {};

TEST_P(SupportTest, BallRestingOnASupportFallsWhenTheSupportGoes) {
    Ground();
    SceneObject& support = StaticBox("Support", {0, 2, 0}, {1, 1, 1});
    // This row has a kinematic body from the start; in the others the support is a plain static
    // collider.
    if (GetParam() == Removal::MadeDynamicAndPulledAway)
        support.AddComponent<RigidBody>().SetIsKinematic(true);
    SceneObject& ball = Ball("Ball", {0, 2.75f, 0});
    // A kinematic support keeps what rests on it awake until it has slept itself (2 s).
    Seconds(5.0f);
    // A sleeping ball is not moved by gravity, so it falls only if losing the support wakes it.
    // Were it still awake, the test would prove nothing.
    ASSERT_TRUE(ball.GetComponent<RigidBody>()->IsSleeping()) << "resting long enough to fall asleep";
    ASSERT_NEAR(ball.Position().y, 2.75f, 0.02f);

    switch (GetParam()) {
        case Removal::MovedAway:
            support.SetPosition({5, 2, 0});
            break;
        case Removal::Disabled:
            support.GetComponent<Collider>()->SetEnabled(false);
            break;
        case Removal::Deactivated:
            support.SetActive(false);
            break;
        case Removal::Destroyed:
            world.Destroy(support);
            break;
        case Removal::MadeDynamicAndPulledAway: {
            auto* body = support.GetComponent<RigidBody>();
            // Made dynamic first, since a body starts at rest when it turns dynamic and an earlier
            // velocity would be lost. Without gravity the support flies off sideways and does not
            // land where the ball comes down.
            body->SetIsKinematic(false);
            body->SetUseGravity(false);
            body->SetVelocity({20, 0, 0});
            break;
        }
    }
    // The 2 units down to the ground take about 0.64 s, which leaves time to settle.
    Seconds(1.5f);

    EXPECT_NEAR(ball.Position().y, 0.75f, 0.02f) << "down on the ground";
}

INSTANTIATE_TEST_SUITE_P(RigidBody, SupportTest,
                         testing::Values(Removal::MovedAway, Removal::Disabled, Removal::Deactivated,
                                         Removal::Destroyed, Removal::MadeDynamicAndPulledAway),
                         RemovalName);

TEST_F(RigidBodyTest, GravityDragAndForcesAct) {
    SceneObject& floating = Ball("Floating", {0, 5, 0});
    auto& still = *floating.GetComponent<RigidBody>();
    still.SetUseGravity(false);
    SceneObject& falling = Ball("Falling", {3, 5, 0});
    SceneObject& braked = Ball("Braked", {6, 5, 5});
    auto& brake = *braked.GetComponent<RigidBody>();
    brake.SetUseGravity(false);
    brake.SetDrag(2.0f);
    brake.SetVelocity({10, 0, 0});
    SceneObject& pushed = Ball("Pushed", {9, 5, 10}, 0.25f, 2.0f);
    auto& push = *pushed.GetComponent<RigidBody>();
    push.SetUseGravity(false);

    for (int i = 0; i < 50; ++i) {
        // A force lasts for one step, so it is added again before each: 4 / 2 · 0.02 = 0.04
        // units/s a step, 2 units/s after fifty.
        push.AddForce({4, 0, 0});  // 2 units/s² on a mass of 2
        Steps(1);
    }

    EXPECT_NEAR(floating.Position().y, 5.0f, 1e-5f);
    EXPECT_NEAR(falling.GetComponent<RigidBody>()->Velocity().y, -9.81f, 0.01f);
    // Drag divides the velocity by 1 + drag · dt = 1.04 each step; after fifty steps about 1.41 of
    // the 10 is left.
    EXPECT_NEAR(brake.Velocity().x, 10.0f * std::pow(1.0f / (1.0f + 2.0f * 0.02f), 50.0f), 0.05f);
    EXPECT_NEAR(push.Velocity().x, 2.0f, 1e-3f);
}

}  // namespace
}  // namespace physics_test
