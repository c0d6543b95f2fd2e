/*
 * Checks the icons that fly from a collected point to the score, and the sprite loop that animates
 * an icon. PlayCollecting puts an item over the point's place on screen and lists it in
 * AliveItems; each app step brings it closer to the anchor, and arrival or a reset removes it.
 * Tests watch items through platform::Ref, which turns false once the item is gone. The loop is
 * tested apart from the flight, on a bare object with an image.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../points/points_test_world.h"
#include "core/ui/screens/game/point_collecting/point_collecting_effect.h"
#include "core/ui/screens/game/point_collecting/point_collecting_effect_item_animation.h"
#include "platform/camera/camera.h"
#include "platform/scene/world.h"
#include "reflected_fields.h"
#include "ui_fixture.h"

namespace Core::UI::Screens::Game::PointCollecting {
namespace {

using Points::PointObject;
using Points::Testing::PointsTestWorld;

const platform::AssetRef kPlayerIcon{"ui/point_collecting/player_point_collecting_icon.json"};

class CollectingIcons : public testing::Test {
protected:
    CollectingIcons() : ui(w.World()) {
        platform::SceneObject& eye = w.World().CreateObject("Camera");
        eye.SetPosition({0, -5, -20});
        camera = &eye.AddComponent<platform::Camera>();
        platform::SceneObject& anchorObject = w.World().CreateObject("Score", &ui.Canvas());
        anchor = &anchorObject.AddComponent<platform::UIElement>();
        anchor->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        anchor->SetAnchoredPosition({0, -200});
        anchor->SetSizeDelta({10, 10});
        // The anchor is written into a private field by name, so it has to exist by now and the
        // field has to be set before Initialize runs.
        effect = &ui.AddLayer<PointCollectingEffect>("Collecting", [&](PointCollectingEffect& e) {
            test_support::SetField(e, "_destinationAnchor", platform::Ref<platform::UIElement>(anchor));
        });
        effect->Initialize(camera);
    }

    PointObject& Point(platform::Vec3 at) {
        return *w.Instantiate("templates/points/stickman_point.json", at)
                    .GetComponentInChildren<PointObject>();
    }

    // Declared before ui because the UI fixture is built in this object's world.
    PointsTestWorld w;
    test_support::UIFixture ui;
    platform::Camera* camera = nullptr;
    platform::UIElement* anchor = nullptr;
    PointCollectingEffect* effect = nullptr;
};

TEST_F(CollectingIcons, AnIconStartsOnThePointAndFliesToTheScoreWhereItIsRemoved) {
    PointObject& point = Point({3, -8, 0});
    effect->PlayCollecting(point, kPlayerIcon);
    ASSERT_EQ(effect->AliveItems().size(), 1u);
    PointCollectingEffectItem& item = *effect->AliveItems()[0];
    const platform::Vec3 onScreen = camera->WorldToScreenPoint(point.GetObject().Position());
    const platform::Rect drawn = item.GetComponent<platform::UIElement>()->ScreenRect();
    EXPECT_NEAR(drawn.Center().x, onScreen.x, 0.5f);
    EXPECT_NEAR(drawn.Center().y, onScreen.y, 0.5f);
    // The icon keeps the point's depth from the camera: the point is at z 0 and the camera at z
    // -20, so 20.
    EXPECT_NEAR(item.Position().z, 20.0f, 1e-3f);
    EXPECT_GT(item.MaxDistance(), 100.0f);

    // The plain reference above is no longer valid once the icon is removed, so the loop asks this
    // one whether it still exists.
    const platform::Ref<PointCollectingEffectItem> flying(&item);
    // Starts at the full distance, so even the first frame has to bring the icon closer.
    float last = item.MaxDistance();
    int frames = 0;
    // The frame limit ends the loop if the icon never arrives, and the check after it then reports
    // that.
    while (flying && frames < 600) {
        w.app.Step();
        ++frames;
        // The step may just have removed the icon, so this must come before its position is read.
        if (!flying) break;
        const float now = platform::Vec3::Distance(flying->Position(), flying->DestinationPosition());
        EXPECT_LT(now, last) << "the icon must close in every frame";
        last = now;
    }
    EXPECT_FALSE(flying) << "the icon never arrived";
    EXPECT_LT(frames, 120) << "more than two seconds to reach the score";
    EXPECT_TRUE(effect->AliveItems().empty());
}

TEST_F(CollectingIcons, IconsFlyOnTheirOwnAndEachGoesWhenItArrives) {
    std::vector<platform::Ref<PointCollectingEffectItem>> items;
    for (platform::Vec3 at :
         {platform::Vec3{0, -4, 0}, platform::Vec3{-4, -9, 0}, platform::Vec3{6, -14, 0}}) {
        effect->PlayCollecting(Point(at), kPlayerIcon);
        // The newest item is at the back of the list, so items[i] belongs to the i-th point. The
        // points lie lower one after the other, at y -4, -9 and -14, and so ever farther from the
        // score.
        items.push_back(effect->AliveItems().back());
    }
    std::vector<int> arrival(3, -1);
    for (int frame = 1; frame <= 300; ++frame) {
        w.app.Step();
        for (std::size_t i = 0; i < 3; ++i) {
            // Keeps the first frame in which the icon is gone. One that never lands stays at -1
            // and fails the checks on order.
            if (arrival[i] < 0 && !items[i]) arrival[i] = frame;
        }
    }
    // The nearest point's icon lands first; the others are still on their way.
    EXPECT_GT(arrival[0], 0);
    EXPECT_LT(arrival[0], arrival[1]);
    EXPECT_LT(arrival[1], arrival[2]);
    EXPECT_TRUE(effect->AliveItems().empty());
}

TEST_F(CollectingIcons, AnIconThatStartsWithinReachIsReportedOnItsFirstFrame) {
    // Created without being played, so that its reach can be changed before the flight starts.
    PointCollectingEffectItem& item = effect->CreateItem(Point({0, 0, 0}), kPlayerIcon);
    // Larger than any distance on the screen, so the icon counts as arrived at once.
    test_support::SetField(item, "_distanceToReachDestination", 1e6f);
    int reached = 0;
    item.Play([&](PointCollectingEffectItem& arrived) {
        EXPECT_EQ(&arrived, &item);
        ++reached;
    });
    w.app.Step();
    EXPECT_EQ(reached, 1);
    EXPECT_FALSE(item.IsPlaying());
    // A further frame shows that arrival is reported once and not repeated while the icon still
    // exists.
    w.app.Step();
    EXPECT_EQ(reached, 1);
}

TEST_F(CollectingIcons, AResetRemovesEveryIconInFlight) {
    for (int i = 0; i < 3; ++i) effect->PlayCollecting(Point({-6.0f + 4.0f * i, -20, 0}), kPlayerIcon);
    // The effect's own list is emptied by the reset, so the references are copied first to see
    // whether the icons themselves went.
    std::vector<platform::Ref<PointCollectingEffectItem>> items(effect->AliveItems());
    w.app.Step();
    effect->ResetSelf();
    EXPECT_TRUE(effect->AliveItems().empty());
    // The list must be empty at once, whereas the icons are only checked after these frames.
    w.app.Step(120);
    for (const auto& item : items) EXPECT_FALSE(item);
}

struct FrameLoop {
    int sprites;
    // Sprite numbers in the order they should appear, a held sprite counted once. Its length also
    // decides when the test stops watching.
    std::vector<int> shown;
};

class IconFrames : public testing::TestWithParam<FrameLoop> {};

// Every authored frame shows in turn, the last one included, and the loop wraps to the first.
TEST_P(IconFrames, TheLoopShowsEveryFrameAndWrapsAfterTheLast) {
    PointsTestWorld w;
    platform::SceneObject& icon = w.World().CreateObject("Icon");
    // Inactive until both fields are set, so the animation does not start without its sprites and
    // image.
    icon.SetActive(false);
    auto& image = icon.AddComponent<platform::Image>();
    auto& animation = icon.AddComponent<PointCollectingEffectItemAnimation>();
    std::vector<platform::AssetRef> sprites;
    for (int i = 0; i < GetParam().sprites; ++i) sprites.push_back({"frame" + std::to_string(i)});
    test_support::SetField(animation, "_animationSprites", sprites);
    test_support::SetField(animation, "_imageToAnimate", platform::Ref<platform::Image>(&image));
    icon.SetActive(true);

    std::vector<int> shown;
    std::string last;
    for (int frame = 0; frame < 60 && shown.size() < GetParam().shown.size(); ++frame) {
        // Only a change is recorded, however many frames a sprite is held. The number is what
        // follows the five letters of the name, so "frame2" gives 2.
        if (image.Sprite().path != last) {
            last = image.Sprite().path;
            shown.push_back(std::stoi(last.substr(5)));
        }
        w.app.Step();
    }
    EXPECT_EQ(shown, GetParam().shown);

    animation.Stop();
    // Allows some frames to settle after the stop; over the next 30 the sprite must not change.
    w.app.Step(12);
    const std::string stopped = image.Sprite().path;
    w.app.Step(30);
    EXPECT_EQ(image.Sprite().path, stopped);
    EXPECT_FALSE(animation.IsPlaying());
}

// The loop steps on before it first shows a sprite, so lists start at 1 and reach 0 on wrapping:
// three sprites give 1, 2, 0. A single sprite wraps to itself, which leaves just 0.
INSTANTIATE_TEST_SUITE_P(Sprites, IconFrames,
                         testing::Values(FrameLoop{2, {1, 0, 1, 0}}, FrameLoop{3, {1, 2, 0, 1, 2, 0}},
                                         FrameLoop{4, {1, 2, 3, 0, 1}}, FrameLoop{1, {0}}));

}  // namespace
}  // namespace Core::UI::Screens::Game::PointCollecting
