/*
 * Submits pointer events to the EventSystem of a small world and checks which element is hit and
 * which handlers are called. The fixture makes one canvas in a 1080 by 1920 window, and tests put
 * images on it with a Button or a Probe that records its events. Handlers run inside Submit, so
 * results are read straight after an event, without running a frame. The tests cover hit order,
 * clicks and tints, drags, several pointers at once, and elements that vanish or throw while being
 * pressed.
 */
#include "platform/ui/event_system.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/camera/screen.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_handlers.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_element.h"

namespace platform {
namespace {

/// Records every UI event it receives as "kind x,y".
class Probe : public Component,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IPointerMoveHandler,
              public IBeginDragHandler,
              public IDragHandler,
              public IEndDragHandler {
public:
    void OnPointerDown(const PointerEventData& d) override { Record("down", d); }
    void OnPointerUp(const PointerEventData& d) override { Record("up", d); }
    void OnPointerClick(const PointerEventData& d) override { Record("click", d); }
    void OnPointerMove(const PointerEventData& d) override { Record("move", d); }
    void OnBeginDrag(const PointerEventData& d) override { Record("begin", d); }
    void OnDrag(const PointerEventData& d) override { Record("drag", d); }
    void OnEndDrag(const PointerEventData& d) override { Record("end", d); }

    // In order of arrival, so that tests can compare whole sequences of events, including the
    // order of those that come from a single submitted one.
    std::vector<std::string> events;

private:
    void Record(const char* kind, const PointerEventData& d) {
        // The casts cut off fractions; the positions used by the tests are whole pixels.
        events.push_back(std::string(kind) + " " + std::to_string(static_cast<int>(d.position.x)) + "," +
                         std::to_string(static_cast<int>(d.position.y)));
    }
};

/// A 1080×1920 window, so that reference pixels are window pixels.
class EventSystemTest : public ::testing::Test {
protected:
    EventSystemTest() {
        // An exception in a handler should fail the test and not just end up in the log. The test
        // of failing handlers switches this off again.
        world.SetRethrowExceptions(true);
        world.Service<Screen>().SetSize(1080, 1920);
        canvas = &world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }

    /// An element with an image, centred at `centre`, of `size` pixels.
    SceneObject& AddImage(const char* name, Vec2 centre, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject& object = world.CreateObject(name, parent != nullptr ? parent : canvas);
        auto& element = object.AddComponent<UIElement>();
        // With both anchors in the same corner the element does not stretch, so the size delta
        // below is its full size.
        element.SetAnchors({0, 0}, {0, 0});
        // The anchored position counts from the parent's Min corner, while callers give window
        // pixels. A 600 by 600 parent centred at 540,960 has its Min at 240,660, so a child meant
        // for 400,960 is placed at 160,300. The parent must have a UIElement.
        element.SetAnchoredPosition(
            parent != nullptr ? centre - parent->GetComponent<UIElement>()->ScreenRect().Min() : centre);
        element.SetSizeDelta(size);
        object.AddComponent<Image>();
        return object;
    }

    void Send(PointerEventKind kind, Vec2 at, int id = 0) { events().Submit({kind, id, at}); }
    void Down(Vec2 at, int id = 0) { Send(PointerEventKind::Down, at, id); }
    void Move(Vec2 at, int id = 0) { Send(PointerEventKind::Move, at, id); }
    void Up(Vec2 at, int id = 0) { Send(PointerEventKind::Up, at, id); }
    EventSystem& events() { return world.Service<EventSystem>(); }
    // Gives an empty string when nothing is hit, so a miss can be compared like any name.
    std::string HitName(Vec2 at) {
        UIElement* hit = events().Raycast(at);
        return hit != nullptr ? hit->GetObject().Name() : "";
    }

    World world;
    SceneObject* canvas = nullptr;
};

TEST_F(EventSystemTest, TopmostAcceptingActiveElementIsHit) {
    SceneObject& back = AddImage("back", {540, 960}, {600, 600});
    SceneObject& front = AddImage("front", {700, 960}, {200, 200});
    SceneObject& child = AddImage("child", {400, 960}, {100, 100}, &back);
    SceneObject& label = world.CreateObject("label", &front);
    label.AddComponent<UIElement>().SetSizeDelta({200, 200});
    label.AddComponent<Text>();  // labels let hits through

    // The back image spans x 240 to 840 and the front one 600 to 800, so both cover this point and
    // the later sibling wins. The child lies on top of its parent. At 540,1200 only the back image
    // is left.
    EXPECT_EQ(HitName({700, 960}), "front");
    EXPECT_EQ(HitName({400, 960}), "child");
    EXPECT_EQ(HitName({540, 1200}), "back");
    EXPECT_EQ(HitName({1000, 100}), "");
    // Front and back are counted; the label covers the point too but does not accept hits.
    EXPECT_EQ(events().RaycastAll({700, 960}).size(), 2u);

    front.SetActive(false);
    EXPECT_EQ(HitName({700, 960}), "back");
    front.SetActive(true);
    front.GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_EQ(HitName({700, 960}), "back");
    // Accepting hits is set for each element on its own: the label can be hit although the image
    // of its parent no longer can.
    label.GetComponent<Text>()->SetRaycastTarget(true);
    EXPECT_EQ(HitName({700, 960}), "label");
    child.SetActive(false);
    EXPECT_EQ(HitName({400, 960}), "back");

    // A canvas with a higher sort order is on top of one made before it, a lower one below.
    SceneObject& overlay = world.CreateObject("Overlay");
    overlay.AddComponent<Canvas>().SetSortOrder(10);
    auto& cover = world.CreateObject("cover", &overlay).AddComponent<UIElement>();
    // Anchors in opposite corners with a size delta of 0 stretch the element over the whole
    // canvas.
    cover.SetAnchors({0, 0}, {1, 1});
    cover.SetSizeDelta({0, 0});
    cover.GetObject().AddComponent<Image>();
    EXPECT_EQ(HitName({540, 1200}), "cover");
    overlay.GetComponent<Canvas>()->SetSortOrder(-10);
    EXPECT_EQ(HitName({540, 1200}), "back");
}

TEST_F(EventSystemTest, ButtonClicksOnlyWhenReleasedOverItAfterADownOnIt) {
    SceneObject& object = AddImage("button", {540, 960}, {300, 120});
    Button& button = object.AddComponent<Button>();
    int clicks = 0;
    button.Clicked.Subscribe([&] { ++clicks; });
    const Vec2 on{540, 960};
    const Vec2 off{540, 300};
    const struct {
        const char* name;
        std::vector<PointerEvent> events;
        int clicks;
    } cases[] = {
        {"down and up on it", {{PointerEventKind::Down, 0, on}, {PointerEventKind::Up, 0, on}}, 1},
        {"let go elsewhere", {{PointerEventKind::Down, 0, on}, {PointerEventKind::Up, 0, off}}, 0},
        {"pressed elsewhere", {{PointerEventKind::Down, 0, off}, {PointerEventKind::Up, 0, on}}, 0},
        {"out and back in",
         {{PointerEventKind::Down, 0, on},
          {PointerEventKind::Move, 0, off},
          {PointerEventKind::Move, 0, on + Vec2{100, 0}},
          {PointerEventKind::Up, 0, on + Vec2{100, 0}}},
         1},
        {"just moving over it", {{PointerEventKind::Move, 0, on}, {PointerEventKind::Move, 0, off}}, 0},
        {"second finger", {{PointerEventKind::Down, 3, on}, {PointerEventKind::Up, 3, on}}, 1},
    };
    for (const auto& test : cases) {
        clicks = 0;
        for (const PointerEvent& event : test.events) events().Submit(event);
        EXPECT_EQ(clicks, test.clicks) << test.name;
        EXPECT_FALSE(button.IsPressed()) << test.name;
    }
}

TEST_F(EventSystemTest, PressedButtonIsTintedWhileThePointerIsOverIt) {
    SceneObject& object = AddImage("button", {540, 960}, {300, 120});
    Button& button = object.AddComponent<Button>();
    const Image& image = *object.GetComponent<Image>();
    Down({540, 960});
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(image.DrawColor(), button.PressedTint());
    // Moving off takes the tint away but not the press: coming back tints the button again without
    // a new down.
    Move({540, 100});
    EXPECT_EQ(image.DrawColor(), Color::White());
    Move({560, 970});
    EXPECT_EQ(image.DrawColor(), button.PressedTint());
    Up({560, 970});
    EXPECT_EQ(image.DrawColor(), Color::White());

    int clicks = 0;
    button.Clicked.Subscribe([&] { ++clicks; });
    button.SetInteractable(false);
    // The tint changes with the setting itself, before any event or frame.
    EXPECT_EQ(image.DrawColor(), button.DisabledTint());
    Down({540, 960});
    Up({540, 960});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.IsPressed());
}

TEST_F(EventSystemTest, DragThatBeganOnAnElementKeepsReachingItOffTheElement) {
    SceneObject& handle = AddImage("handle", {540, 400}, {100, 100});
    SceneObject& other = AddImage("other", {540, 1200}, {400, 400});
    Probe& probe = handle.AddComponent<Probe>();
    Probe& bystander = other.AddComponent<Probe>();
    Down({540, 400});
    // About 5.8 pixels from the press, which counts as a move and not yet as a drag.
    Move({545, 403});  // under the drag threshold
    EXPECT_EQ(events().DraggedObject(0), nullptr);
    Move({540, 1200});  // far away, over another element
    EXPECT_EQ(events().DraggedObject(0), &handle);
    Move({900, 1700});
    Up({900, 1700});
    // The move that crosses the threshold arrives as begin, move and drag, in this order, at the
    // same position. Releasing gives up before end, and no click.
    EXPECT_EQ(probe.events, (std::vector<std::string>{"down 540,400", "move 545,403", "begin 540,1200",
                                                      "move 540,1200", "drag 540,1200", "move 900,1700",
                                                      "drag 900,1700", "up 900,1700", "end 900,1700"}));
    // The pointer went over this element during the drag, but the events kept going to the one
    // where the drag had begun.
    EXPECT_TRUE(bystander.events.empty());
    EXPECT_FALSE(events().IsPointerDown(0));
}

TEST_F(EventSystemTest, DragOnAPanelTakesThePointerFromAButtonOnIt) {
    SceneObject& panel = AddImage("panel", {540, 960}, {800, 800});
    Probe& panelProbe = panel.AddComponent<Probe>();
    // The button lies on the panel. A press finds the Button first, while a drag finds the panel's
    // Probe, the nearest one above that handles drags.
    SceneObject& object = AddImage("button", {540, 960}, {200, 100}, &panel);
    Button& button = object.AddComponent<Button>();
    int clicks = 0;
    button.Clicked.Subscribe([&] { ++clicks; });
    Down({540, 960});
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(events().PressedObject(0), &object);
    // 1000 is still within the button, which reaches from 910 to 1010, so it is the start of the
    // drag that ends the press and not leaving the button.
    Move({540, 1000});
    EXPECT_FALSE(button.IsPressed());  // given up when the drag began
    Move({540, 960});
    Up({540, 960});
    EXPECT_EQ(clicks, 0);
    // No down and no up, because the press belonged to the button. The panel comes in with the
    // drag and gets the moves and the end from there.
    EXPECT_EQ(panelProbe.events, (std::vector<std::string>{"begin 540,1000", "move 540,1000", "drag 540,1000",
                                                           "move 540,960", "drag 540,960", "end 540,960"}));
}

TEST_F(EventSystemTest, MovesGoUnderThePointerOrToThePressedElement) {
    SceneObject& left = AddImage("left", {300, 960}, {200, 200});
    SceneObject& right = AddImage("right", {800, 960}, {200, 200});
    Probe& a = left.AddComponent<Probe>();
    Probe& b = right.AddComponent<Probe>();
    Move({300, 960});
    Move({800, 960});
    EXPECT_EQ(a.events, std::vector<std::string>{"move 300,960"});
    EXPECT_EQ(b.events, std::vector<std::string>{"move 800,960"});
    // Below the drag threshold a press stays put, and moves reach the pressed element.
    events().SetDragThreshold(10000.0f);
    Down({300, 960});
    Move({800, 960});
    Up({800, 960});
    EXPECT_EQ(a.events,
              (std::vector<std::string>{"move 300,960", "down 300,960", "move 800,960", "up 800,960"}));
    // The second pass over this element added nothing, as a pressed pointer's moves and release go
    // to the element it was pressed on.
    EXPECT_EQ(b.events, std::vector<std::string>{"move 800,960"});
}

TEST_F(EventSystemTest, HandlersAreFoundOnTheNearestElementAboveTheHit) {
    SceneObject& object = AddImage("button", {540, 960}, {300, 120});
    Button& button = object.AddComponent<Button>();
    SceneObject& icon = AddImage("icon", {540, 960}, {50, 50}, &object);
    int clicks = 0;
    button.Clicked.Subscribe([&] { ++clicks; });
    // Makes sure that the icon really covers the button at this point. Were the button hit
    // directly, the click would say nothing about the search upwards.
    ASSERT_EQ(events().Raycast({540, 960}), icon.GetComponent<UIElement>());
    Down({540, 960});
    Up({545, 962});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, RawEventsAreOfferedAndCapturedPointersReported) {
    AddImage("button", {540, 960}, {300, 120}).AddComponent<Button>();
    std::vector<PointerEventKind> raw;
    events().PointerSubmitted.Subscribe([&](const PointerEvent& e) { raw.push_back(e.kind); });
    // Pointer 1 goes down on an empty spot: it is down, but no element captures it. Pointer 2
    // presses the button and is captured. The two are tracked separately by id.
    Down({100, 100}, 1);
    EXPECT_TRUE(events().IsPointerDown(1));
    EXPECT_FALSE(events().IsPointerCaptured(1));
    Down({540, 960}, 2);
    EXPECT_TRUE(events().IsPointerCaptured(2));
    Move({500, 500}, 1);
    Up({500, 500}, 1);
    Up({540, 960}, 2);
    EXPECT_FALSE(events().IsPointerDown(1));
    EXPECT_FALSE(events().IsPointerCaptured(2));
    // All five events are reported in the order submitted, whether or not an element was under the
    // pointer.
    EXPECT_EQ(raw, (std::vector<PointerEventKind>{PointerEventKind::Down, PointerEventKind::Down,
                                                  PointerEventKind::Move, PointerEventKind::Up,
                                                  PointerEventKind::Up}));
    // Asks about a position alone; no pointer is down any more.
    EXPECT_TRUE(events().IsPointerOverElement({540, 960}));
    EXPECT_FALSE(events().IsPointerOverElement({540, 100}));
}

/// Hides its own object when pressed, as a screen closing itself would.
class HideOnDown : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    void OnPointerDown(const PointerEventData&) override { GetObject().SetActive(false); }
    void OnPointerUp(const PointerEventData&) override { ++ups; }
    int ups = 0;
};

/// Fails in its handler, as buggy game code would.
class Throws : public Component, public IPointerDownHandler {
public:
    void OnPointerDown(const PointerEventData&) override { throw std::runtime_error("handler broke"); }
};

TEST_F(EventSystemTest, ElementsThatGoAwayMidPressGetNothingMore) {
    SceneObject& closing = AddImage("closing", {300, 960}, {200, 200});
    HideOnDown& hide = closing.AddComponent<HideOnDown>();
    Down({300, 960});
    Up({300, 960});
    // The object switched itself off during the down, so the release at the same place does not
    // reach it.
    EXPECT_EQ(hide.ups, 0);

    SceneObject& doomed = AddImage("doomed", {800, 960}, {200, 200});
    int clicks = 0;
    doomed.AddComponent<Button>().Clicked.Subscribe([&] { ++clicks; });
    Down({800, 960});
    world.Destroy(doomed);
    // Destruction happens at the end of a frame, so one has to run before the element is gone.
    world.Frame(1.0f / 60.0f);
    Move({800, 970});
    Up({800, 960});
    EXPECT_EQ(clicks, 0);
    // The release still ends the press of the pointer, although there was no element left to
    // receive it.
    EXPECT_FALSE(events().IsPointerDown(0));
}

TEST_F(EventSystemTest, AFailingHandlerIsReportedAndTheNextEventStillWorks) {
    world.SetRethrowExceptions(false);
    AddImage("broken", {300, 960}, {200, 200}).AddComponent<Throws>();
    Button& button = AddImage("fine", {800, 960}, {200, 200}).AddComponent<Button>();
    int clicks = 0;
    button.Clicked.Subscribe([&] { ++clicks; });
    // Has to exist before the event that makes the handler throw.
    LogCapture log;
    Down({300, 960});
    Up({300, 960});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "handler broke"));
    // The same pointer presses again at once, so the failed press must not have left it in a state
    // that blocks the next one.
    Down({800, 960});
    Up({800, 960});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace platform
