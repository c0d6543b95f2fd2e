/*
 * Feeds hand-made SDL events to the window event handler and checks what the world's input, clock
 * and quit flag make of them. Handle passes pointer and key events on to the input, but they take
 * effect only when the next Frame runs, so tests send events, run a frame and then look. Pausing
 * and quitting are instead visible as soon as Handle returns. Events carry a window id, and the
 * tests use a neighbouring id to show that other windows are ignored.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <vector>

#include "platform/input/input.h"
#include "platform/input/window_events.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

constexpr std::uint32_t kWindow = 7;

/// A portrait window of 270×480 points on a high-DPI display (540×960 drawable pixels),
/// fed with hand-made SDL events; records what the world's input delivers.
class WindowEventsTest : public testing::Test {
protected:
    // The mapping pairs the size in points with the size in pixels, a factor of 2 each way. The
    // world is declared before the handler because the handler is built from it.
    WindowEventsTest() : events(world, kWindow, [] { return PointerMapping{{270, 480}, {540, 960}}; }) {
        world.Service<Input>().PointerDelivered.Subscribe(
            [this](const PointerEvent& event) { delivered.push_back(event); });
    }

    void Mouse(Uint32 type, int x, int y, std::uint32_t window = kWindow) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union and its motion and button members are laid out differently, so only
        // the one that matches the type may be filled.
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = window;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = window;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        events.Handle(e);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards,
    // unlike the mouse's whole points.
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.windowID = kWindow;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        events.Handle(e);
    }
    void Window(Uint8 kind, std::uint32_t window = kWindow) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window;
        e.window.event = kind;
        events.Handle(e);
    }
    // A non-zero repeat marks a key-down that the system generates while the key is held.
    void KeyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = kWindow;
        e.key.repeat = repeat;
        e.key.keysym.scancode = code;
        events.Handle(e);
    }
    void Frame() { world.Frame(1.0f / 60.0f); }

    World world;
    WindowEvents events;
    std::vector<PointerEvent> delivered;
};

void ExpectEvent(const PointerEvent& e, PointerEventKind kind, int id, Vec2 position) {
    EXPECT_EQ(e.kind, kind);
    EXPECT_EQ(e.pointerId, id);
    EXPECT_NEAR(e.position.x, position.x, 1e-3f);
    EXPECT_NEAR(e.position.y, position.y, 1e-3f);
}

TEST_F(WindowEventsTest, MouseAndFingersBecomeOnePointerStreamInPixelsFromTheBottomLeft) {
    Mouse(SDL_MOUSEBUTTONDOWN, 0, 0);          // top-left point
    Mouse(SDL_MOUSEMOTION, 100, 240);          // middle height
    Finger(SDL_FINGERDOWN, 555, 0.5f, 0.25f);  // a quarter down from the top
    Finger(SDL_FINGERDOWN, 556, 0.0f, 1.0f);
    Finger(SDL_FINGERUP, 555, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 557, 1.0f, 0.0f);  // takes the freed id
    Mouse(SDL_MOUSEBUTTONUP, 269, 479);
    Mouse(SDL_MOUSEMOTION, 5, 5, kWindow + 1);  // another window: ignored
    EXPECT_TRUE(delivered.empty()) << "events wait for the input step";
    Frame();

    // Eight events went in and the one for the other window is dropped. The mouse has id 0 and
    // fingers take the lowest free id from 1, so finger 557 gets the 1 that finger 555 gave up.
    ASSERT_EQ(delivered.size(), 7u);
    // Mouse points are doubled into drawable pixels, their centres, with y flipped.
    ExpectEvent(delivered[0], PointerEventKind::Down, 0, {1.0f, 959.0f});
    // Point 100 has its centre at 100.5, which doubles to 201. Point 240 gives 481 from the top,
    // so 960 - 481 = 479 from the bottom.
    ExpectEvent(delivered[1], PointerEventKind::Move, 0, {201.0f, 479.0f});
    // Fingers get no half-point shift: 0.5 × 540 = 270 across, and (1 - 0.25) × 960 = 720 up.
    ExpectEvent(delivered[2], PointerEventKind::Down, 1, {270.0f, 720.0f});
    ExpectEvent(delivered[3], PointerEventKind::Down, 2, {0.0f, 0.0f});
    ExpectEvent(delivered[4], PointerEventKind::Up, 1, {270.0f, 720.0f});
    ExpectEvent(delivered[5], PointerEventKind::Down, 1, {540.0f, 960.0f});
    ExpectEvent(delivered[6], PointerEventKind::Up, 0, {539.0f, 1.0f});
    EXPECT_TRUE(world.Service<Input>().AnyPointerDown());  // fingers 2 and 1 still down
}

TEST_F(WindowEventsTest, PausesWhileMinimisedOrUnfocusedAndRestoresTheTimeScale) {
    // A scale other than 1 shows that resuming brings back the earlier value and does not simply
    // reset it to 1.
    world.Time().timeScale = 0.5f;
    Frame();
    const double before = world.Time().time;

    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(events.Pause().Paused());
    EXPECT_EQ(world.Time().timeScale, 0.0f);
    Frame();
    EXPECT_EQ(world.Time().time, before);

    // Lost focus and minimising are separate reasons to pause. Gaining focus clears only one of
    // them, so time stays stopped until the window is restored as well.
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(events.Pause().Paused()) << "still minimised";
    Window(SDL_WINDOWEVENT_RESTORED);
    EXPECT_FALSE(events.Pause().Paused());
    EXPECT_EQ(world.Time().timeScale, 0.5f);
    Frame();
    EXPECT_GT(world.Time().time, before);

    Window(SDL_WINDOWEVENT_FOCUS_LOST, kWindow + 1);  // not ours
    EXPECT_FALSE(events.Pause().Paused());
}

TEST_F(WindowEventsTest, LosingFocusLetsGoOfKeysAndPointers) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    Frame();
    Input& input = world.Service<Input>();
    ASSERT_TRUE(input.GetKey(Key::Space));
    ASSERT_TRUE(input.AnyPointerDown());
    // Drops the press from the setup, so the count below covers only what losing focus caused.
    delivered.clear();

    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    EXPECT_FALSE(input.GetKey(Key::Space));
    EXPECT_FALSE(input.AnyPointerDown());
    ASSERT_EQ(delivered.size(), 1u);
    // No button-up event was sent. The release is made up at the pointer's last place: point 10
    // has its centre at 10.5, which doubles to 21, and 960 - 21 = 939.
    ExpectEvent(delivered[0], PointerEventKind::Up, 0, {21.0f, 939.0f});
}

/// What game code sees of one key in its Update.
class KeyWatcher : public Component {
public:
    KeyWatcher(Input& input, Key key) : input_(&input), key_(key) {}
    void Update() override {
        held = input_->GetKey(key_);
        pressed = input_->GetKeyDown(key_);
        released = input_->GetKeyUp(key_);
    }
    bool held = false, pressed = false, released = false;

private:
    Input* input_;
    Key key_;
};

TEST_F(WindowEventsTest, KeysCanBeQueriedHeldPressedAndReleased) {
    auto& a = world.CreateObject("Watcher").AddComponent<KeyWatcher>(world.Service<Input>(), Key::A);
    struct Step {
        Uint32 type;  // 0: no event this frame
        Uint8 repeat;
        bool held, pressed, released;
    };
    // Each row is one frame. A press is reported in the first frame only, held lasts through
    // frames without events until the key goes up, and released shows for just the frame of the
    // key-up.
    const Step steps[] = {
        {SDL_KEYDOWN, 0, true, true, false},  {0, 0, true, false, false},
        {SDL_KEYDOWN, 1, true, false, false},  // auto-repeat is not a new press
        {SDL_KEYUP, 0, false, false, true},   {0, 0, false, false, false},
    };
    int frame = 0;
    for (const Step& step : steps) {
        if (step.type != 0) KeyEvent(step.type, SDL_SCANCODE_A, step.repeat);
        Frame();
        EXPECT_EQ(a.held, step.held) << "frame " << frame;
        EXPECT_EQ(a.pressed, step.pressed) << "frame " << frame;
        EXPECT_EQ(a.released, step.released) << "frame " << frame;
        ++frame;
    }
    EXPECT_EQ(WindowEvents::KeyFromScancode(SDL_SCANCODE_Z), Key::Z);
    EXPECT_EQ(WindowEvents::KeyFromScancode(SDL_SCANCODE_ESCAPE), Key::Escape);
    // A key with no counterpart in Key maps to None.
    EXPECT_EQ(WindowEvents::KeyFromScancode(SDL_SCANCODE_F13), Key::None);
}

TEST_F(WindowEventsTest, ClosingTheWindowAsksToQuit) {
    // Another window's close request must not end the program, so it is sent first, while the flag
    // is still unset.
    Window(SDL_WINDOWEVENT_CLOSE, kWindow + 1);
    EXPECT_FALSE(events.QuitRequested());
    Window(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(events.QuitRequested());
}

}  // namespace
}  // namespace platform
