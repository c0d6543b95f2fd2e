/*
 * Tests how a player turns a template id into a new effect in the scene. FXTestWorld keeps the
 * templates under an inactive holder, and Create finds one by exact id and copies it, leaving the
 * template itself as it was. The cases check the state of a new copy, the error for an unknown id,
 * the choice between duplicates and the player's hold on its own list.
 */
#include "core/fx/fx_player.h"

#include <gtest/gtest.h>

#include "fx_test_world.h"
#include "platform/base/error.h"
#include "platform/base/log.h"

namespace Core::FX {
namespace {

using Testing::FXTestWorld;
using Testing::ShowProbe;

TEST(FXPlayer, CreateGivesAFreshInitialisedInactiveCopyOfTheTemplate) {
    FXTestWorld w;
    FXPlayer player = w.MakePlayer({FXTestWorld::EffectTemplate("Spark", {4, 5, 6})});
    platform::SceneObject& prototype = player.FXEffects()[0]->GetObject();

    FXEffect& first = player.Create("Spark");
    FXEffect& second = player.Create("Spark");

    EXPECT_NE(&first, &second) << "every request makes a new copy";
    for (FXEffect* fx : {&first, &second}) {
        platform::SceneObject& object = fx->GetObject();
        EXPECT_NE(&object, &prototype);
        EXPECT_EQ(fx->ID(), "Spark");
        EXPECT_TRUE(fx->IsInitialized());
        EXPECT_FALSE(fx->IsPlaying());
        EXPECT_EQ(fx->StopTime(), -1.0f);
        EXPECT_FALSE(object.IsActiveSelf());
        EXPECT_EQ(object.Parent(), nullptr) << "the copy stands on its own, not under the templates";
        EXPECT_EQ(object.Position(), (platform::Vec3{4, 5, 6}));
        ASSERT_EQ(object.ChildCount(), 1u);
        // The look child carries the probe; it must stay disabled because the copy's root is
        // inactive.
        EXPECT_FALSE(object.Child(0)->GetComponent<ShowProbe>()->IsEnabledInWorld());
    }
    EXPECT_FALSE(player.FXEffects()[0]->IsInitialized()) << "templates are never initialised";
    EXPECT_EQ(prototype.Parent(), w.holder);
}

TEST(FXPlayer, UnknownIdIsAnArgumentErrorAndLeavesTheSceneAlone) {
    FXTestWorld w;
    FXPlayer player = w.MakePlayer({FXTestWorld::EffectTemplate("ArrowHit")});
    // Ids are compared exactly: case, spaces and prefixes all count.
    for (const std::string id : {"Nope", "arrowhit", "ArrowHit ", "Arrow", ""}) {
        SCOPED_TRACE(id);
        // Comparing the object count before and after shows that the failed call adds nothing to
        // the active scene.
        const std::size_t before = w.ObjectCount();
        try {
            player.Create(id);
            ADD_FAILURE() << "no error";
        } catch (const platform::ArgumentError& e) {
            EXPECT_STREQ(e.what(), ("FX effect with ID: " + id + " does't exists!").c_str());
        }
        EXPECT_EQ(w.ObjectCount(), before);
    }
}

TEST(FXPlayer, DuplicateIdWarnsOnEveryCreateAndUsesTheFirstInListOrder) {
    FXTestWorld w;
    // The matching templates sit second and third, so simply taking the head of the list would
    // give "Other look".
    FXPlayer player = w.MakePlayer({FXTestWorld::EffectTemplate("Other", {}, "Other look"),
                                    FXTestWorld::EffectTemplate("Puff", {}, "First look"),
                                    FXTestWorld::EffectTemplate("Puff", {}, "Second look")});
    platform::LogCapture log;

    for (int i = 1; i <= 3; ++i) {
        FXEffect& fx = player.Create("Puff");
        EXPECT_NE(fx.GetObject().Find("First look"), nullptr);
        EXPECT_EQ(fx.GetObject().Find("Second look"), nullptr);
        // The loop index doubles as the expected total: one warning after the first call, three
        // after the third.
        EXPECT_EQ(log.Count(platform::LogLevel::Warning, "Dublicate detected at ID: Puff. Selecting first"),
                  i);
    }
    player.Create("Other");
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 3) << "a unique id warns about nothing";
}

TEST(FXPlayer, KeepsItsOwnCopyOfTheTemplateList) {
    FXTestWorld w;
    std::vector<platform::Ref<FXEffect>> effects{w.AddPrototype(FXTestWorld::EffectTemplate("A"))};
    FXPlayer player(effects);
    // Empties the caller's vector only; a player that merely referred to it would find no "A"
    // below.
    effects.clear();
    EXPECT_EQ(player.Create("A").ID(), "A");
}

}  // namespace
}  // namespace Core::FX
