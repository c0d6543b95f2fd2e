#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/base/log.h"

namespace physics_test {
namespace {

using ContactTest = PhysicsFixture;

TEST_F(ContactTest, BallDroppedOnStaticBoxRaisesOneStartOnEachSideWithTheRightRecord) {
    SceneObject& ground = StaticBox("Ground", {0, 0, 0}, {4, 1, 4});
    SceneObject& ball = Ball("Ball", {0, 2, 0});
    auto& groundLog = ground.AddComponent<Recorder>();
    auto& ballLog = ball.AddComponent<Recorder>();

    Seconds(2.0f);

    EXPECT_NEAR(ball.Position().y, 0.75f, 0.02f) << "the ball should rest on the top face";
    ASSERT_EQ(ballLog.contacts.size(), 1u);
    ASSERT_EQ(groundLog.contacts.size(), 1u);

    const Contact& seenByBall = ballLog.contacts[0];
    EXPECT_EQ(seenByBall.object.Get(), &ground);
    EXPECT_EQ(seenByBall.collider.Get(), ground.GetComponent<BoxCollider>());
    EXPECT_FALSE(seenByBall.rigidBody) << "the ground is static";
    EXPECT_EQ(seenByBall.thisCollider.Get(), ball.GetComponent<SphereCollider>());
    ASSERT_FALSE(seenByBall.points.empty());
    for (const ContactPoint& p : seenByBall.points) {
        EXPECT_NEAR(p.point.y, 0.5f, 0.03f);
        EXPECT_NEAR(p.point.x, 0.0f, 0.05f);
        EXPECT_NEAR(p.point.z, 0.0f, 0.05f);
        EXPECT_GT(p.normal.y, 0.99f) << "normals point from the ground towards the ball";
    }
    // Dropped from 1.25 above the face: about 4.9 units/s when it lands.
    EXPECT_GT(seenByBall.relativeVelocity.y, 4.0f) << "the ground comes up at the ball";

    const Contact& seenByGround = groundLog.contacts[0];
    EXPECT_EQ(seenByGround.object.Get(), &ball);
    EXPECT_EQ(seenByGround.rigidBody.Get(), ball.GetComponent<RigidBody>());
    EXPECT_EQ(seenByGround.thisCollider.Get(), ground.GetComponent<BoxCollider>());
    ASSERT_EQ(seenByGround.points.size(), seenByBall.points.size());
    EXPECT_LT(seenByGround.points[0].normal.y, -0.99f);
    EXPECT_LT(seenByGround.relativeVelocity.y, -4.0f) << "the ball comes down on the ground";
    EXPECT_NEAR(seenByGround.relativeVelocity.x, 0.0f, 1e-3f);
}

TEST_F(ContactTest, PairStayingInTouchRaisesNothingMoreUntilItSeparatesAndTouchesAgain) {
    Ground();
    SceneObject& box = world.CreateObject("Crate");
    box.SetPosition({0, 1.5f, 0});
    box.AddComponent<BoxCollider>();
    auto& body = box.AddComponent<RigidBody>();
    auto& log = box.AddComponent<Recorder>();

    Seconds(1.0f);
    ASSERT_EQ(log.contacts.size(), 1u);
    // Sliding along the ground keeps the pair in touch.
    body.SetVelocity({3, 0, 0});
    Seconds(2.0f);
    EXPECT_GT(box.Position().x, 0.5f);
    EXPECT_EQ(log.contacts.size(), 1u);

    box.SetPosition({0, 3, 0});
    Seconds(2.0f);
    EXPECT_EQ(log.contacts.size(), 2u) << "lifted off and landed again";
}

TEST_F(ContactTest, PairsStayInTouchWhileTheirBodiesSleepAndWakeAgain) {
    Ground();
    SceneObject& zone = StaticBox("Zone", {0, 1.5f, 0}, {3, 2, 3}, true);
    auto crate = [&](const char* name, float y) -> SceneObject& {
        SceneObject& o = world.CreateObject(name);
        o.SetPosition({0, y, 0});
        o.AddComponent<BoxCollider>();
        o.AddComponent<RigidBody>();
        return o;
    };
    SceneObject& lower = crate("Lower", 1.0f);
    SceneObject& upper = crate("Upper", 2.02f);
    auto& zoneLog = zone.AddComponent<Recorder>();
    auto& lowerLog = lower.AddComponent<Recorder>();
    auto& upperLog = upper.AddComponent<Recorder>();

    Seconds(4.0f);
    ASSERT_TRUE(lower.GetComponent<RigidBody>()->IsSleeping());
    ASSERT_TRUE(upper.GetComponent<RigidBody>()->IsSleeping());
    ASSERT_EQ(lowerLog.contacts.size(), 2u) << "the ground and the upper crate";
    ASSERT_EQ(upperLog.contacts.size(), 1u);
    ASSERT_EQ(zoneLog.enters, (std::vector<std::string>{"Lower", "Upper"}));

    // Asleep for a while, then woken where they lie: still the same touches and overlaps.
    Seconds(1.0f);
    upper.GetComponent<RigidBody>()->WakeUp();
    Seconds(0.5f);
    EXPECT_FALSE(upper.GetComponent<RigidBody>()->IsSleeping());
    EXPECT_EQ(lowerLog.contacts.size(), 2u);
    EXPECT_EQ(upperLog.contacts.size(), 1u);
    EXPECT_EQ(zoneLog.enters.size(), 2u);
    EXPECT_TRUE(zoneLog.exits.empty());

    // Lifted off the sleeping lower crate and out of the zone, then dropped back onto it.
    upper.SetPosition({0, 6, 0});
    Seconds(0.1f);
    EXPECT_EQ(zoneLog.exits, (std::vector<std::string>{"Upper"}));
    Seconds(2.0f);
    EXPECT_EQ(upperLog.contacts.size(), 2u) << "landed on the lower crate again";
    EXPECT_EQ(lowerLog.contacts.size(), 3u);
}

TEST_F(ContactTest, DynamicBodiesHittingEachOtherBothHearIt) {
    Ground();
    SceneObject& lower = Ball("Lower", {0, 0.75f, 0}, 0.25f);
    SceneObject& upper = Ball("Upper", {0, 2.0f, 0}, 0.25f);
    auto& lowerLog = lower.AddComponent<Recorder>();
    auto& upperLog = upper.AddComponent<Recorder>();

    Seconds(0.6f);

    ASSERT_EQ(upperLog.contacts.size(), 1u);
    EXPECT_EQ(upperLog.contacts[0].object.Get(), &lower);
    EXPECT_EQ(upperLog.contacts[0].rigidBody.Get(), lower.GetComponent<RigidBody>());
    // The lower ball heard the ground first, then the upper ball.
    ASSERT_EQ(lowerLog.contacts.size(), 2u);
    EXPECT_EQ(lowerLog.contacts[1].object.Get(), &upper);
}

/// Deactivates its victims and destroys the object it touched, in the middle of the dispatch.
class Spoiler : public Component {
public:
    void OnContactStart(const Contact& contact) override {
        ++heard;
        for (const Ref<SceneObject>& victim : victims) {
            if (victim) victim->SetActive(false);
        }
        // The object's list of components grows while it is being walked.
        GetObject().AddComponent<Recorder>();
        GetWorld().Destroy(contact.object.Value());
    }
    std::vector<Ref<SceneObject>> victims;
    int heard = 0;
};

/// Counts contact reports into a counter the test owns, which outlives the object.
class ContactTally : public Component {
public:
    void OnContactStart(const Contact&) override { ++*count; }
    int* count = nullptr;
};

TEST_F(ContactTest, HandlersMayDeactivateAndDestroyObjectsDuringTheDispatch) {
    SceneObject& ground = Ground();
    SceneObject& first = Ball("First", {-1, 2, 0});
    SceneObject& second = Ball("Second", {1, 2, 0});
    auto& spoiler = ground.AddComponent<Spoiler>();
    spoiler.victims = {&first, &second};
    int firstHeard = 0;
    int secondHeard = 0;
    first.AddComponent<ContactTally>().count = &firstHeard;
    second.AddComponent<ContactTally>().count = &secondHeard;
    const Ref<SceneObject> firstRef(&first);
    const Ref<SceneObject> secondRef(&second);

    Seconds(1.0f);

    // Both balls landed in the same step; the first report deactivated both, so neither ball
    // heard its contact and the second pair was not reported to the ground either.
    EXPECT_EQ(spoiler.heard, 1);
    EXPECT_EQ(firstHeard, 0);
    EXPECT_EQ(secondHeard, 0);
    EXPECT_FALSE(firstRef) << "the ball reported first was destroyed at the end of that frame";
    ASSERT_TRUE(secondRef);
    EXPECT_FALSE(second.IsActiveInHierarchy());
}

/// Fails loudly in its contact hook.
class Thrower : public Component {
public:
    void OnContactStart(const Contact&) override { throw std::runtime_error("kaboom"); }
};

TEST_F(ContactTest, ExceptionInAHookIsLoggedWithTheObjectAndTheOthersStillHear) {
    world.SetRethrowExceptions(false);
    LogCapture log;
    Ground();
    SceneObject& ball = Ball("Grenade", {0, 1.5f, 0});
    ball.AddComponent<Thrower>();
    auto& after = ball.AddComponent<Recorder>();

    Seconds(1.0f);

    EXPECT_TRUE(log.Contains(LogLevel::Error, "OnContactStart of 'Grenade'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "kaboom"));
    EXPECT_EQ(after.contacts.size(), 1u);
}

}  // namespace
}  // namespace physics_test
