/*
 * Runs small worlds frame by frame and compares what components, systems and sequences recorded
 * with the calls expected. Recorders such as OrderProbe append to a vector owned by the test,
 * which clears it to look at one frame alone. Frames are passed to World::Frame directly or come
 * from HeadlessApp as 1/60 s, and their lengths are chosen against the 0.02 s physics step. Later
 * tests make hooks and systems throw, and check what is logged, what gets out and what still runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/log.h"
#include "platform/base/ref.h"
#include "platform/time/headless_app.h"

namespace platform {
namespace {

using Entries = std::vector<std::string>;

// Records the phases the world calls on a system. The hooks use log unchecked, so it has to be set
// before the first frame.
class OrderSystem : public WorldSystem {
public:
    explicit OrderSystem(World&) {}
    Entries* log = nullptr;
    // to_string gives "0.020000" for the usual step; the first four characters are enough to tell
    // it from a frame's length.
    void FixedStep(float dt) override { log->push_back("FixedStep " + std::to_string(dt).substr(0, 4)); }
    void ProcessInput() override { log->push_back("ProcessInput"); }
    void Render() override { log->push_back("Render"); }
    void EndFrame() override { log->push_back("EndFrame"); }
};

class OrderProbe : public Component {
public:
    explicit OrderProbe(Entries& log) : log_(log) {}
    void FixedUpdate() override { log_.push_back("FixedUpdate"); }
    void Update() override {
        log_.push_back("Update");
        // The pointer is cleared before the call, so the object is given up once and a later
        // Update does not touch it again.
        if (doomed != nullptr) GetWorld().Destroy(*std::exchange(doomed, nullptr));
    }
    void LateUpdate() override { log_.push_back("LateUpdate"); }
    void OnDestroy() override { log_.push_back("OnDestroy " + GetObject().Name()); }
    // Started before frame 0, this uses up its first wait in frame 0 and its second in frame 1.
    // Both entries therefore fall into the one frame the test looks at.
    Sequence Steps() {
        co_await NextFrame();
        co_await NextFrame();
        log_.push_back("sequence step");
        co_await EndOfFrame();
        log_.push_back("end of frame");
    }
    SceneObject* doomed = nullptr;

private:
    Entries& log_;
};

TEST(FrameLoop, RunsEachPartInTheDocumentedOrder) {
    // Declared before the app and so destroyed after it, since the components in the world keep a
    // reference to this vector.
    Entries log;
    HeadlessApp app;
    World& world = app.GetWorld();
    world.Service<OrderSystem>().log = &log;
    auto& probe = world.CreateObject("Probe").AddComponent<OrderProbe>(log);
    SceneObject& doomed = world.CreateObject("Doomed");
    doomed.AddComponent<OrderProbe>(log);
    probe.StartSequence(probe.Steps());
    app.Step();  // frame 0: 1/60 s, no physics step due yet
    // Frame 0 only brings the physics clock to 1/60 s and the sequence to its second wait, so its
    // entries are dropped.
    log.clear();
    probe.doomed = &doomed;
    app.Step();  // frame 1: one step of 0.02 s
    // The clock now stands at 2/60 s, about 0.033, which holds one step of 0.02. Paired entries
    // come from the two probes. The doomed object still gets its LateUpdate in the frame that
    // destroys it: OnDestroy comes after the end-of-frame sequences and before the systems'
    // EndFrame.
    EXPECT_EQ(log, (Entries{"FixedUpdate", "FixedUpdate", "FixedStep 0.02", "ProcessInput", "Update",
                            "Update", "sequence step", "LateUpdate", "LateUpdate", "Render", "end of frame",
                            "OnDestroy Doomed", "EndFrame"}));
}

/// Writes "<hook> <name>" for the frame hooks its class overrides; `Hooks` is a mask of them.
enum Hooks { kFixed = 1, kUpdate = 2, kLate = 4 };

// Each instantiation declares all three hooks, whatever its mask. A hook outside the mask passes
// on to Component's own version, so it acts as if it had not been overridden.
template <int H>
class Overrides : public Component {
public:
    Overrides(Entries& log, std::string name) : log_(log), name_(std::move(name)) {}
    void FixedUpdate() override {
        if constexpr ((H & kFixed) != 0) {
            log_.push_back("FixedUpdate " + name_);
        } else {
            Component::FixedUpdate();
        }
    }
    void Update() override {
        if constexpr ((H & kUpdate) != 0) {
            log_.push_back("Update " + name_);
            // The callback is moved out of the member before it runs, so it runs in one Update
            // only, and it may set onUpdate again without replacing the function being executed.
            if (onUpdate) std::exchange(onUpdate, nullptr)();
        } else {
            Component::Update();
        }
    }
    void LateUpdate() override {
        if constexpr ((H & kLate) != 0) {
            log_.push_back("LateUpdate " + name_);
        } else {
            Component::LateUpdate();
        }
    }
    std::function<void()> onUpdate;

private:
    Entries& log_;
    std::string name_;
};

class NoFrameHooks : public Component {};

TEST(FrameLoop, EachComponentGetsEveryFrameTheFrameHooksItsClassOverridesInCreationOrder) {
    Entries log;
    World world;
    world.CreateObject("a").AddComponent<Overrides<kFixed | kLate>>(log, "a");
    world.CreateObject("none").AddComponent<NoFrameHooks>();
    SceneObject& b = world.CreateObject("b");
    auto& first = b.AddComponent<Overrides<kUpdate>>(log, "b");
    world.CreateObject("c").AddComponent<Overrides<kUpdate | kLate>>(log, "c");
    world.CreateObject("d").AddComponent<Overrides<kFixed>>(log, "d");
    // Sorted by hook first and by creation within a hook: a comes before d in FixedUpdate although
    // b and c were created between them. The object "none" never shows up.
    const Entries everyFrame{"FixedUpdate a", "FixedUpdate d", "Update b",
                             "Update c",      "LateUpdate a",  "LateUpdate c"};
    // Frames of exactly one physics step each; the pattern holds once the hooks that do nothing
    // have been left out, and for a component switched off and on again.
    for (int frame = 0; frame < 3; ++frame) {
        world.Frame(0.02f);
        EXPECT_EQ(log, everyFrame) << "frame " << frame;
        log.clear();
    }
    // Only b's single hook drops out of the list; the others keep their order.
    b.SetActive(false);
    world.Frame(0.02f);
    EXPECT_EQ(log, (Entries{"FixedUpdate a", "FixedUpdate d", "Update c", "LateUpdate a", "LateUpdate c"}));
    log.clear();
    b.SetActive(true);
    // One made during the pass starts with the next one, after the others.
    first.onUpdate = [&] { world.CreateObject("e").AddComponent<Overrides<kUpdate | kFixed>>(log, "e"); };
    world.Frame(0.02f);
    // The new component overrides Update, and it was added while the Update pass was running, yet
    // this frame looks like the ones before.
    EXPECT_EQ(log, everyFrame);
    log.clear();
    world.Frame(0.02f);
    EXPECT_EQ(log, (Entries{"FixedUpdate a", "FixedUpdate d", "FixedUpdate e", "Update b", "Update c",
                            "Update e", "LateUpdate a", "LateUpdate c"}));
}

// Checks that the number of physics steps follows scaled game time, within the limit per frame and
// the 0.1 s limit on a frame's length.
TEST(FrameLoop, FixedStepsCatchUpWithGameTimeInWholeSteps) {
    struct Case {
        float frameTime;
        float timeScale;
        int frames;
        int maxStepsPerFrame;
        int steps;
    };
    // 60 frames of 1/60 s make 1 s, or 50 steps of 0.02 s. Frames of 0.1 s at scale 2 are due 10
    // steps each: a limit of 8 gives 80 over ten frames, a limit of 20 gives all 100. Frames of
    // 0.5 s count as 0.1 s, so 5 steps each. Scale 0 gives none.
    const Case cases[] = {
        {1.0f / 60, 1.0f, 60, 8, 50}, {1.0f / 60, 0.5f, 120, 8, 50}, {1.0f / 60, 1.0f, 600, 8, 500},
        {0.1f, 1.0f, 10, 8, 50},      {0.1f, 2.0f, 10, 8, 80},       {0.1f, 2.0f, 10, 20, 100},
        {1.0f / 60, 0.0f, 60, 8, 0},  {0.5f, 1.0f, 10, 8, 50},       {1.0f / 30, 1.0f, 3, 8, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.frames << " frames of " << c.frameTime << " s at scale " << c.timeScale);
        World world;
        world.Time().timeScale = c.timeScale;
        world.Time().maxFixedStepsPerFrame = c.maxStepsPerFrame;
        struct Counter : Component {
            int steps = 0;
            float stepDelta = 0;
            void FixedUpdate() override {
                ++steps;
                // Read inside the hook because deltaTime has another value there than after the
                // frame, which the checks below compare.
                stepDelta = Time().deltaTime;
            }
        };
        auto& counter = world.CreateObject("Counter").AddComponent<Counter>();
        int mostInOneFrame = 0;
        for (int i = 0; i < c.frames; ++i) {
            const int before = counter.steps;
            world.Frame(c.frameTime);
            // The total alone would not show a frame that went over the limit, so the largest
            // number of steps in one frame is kept too.
            mostInOneFrame = std::max(mostInOneFrame, counter.steps - before);
        }
        EXPECT_EQ(counter.steps, c.steps);
        EXPECT_LE(mostInOneFrame, c.maxStepsPerFrame);
        // At scale 0 no step runs and stepDelta keeps its initial 0, so there is nothing to
        // compare.
        if (c.steps > 0) {
            EXPECT_EQ(counter.stepDelta, 0.02f) << "deltaTime inside a step is the step";
        }
        // The length is clamped before it is scaled: 0.1 s at scale 2 gives 0.2, which is above
        // the clamp.
        EXPECT_EQ(world.Time().deltaTime, std::min(c.frameTime, 0.1f) * c.timeScale)
            << "and the frame's outside";
    }
}

TEST(FrameLoop, ClocksFollowTheTimeScaleAndIgnoreBadFrameTimes) {
    World world;
    world.Frame(0.05f);
    world.Time().timeScale = 0.5f;
    world.Frame(0.05f);
    world.Time().timeScale = 0.0f;
    world.Frame(0.05f);
    world.Frame(std::nanf(""));
    world.Frame(-1.0f);
    world.Frame(3.0f);
    const GameTime& t = world.Time();
    // The scaled clock adds 0.05, then 0.05 at half speed, then nothing while the scale is 0:
    // 0.075 in all.
    EXPECT_NEAR(t.time, 0.075, 1e-6);
    // Three frames of 0.05 s and the 3 s frame cut to 0.1 s make 0.25. The NaN and the negative
    // frame add nothing, yet both are counted in FrameCount below.
    EXPECT_NEAR(t.realtimeSinceStartup, 0.25, 1e-6) << "real time is not scaled; long frames clamp to 0.1 s";
    EXPECT_EQ(t.deltaTime, 0.0f);
    EXPECT_NEAR(t.unscaledDeltaTime, 0.1f, 1e-7);
    EXPECT_EQ(world.FrameCount(), 6);
}

// Throws from one hook; a second component on another object must still get the same hook.
class Faulty : public Component {
public:
    // An empty hook name matches none of the hooks, which makes the component a healthy one that
    // only records.
    Faulty(std::string hook, Entries& log) : hook_(std::move(hook)), log_(log) {}
    std::string TypeName() const override { return "Faulty"; }
    void Awake() override { Run("Awake"); }
    void OnEnable() override { Run("OnEnable"); }
    void OnDisable() override { Run("OnDisable"); }
    void FixedUpdate() override { Run("FixedUpdate"); }
    void Update() override { Run("Update"); }
    void LateUpdate() override { Run("LateUpdate"); }
    void OnDestroy() override { Run("OnDestroy"); }

private:
    // Throws before it writes, so a failing hook leaves no entry, and an entry proves that the
    // hook ran to its end.
    void Run(const std::string& hook) {
        if (hook == hook_) throw std::runtime_error("cable cut in " + hook);
        log_.push_back(GetObject().Name() + " " + hook);
    }
    std::string hook_;
    Entries& log_;
};

TEST(FrameLoop, ExceptionFromAHookIsLoggedWithObjectAndHookAndTheLoopGoesOn) {
    for (const std::string hook :
         {"Awake", "OnEnable", "FixedUpdate", "Update", "LateUpdate", "OnDisable", "OnDestroy"}) {
        SCOPED_TRACE(hook);
        Entries log;
        LogCapture capture;
        HeadlessApp app;
        World& world = app.GetWorld();
        SceneObject& broken = world.CreateObject("Broken Winch");
        broken.AddComponent<Faulty>(hook, log);
        SceneObject& healthy = world.CreateObject("Healthy");
        healthy.AddComponent<Faulty>("", log);
        // Three frames of 1/60 s reach 0.05 s, which holds two physics steps.
        app.Step(3);
        // Switching off brings on OnDisable here, before the objects are destroyed, so that hook
        // runs once per component.
        broken.SetActive(false);
        healthy.SetActive(false);
        world.Destroy(broken);
        world.Destroy(healthy);
        // Destruction waits for the end of a frame, so this fourth frame is needed for OnDestroy.
        // Both objects are inactive by now and add no further Update calls.
        app.Step();
        // Three frames ran while active, with two physics steps; every call that threw is logged.
        const int calls = hook == "FixedUpdate" ? 2 : (hook == "Update" || hook == "LateUpdate") ? 3 : 1;
        const std::string message =
            "Exception in " + hook + " of 'Broken Winch' (Faulty): cable cut in " + hook;
        EXPECT_EQ(capture.Count(LogLevel::Error, message), calls);
        // The same number without a text filter: no other error was logged on the way.
        EXPECT_EQ(capture.Count(LogLevel::Error), calls);
        EXPECT_NE(std::find(log.begin(), log.end(), "Healthy " + hook), log.end());
        // The broken component's other hooks still run.
        const std::string other = hook == "Update" ? "LateUpdate" : "Update";
        EXPECT_NE(std::find(log.begin(), log.end(), "Broken Winch " + other), log.end());
        EXPECT_EQ(world.FrameCount(), 4);
    }
}

TEST(FrameLoop, RethrowModeLetsTheExceptionOut) {
    Entries log;
    HeadlessApp app;
    World& world = app.GetWorld();
    world.SetRethrowExceptions(true);
    // Awake runs inside AddComponent, so the exception comes out of that call and not out of a
    // later frame.
    EXPECT_THROW(world.CreateObject("A").AddComponent<Faulty>("Awake", log), std::runtime_error);
    world.CreateObject("B").AddComponent<Faulty>("LateUpdate", log);
    EXPECT_THROW(app.Step(), std::runtime_error);
    world.SetRethrowExceptions(false);
    // Created after the frame that threw, so it counts only the error of the next one. That error
    // also shows that B kept its LateUpdate after the exception had left the loop.
    LogCapture capture;
    app.Step();
    EXPECT_EQ(capture.Count(LogLevel::Error, "cable cut in LateUpdate"), 1);
}

// A system that fails in one phase of the frame, as a broken physics step or render pass would.
class JammedSystem : public WorldSystem {
public:
    explicit JammedSystem(std::string phase) : phase_(std::move(phase)) {}
    void FixedStep(float) override { Run("FixedStep"); }
    void ProcessInput() override { Run("ProcessInput"); }
    void Render() override { Run("Render"); }
    void EndFrame() override { Run("EndFrame"); }

private:
    void Run(const std::string& phase) {
        if (phase == phase_) throw std::runtime_error("gears jammed in " + phase);
    }
    std::string phase_;
};

// Goes through four phases with rethrowing off and on, eight rounds in all. In each, the jammed
// system is added before the recording one, so entries in the log come from a system behind the
// failing one.
TEST(FrameLoop, ExceptionFromASystemIsLoggedWithItsNameAndTheFrameCompletes) {
    for (const bool rethrow : {false, true}) {
        for (const std::string phase : {"FixedStep", "ProcessInput", "Render", "EndFrame"}) {
            SCOPED_TRACE(phase + (rethrow ? ", rethrown" : ""));
            Entries log;
            LogCapture capture;
            {
                HeadlessApp app;
                World& world = app.GetWorld();
                JammedSystem jammed(phase);
                OrderSystem after(world);
                after.log = &log;
                world.SetRethrowExceptions(rethrow);
                world.AddSystem(jammed);
                world.AddSystem(after);
                SceneObject& doomed = world.CreateObject("Doomed");
                const Ref<SceneObject> doomedRef(&doomed);
                // Only marks the object. The Ref turning empty later is the sign that the frame
                // got as far as its clean-up.
                world.Destroy(doomed);
                if (rethrow) {
                    // A frame of 0.05 s holds two physics steps, so FixedStep is reached as well.
                    // The exception comes out only after the frame has done the rest of its work,
                    // as the checks below show.
                    EXPECT_THROW(world.Frame(0.05f), std::runtime_error);
                } else {
                    world.Frame(0.05f);
                }
                EXPECT_FALSE(doomedRef) << "the end-of-frame clean-up still ran";
                EXPECT_EQ(world.FrameCount(), 1);
                EXPECT_NE(std::find(log.begin(), log.end(), "EndFrame"), log.end()) << "later systems ran";
                // The error is logged in rethrow mode too. The text holds the full type name, so
                // renaming or moving JammedSystem changes what is expected here.
                EXPECT_TRUE(
                    capture.Contains(LogLevel::Error, "Exception in " + phase +
                                                          " of the system platform::(anonymous "
                                                          "namespace)::JammedSystem: gears jammed in " +
                                                          phase));
                // The world was given references to two locals that are destroyed before the app,
                // so they are taken out first.
                world.RemoveSystem(jammed);
                world.RemoveSystem(after);
            }
        }
    }
}

TEST(HeadlessApp, RunsWholeFramesOfASixtiethOfASecond) {
    HeadlessApp app(42);
    app.RunFor(1.0);
    EXPECT_EQ(app.GetWorld().FrameCount(), 60);
    EXPECT_NEAR(app.GetWorld().Time().time, 1.0, 1e-6);
    int frames = 0;
    // The condition is tested before each frame: it turns true at the tenth test, after nine
    // frames, which takes the count from 60 to 69. A condition that stays false uses up its limit
    // of 5 and gives false.
    EXPECT_TRUE(app.RunUntil([&] { return ++frames == 10; }, 100));
    EXPECT_EQ(app.GetWorld().FrameCount(), 69);
    EXPECT_FALSE(app.RunUntil([] { return false; }, 5));
    EXPECT_EQ(app.GetWorld().FrameCount(), 74);
    // The seed reaches the world's random source.
    HeadlessApp same(42);
    // Two worlds with the same seed must agree on their first draw.
    EXPECT_EQ(same.GetWorld().Random().Range(0, 1000000),
              HeadlessApp(42).GetWorld().Random().Range(0, 1000000));
}

}  // namespace
}  // namespace platform
