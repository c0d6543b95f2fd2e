/*
 * Checks the life of a single effect instance: it is created hidden, configured through chained
 * setters, shown by Play and then removed by a timed stop or by its owner. Settings are accepted
 * only before Play, so the tests configure first and play last. Tests about lifetime hold the
 * effect in a Ref, which turns false on destruction, and move the clock in steps just short of and
 * just past the stop time. Some also count the world's sequences to see whether a stop is still
 * pending.
 */
#include "core/fx/fx_effect.h"

#include <functional>

#include <gtest/gtest.h>

#include "core/fx/fx_player.h"
#include "fx_test_world.h"
#include "platform/base/error.h"
#include "platform/math/quat.h"

namespace Core::FX {
namespace {

using platform::Vec3;
using Testing::FXTestWorld;
using Testing::ShowProbe;

class FXEffectTest : public testing::Test {
protected:
    FXEffect& Create() { return player.Create("Blast"); }
    // Compares by distance, because placing an effect under a turned and scaled parent brings
    // rounding.
    static bool Near(Vec3 a, Vec3 b) { return (a - b).Magnitude() < 1e-4f; }

    // Must stay ahead of player, whose initialiser calls into it.
    FXTestWorld w;
    // The template stands away from the origin so that a missing placement shows.
    FXPlayer player = w.MakePlayer({FXTestWorld::EffectTemplate("Blast", {7, 8, 9})});
};

TEST_F(FXEffectTest, PlayShowsTheEffectAtItsPosition) {
    FXEffect& fx = Create().AtPosition({1, 2, 3});
    // The probe sits on a child, so it shows whether activating the effect reaches the objects
    // below it.
    auto* look = fx.GetObject().Child(0)->GetComponent<ShowProbe>();
    EXPECT_FALSE(look->IsEnabledInWorld());

    FXEffect& played = fx.Play();

    // Play returns the same instance, which is what lets the other tests chain it after the
    // setters.
    EXPECT_EQ(&played, &fx);
    EXPECT_TRUE(fx.IsPlaying());
    EXPECT_TRUE(fx.GetObject().IsActiveInHierarchy());
    EXPECT_TRUE(look->IsEnabledInWorld());
    EXPECT_EQ(fx.GetObject().Parent(), nullptr);
    EXPECT_TRUE(Near(fx.GetObject().Position(), {1, 2, 3}));
}

TEST_F(FXEffectTest, PlayAttachesToTheParentAndStandsAtTheWorldPosition) {
    platform::SceneObject& parent = w.World().CreateObject("parent");
    parent.SetPosition({10, -4, 2});
    parent.SetRotation(platform::Quat::Euler(0, 90, 30));
    parent.SetLocalScale({2, 2, 2});
    FXEffect& fx = Create().SetParent(&parent).AtPosition({1, 2, 3}).Play();

    EXPECT_EQ(fx.GetObject().Parent(), &parent);
    EXPECT_TRUE(Near(fx.GetObject().Position(), {1, 2, 3}));
    // Attaching kept the world placement, so the parent's turn does not carry over.
    EXPECT_LT(platform::Quat::Angle(fx.GetObject().Rotation(), platform::Quat::Identity()), 0.01f);

    // The parent is turned and scaled by 2, yet a world move of 1 along x shifts the effect by
    // exactly 1, from {1, 2, 3} to {2, 2, 3}: a parent's translation is not scaled by its own
    // transform.
    parent.SetPosition({11, -4, 2});
    EXPECT_TRUE(Near(fx.GetObject().Position(), {2, 2, 3})) << "the effect moves with its parent";
}

TEST_F(FXEffectTest, WithoutAtPositionTheEffectStandsAtTheOrigin) {
    platform::SceneObject& parent = w.World().CreateObject("parent");
    parent.SetPosition({5, 5, 5});
    struct Case {
        const char* name;
        platform::SceneObject* parent;
    } cases[] = {{"no parent", nullptr}, {"with a parent", &parent}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FXEffect& fx = Create();
        // Called only when there is a parent, so the first case covers an effect whose parent was
        // never set.
        if (c.parent != nullptr) fx.SetParent(c.parent);
        fx.Play();
        EXPECT_EQ(fx.GetObject().Parent(), c.parent);
        // Zero differs from both the template's {7, 8, 9} and the parent's {5, 5, 5}, so neither
        // placement can leak through unnoticed.
        EXPECT_TRUE(Near(fx.GetObject().Position(), Vec3::Zero()));
    }
}

TEST_F(FXEffectTest, StopAfterRejectsTimesThatAreNotPositive) {
    FXEffect& fx = Create().StopAfter(3);
    // Negative zero compares equal to zero and must be refused too; -0.001 tests just below the
    // limit.
    for (float time : {0.0f, -0.0f, -1.0f, -0.001f}) {
        SCOPED_TRACE(time);
        try {
            fx.StopAfter(time);
            ADD_FAILURE() << "no error";
        } catch (const platform::ArgumentError& e) {
            EXPECT_STREQ(e.what(), "Time must be larger than 0");
        }
        // A refused time leaves the earlier 3 s in place, while the valid call after the loop
        // replaces it.
        EXPECT_EQ(fx.StopTime(), 3.0f);
    }
    EXPECT_EQ(fx.StopAfter(0.25f).StopTime(), 0.25f);
}

TEST_F(FXEffectTest, SettersWhilePlayingFailAndChangeNothing) {
    platform::SceneObject& parent = w.World().CreateObject("parent");
    platform::SceneObject& other = w.World().CreateObject("other");
    FXEffect& fx = Create().SetParent(&parent).AtPosition({1, 1, 1}).StopAfter(4).Play();
    struct Case {
        const char* name;
        std::function<void()> set;
    } cases[] = {
        {"AtPosition",
         [&] {
             fx.AtPosition({9, 9, 9});
         }},
        {"SetParent", [&] { fx.SetParent(&other); }},
        {"SetParent to none", [&] { fx.SetParent(nullptr); }},
        {"StopAfter with a valid time", [&] { fx.StopAfter(1); }},
        {"StopAfter with an invalid time", [&] { fx.StopAfter(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.set();
            ADD_FAILURE() << "no error";
        } catch (const platform::InvalidOperationError& e) {
            // The same message is expected even for StopAfter(0), so the playing state has to be
            // checked before the time is.
            EXPECT_STREQ(e.what(), "Forbidden to apply additional settings while playing");
        }
        // Both the stored settings and the actual placement are compared, since a setter could
        // fail after changing one of them.
        EXPECT_EQ(fx.PlayPosition(), (Vec3{1, 1, 1}));
        EXPECT_EQ(fx.PlayParent(), &parent);
        EXPECT_EQ(fx.StopTime(), 4.0f);
        EXPECT_TRUE(Near(fx.GetObject().Position(), {1, 1, 1}));
    }
}

TEST_F(FXEffectTest, SecondInitializeFailsAndLeavesTheInstanceAsItWas) {
    FXEffect& fx = Create().Play();
    try {
        // Create has already initialised the instance, so this is the second call.
        fx.Initialize();
        ADD_FAILURE() << "no error";
    } catch (const platform::InvalidOperationError& e) {
        EXPECT_NE(std::string(e.what()).find("already initialized"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(fx.GetObject().IsActiveSelf()) << "the failed call must not hide the playing effect";
    EXPECT_TRUE(fx.IsInitialized());
}

TEST_F(FXEffectTest, LifetimeRunsInGameTime) {
    // Moves the clock off zero first, so a lifetime counted from the start of the world instead of
    // from Play would end too early.
    w.app.Step(10);
    platform::Ref<FXEffect> fx = &Create().StopAfter(2).Play();

    w.app.RunFor(1.9);
    ASSERT_TRUE(fx);
    EXPECT_TRUE(fx->IsPlaying());
    // Brings the total to 2.05 s, just past the stop; the 1.9 s before it was just short.
    w.app.RunFor(0.15);
    EXPECT_FALSE(fx) << "gone two seconds of game time after Play";
}

TEST_F(FXEffectTest, PausedGameTimePausesTheLifetime) {
    platform::Ref<FXEffect> fx = &Create().StopAfter(2).Play();
    w.app.RunFor(1.0);
    w.World().Time().timeScale = 0.0f;
    w.app.RunFor(10.0);
    ASSERT_TRUE(fx) << "no game time passed while paused";

    w.World().Time().timeScale = 1.0f;
    // Only unpaused time counts: 1.0 + 0.9 = 1.9 s keeps the effect alive, and 0.15 s more ends
    // it.
    w.app.RunFor(0.9);
    EXPECT_TRUE(fx);
    w.app.RunFor(0.15);
    EXPECT_FALSE(fx);
}

TEST_F(FXEffectTest, WithoutStopAfterTheEffectStaysUntilItsOwnerDestroysIt) {
    platform::Ref<FXEffect> fx = &Create().Play();
    w.app.RunFor(30.0);
    ASSERT_TRUE(fx);
    EXPECT_TRUE(fx->IsPlaying());
    EXPECT_EQ(w.World().Sequences().Count(), 0u) << "nothing is waiting to stop it";

    w.World().Destroy(fx->GetObject());
    w.app.Step();
    EXPECT_FALSE(fx);
}

TEST_F(FXEffectTest, DestroyingTheEffectEarlyEndsItsTimedStop) {
    platform::SceneObject& parent = w.World().CreateObject("parent");
    platform::Ref<FXEffect> own = &Create().StopAfter(2).Play();
    platform::Ref<FXEffect> child = &Create().SetParent(&parent).StopAfter(2).Play();
    // One pending sequence for each timed stop.
    EXPECT_EQ(w.World().Sequences().Count(), 2u);

    w.app.RunFor(0.5);
    w.World().Destroy(own->GetObject());
    // The second effect is never destroyed directly; it goes with the parent it was attached to,
    // and its stop must end as well.
    w.World().Destroy(parent);
    w.app.Step();

    EXPECT_FALSE(own);
    EXPECT_FALSE(child);
    EXPECT_EQ(w.World().Sequences().Count(), 0u);
    w.app.RunFor(3.0);  // the stop would have come due here; with rethrow on, a stale resume fails
}

}  // namespace
}  // namespace Core::FX
