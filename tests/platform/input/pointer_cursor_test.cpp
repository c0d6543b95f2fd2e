/*
 * Drives a keyboard-run pointer over three buttons in a headless app and checks where it goes and
 * what it presses. Keys are set on the Input service and take effect as the app is stepped; the
 * cursor turns them into moves and pointer events, and clicks come back through each button's
 * Clicked event. Tests compare the cursor's position with button centres on the screen, where y
 * grows upwards.
 */
#include "platform/input/pointer_cursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/camera/screen.h"
#include "platform/input/input.h"
#include "platform/scene/world.h"
#include "platform/time/headless_app.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_element.h"

namespace {

using platform::Key;
using platform::Vec2;

/// A screen of three buttons, two on a row, and the keyboard's cursor over it.
class PointerCursorTest : public testing::Test {
protected:
    // The canvas must be set before the buttons are added, since AddButton uses it as their
    // parent. The closing step runs one frame before a test looks at anything.
    PointerCursorTest() {
        platform::SceneObject& layer = world.CreateObject("Layer");
        layer.AddComponent<platform::Canvas>();
        canvas = &layer;
        top = &AddButton("Top", {0, 500});
        left = &AddButton("Left", {-250, 0});
        right = &AddButton("Right", {250, 0});
        cursor = &world.CreateObject("Cursor").AddComponent<platform::PointerCursor>();
        app.Step(1);
    }

    // Adds a 300 by 200 button at an offset on the canvas. Each click appends the button's name to
    // `clicks`, so a test can check which button was hit, how often and in what order.
    platform::Button& AddButton(const std::string& name, Vec2 at) {
        platform::SceneObject& object = world.CreateObject(name, canvas);
        auto& element = object.AddComponent<platform::UIElement>();
        element.SetAnchoredPosition(at);
        element.SetSizeDelta({300, 200});
        object.AddComponent<platform::Image>();
        auto& button = object.AddComponent<platform::Button>();
        button.Clicked.Subscribe([this, name] { clicks.push_back(name); });
        return button;
    }

    // Holds a key for `frames` steps, then lets go and runs two more, so the release is processed
    // before the next call and pressing the same key again is a new press. Other keys keep their
    // state, which lets a test hold Shift or Space around it.
    void Press(Key key, int frames = 1) {
        world.Service<platform::Input>().SetKey(key, true);
        app.Step(frames);
        world.Service<platform::Input>().SetKey(key, false);
        app.Step(2);
    }

    // Declared before `world`, which is bound to the app's own world; members are set up in
    // declaration order.
    platform::HeadlessApp app{1};
    platform::World& world = app.GetWorld();
    platform::SceneObject* canvas = nullptr;
    platform::Button* top = nullptr;
    platform::Button* left = nullptr;
    platform::Button* right = nullptr;
    platform::PointerCursor* cursor = nullptr;
    std::vector<std::string> clicks;
};

Vec2 Centre(const platform::Button& button) {
    return button.GetObject().GetComponent<platform::UIElement>()->ScreenRect().Center();
}

// Reading order is the higher row first, then left to right: Top at y 500, then Left at x -250 and
// Right at x 250. The order wraps at both ends.
TEST_F(PointerCursorTest, TabGoesFromButtonToButtonInReadingOrderAndEnterPressesIt) {
    EXPECT_FALSE(cursor->IsShown());
    Press(Key::Tab);
    EXPECT_TRUE(cursor->IsShown());
    EXPECT_EQ(cursor->Position(), Centre(*top));
    Press(Key::Tab);
    EXPECT_EQ(cursor->Position(), Centre(*left));
    Press(Key::Tab);
    EXPECT_EQ(cursor->Position(), Centre(*right));
    Press(Key::Tab);
    EXPECT_EQ(cursor->Position(), Centre(*top)) << "round again";
    world.Service<platform::Input>().SetKey(Key::LeftShift, true);
    Press(Key::Tab);
    world.Service<platform::Input>().SetKey(Key::LeftShift, false);
    EXPECT_EQ(cursor->Position(), Centre(*right)) << "Shift+Tab goes back";
    Press(Key::Return);
    EXPECT_EQ(clicks, std::vector<std::string>{"Right"});
    // Space held and let go is a press too.
    Press(Key::Space, 5);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Right", "Right"}));

    // A button a layer covers is not a stop, nor one that cannot be pressed.
    left->SetInteractable(false);
    platform::SceneObject& cover = world.CreateObject("Cover", canvas);
    auto& element = cover.AddComponent<platform::UIElement>();
    element.SetAnchoredPosition({0, 500});
    // Centred on Top and larger, 400 by 300 against 300 by 200, so no edge of the button shows.
    // With Left switched off, Right is the one stop remaining.
    element.SetSizeDelta({400, 300});
    cover.AddComponent<platform::Image>();
    // Asked with no step in between, so the list has to reflect the changes just made.
    const std::vector<platform::UIElement*> stops = cursor->Targets();
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(&stops[0]->GetObject(), &right->GetObject());
}

TEST_F(PointerCursorTest, TheArrowsMoveItAtAnAimingSpeedAndTheMouseHidesIt) {
    // Two Tabs put the cursor on Left, which leaves it room to travel right without meeting the
    // screen's edge.
    Press(Key::Tab);
    Press(Key::Tab);
    const Vec2 start = cursor->Position();
    // One second of the right arrow held: about a full-power drag across a portrait window.
    Press(Key::RightArrow, 60);
    const float width = static_cast<float>(world.Service<platform::Screen>().Width());
    EXPECT_NEAR(cursor->Position().x - start.x, platform::PointerCursor::kSpeedPerWidth * width, 12.0f);
    EXPECT_NEAR(cursor->Position().y, start.y, 1e-3f);
    // Ten times as long as the run to the right, to push well past the top; the cursor stops one
    // pixel short of the screen's height.
    Press(Key::UpArrow, 600);
    EXPECT_EQ(cursor->Position().y, world.Service<platform::Screen>().Size().y - 1.0f)
        << "kept on the screen";

    // A drag with Space held follows the cursor, as a finger's does.
    std::vector<platform::PointerEvent> seen;
    world.Service<platform::Input>().PointerDelivered.Subscribe(
        [&seen](const platform::PointerEvent& event) { seen.push_back(event); });
    // Space goes down a frame before the arrow and comes up after it, so the whole move lies
    // between the Down and Up events.
    world.Service<platform::Input>().SetKey(Key::Space, true);
    app.Step(1);
    Press(Key::DownArrow, 10);
    world.Service<platform::Input>().SetKey(Key::Space, false);
    app.Step(2);
    // A Down, an Up and at least one event between them.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front().kind, platform::PointerEventKind::Down);
    EXPECT_EQ(seen.back().kind, platform::PointerEventKind::Up);
    EXPECT_LT(seen.back().position.y, seen.front().position.y);
    // Checked before the mouse event below is pushed, as that one carries pointer id 0.
    for (const auto& event : seen) EXPECT_EQ(event.pointerId, platform::PointerCursor::kPointerId);

    world.Service<platform::Input>().PushPointer({platform::PointerEventKind::Move, 0, {10, 10}});
    app.Step(1);
    EXPECT_FALSE(cursor->IsShown());
}

}  // namespace
