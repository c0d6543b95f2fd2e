/*
 * Checks when sequences, the coroutines components start, run, wait and end. A Runner writes each
 * step together with the frame count, so one list shows both the order and the frame. LocalGuard
 * adds an entry when a coroutine's locals are destroyed, which tells a sequence that was ended
 * from one that is merely waiting. The fixture supplies a HeadlessApp with a Runner on an object
 * named Winch; tests step the app and compare the entries. Tables that need a clean clock build an
 * app of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/base/ref.h"
#include "platform/time/headless_app.h"

namespace platform {
namespace {

using Entries = std::vector<std::string>;

// Writes to the log when the sequence frame holding it is destroyed.
struct LocalGuard {
    Entries* log;
    std::string name;
    ~LocalGuard() { log->push_back(name + " destroyed"); }
};

// Holds the sequences that the tests start. Its own Update and LateUpdate entries serve as marks
// for where in a frame a sequence was resumed.
class Runner : public Component {
public:
    explicit Runner(Entries& log) : log_(log) {}
    std::string TypeName() const override { return "Runner"; }
    void Update() override { log_.push_back("Update " + std::to_string(GetWorld().FrameCount())); }
    void LateUpdate() override { log_.push_back("LateUpdate " + std::to_string(GetWorld().FrameCount())); }

    // The count is that of finished frames: inside the first frame it is 0, and between frames it
    // already has the number of the frame to come.
    void Note(const std::string& what) {
        log_.push_back(what + " " + std::to_string(GetWorld().FrameCount()));
    }

    Sequence WaitThenNote(double seconds) {
        co_await WaitSeconds(seconds);
        Note("waited");
    }
    // Goes through both kinds of wait, including a NextFrame begun at the end of a frame.
    Sequence Steps() {
        Note("first");
        co_await NextFrame();
        Note("next");
        co_await EndOfFrame();
        Note("end");
        co_await NextFrame();
        Note("after end");
    }
    // The name is taken by value because a coroutine keeps its parameters in its frame. A
    // reference to a caller's temporary would no longer be valid after the wait.
    Sequence Guarded(std::string name) {
        // Built before the wait, so ending the sequence early still writes "destroyed", while
        // "resumed" appears only if the full second was waited out.
        LocalGuard guard{&log_, name};
        Note(name + " started");
        co_await WaitSeconds(1.0);
        Note(name + " resumed");
    }
    Sequence Child() {
        Note("child start");
        co_await NextFrame();
        co_await NextFrame();
        Note("child end");
    }
    Sequence Parent() {
        Note("parent start");
        co_await Child();
        Note("parent after child");
        co_await Child();
        Note("parent end");
    }
    Sequence Throwing() {
        co_await NextFrame();
        throw std::runtime_error("the rope snapped");
    }
    Sequence ThrowingChild() {
        co_await NextFrame();
        throw std::runtime_error("child failed");
    }
    Sequence ParentOfThrowing() {
        co_await ThrowingChild();
        Note("parent went on");
    }
    Sequence ParentCatching() {
        try {
            co_await ThrowingChild();
        } catch (const std::runtime_error& e) {
            Note(std::string("caught ") + e.what());
        }
        // C++ does not allow co_await inside a catch block, so the wait follows it. Getting past
        // it shows that a caught exception leaves the parent able to wait again.
        co_await NextFrame();
        Note("parent done");
    }

private:
    Entries& log_;
};

// Runs an action in its Update.
class Action : public Component {
public:
    std::function<void()> onUpdate;
    void Update() override {
        // Runs in every Update; a callback that should act once has to keep track of that itself.
        if (onUpdate) onUpdate();
    }
};

class SequenceTest : public ::testing::Test {
protected:
    SequenceTest() : runner(app.GetWorld().CreateObject("Winch").AddComponent<Runner>(log)) {}
    World& world() { return app.GetWorld(); }
    // Hands over the entries and leaves the log empty, so each expectation covers only what
    // happened since the last call.
    Entries Take() { return std::exchange(log, {}); }

    // Members are built in this order and destroyed in reverse: runner is made from app and log,
    // and the log outlives the world whose components write to it.
    Entries log;
    HeadlessApp app;
    Runner& runner;
};

// The entry is there without any frame having run, so StartSequence itself runs the coroutine up
// to its first wait.
TEST_F(SequenceTest, FirstStepRunsInsideStartSequence) {
    const SequenceId id = runner.StartSequence(runner.Steps());
    EXPECT_EQ(Take(), (Entries{"first 0"}));
    EXPECT_NE(id, 0u);
    EXPECT_EQ(world().Sequences().Count(), 1u);
}

TEST_F(SequenceTest, NextFrameAndEndOfFrameResumeWhereTheySay) {
    app.Step(2);
    Take();
    runner.StartSequence(runner.Steps());  // between frames 1 and 2
    app.Step(2);
    // Started between frames, the sequence takes the very next frame as its NextFrame and resumes
    // after Update 2. EndOfFrame comes later in the same frame, after LateUpdate. A NextFrame
    // asked for at that point ends in frame 3.
    EXPECT_EQ(Take(), (Entries{"first 2", "Update 2", "next 2", "LateUpdate 2", "end 2", "Update 3",
                               "after end 3", "LateUpdate 3"}));
    EXPECT_EQ(world().Sequences().Count(), 0u);
}

TEST_F(SequenceTest, NextFrameFromInsideAFrameWaitsForTheFollowingOne) {
    bool started = false;
    runner.GetObject().AddComponent<Action>().onUpdate = [&] {
        if (started) return;
        started = true;
        runner.StartSequence(runner.Steps());
    };
    app.Step(3);
    // Here the wait begins during the Update of frame 0, so it ends in frame 1 and not later in
    // frame 0.
    EXPECT_EQ(Take(), (Entries{"Update 0", "first 0", "LateUpdate 0", "Update 1", "next 1", "LateUpdate 1",
                               "end 1", "Update 2", "after end 2", "LateUpdate 2"}));
}

TEST_F(SequenceTest, WaitSecondsResumesOnTheFrameTheGameTimeIsReached) {
    struct Case {
        float timeScale;
        double seconds;
        int startFrame;   // frames run before the start
        int frameNumber;  // the frame after the start in which it resumes; 0: never
    };
    // At 1/60 s a frame, 1 s takes 60 frames, or 120 at half speed; 0.5 s at double speed takes
    // 15. A wait of 0 s still lasts until the next frame. With the scale at 0 game time stands
    // still and the wait never ends. Frames run before the start must not shorten the wait.
    const Case cases[] = {
        {1.0f, 1.0, 0, 60},   {0.5f, 1.0, 0, 120}, {0.5f, 1.0, 7, 120}, {2.0f, 0.5, 3, 15},
        {1.0f, 0.25, 11, 15}, {1.0f, 0.0, 0, 1},   {0.0f, 0.1, 0, 0},   {1.0f, 1.0 / 60, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << ", " << c.seconds << " s after "
                                        << c.startFrame << " frames");
        Entries notes;
        HeadlessApp run;
        Runner& r = run.GetWorld().CreateObject("Timer").AddComponent<Runner>(notes);
        run.GetWorld().Time().timeScale = c.timeScale;
        run.Step(c.startFrame);
        r.StartSequence(r.WaitThenNote(c.seconds));
        int resumedIn = 0;
        // 300 frames are far more than the longest wait of 120, so resumedIn staying 0 stands for
        // never.
        for (int frame = 1; frame <= 300 && resumedIn == 0; ++frame) {
            notes.clear();
            run.Step();
            // The note carries the zero-based frame number: after 7 earlier frames, the first
            // frame of this loop is number 7.
            if (std::find(notes.begin(), notes.end(), "waited " + std::to_string(c.startFrame + frame - 1)) !=
                notes.end()) {
                resumedIn = frame;
            }
        }
        EXPECT_EQ(resumedIn, c.frameNumber);
    }
}

TEST_F(SequenceTest, AwaitedSequencesRunInsideTheirParent) {
    runner.StartSequence(runner.Parent());
    app.Step(5);
    Entries notes;
    for (const std::string& e : Take()) {
        // rfind with position 0 tests for a prefix. This drops the hook entries and leaves those
        // of the sequences.
        if (e.rfind("Update", 0) != 0 && e.rfind("LateUpdate", 0) != 0) notes.push_back(e);
    }
    // A child runs its first step inside the parent's co_await. The first child uses up its two
    // waits in frames 0 and 1, and the parent goes on in frame 1 at once. The second child starts
    // there and waits through frames 2 and 3.
    EXPECT_EQ(notes, (Entries{"parent start 0", "child start 0", "child end 1", "parent after child 1",
                              "child start 1", "child end 3", "parent end 3"}));
    EXPECT_EQ(world().Sequences().Count(), 0u);
}

// Ends the object or its parent in the middle of a wait, by destroying or deactivating it, and
// checks when the sequence's locals go and that it is never resumed.
TEST_F(SequenceTest, DiesWithItsObjectWithoutResuming) {
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> end;
        bool destroys;
    };
    World& w = world();
    const Case cases[] = {
        {"destroyed", [&w](SceneObject& o) { w.Destroy(o); }, true},
        {"deactivated", [](SceneObject& o) { o.SetActive(false); }, false},
        {"parent deactivated", [](SceneObject& o) { o.Parent()->SetActive(false); }, false},
        {"parent destroyed", [&w](SceneObject& o) { w.Destroy(*o.Parent()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& holder = world().CreateObject("Holder");
        SceneObject& object = world().CreateObject("Crane", &holder);
        // In one case the holder is destroyed before the clean-up below, where the plain reference
        // would no longer be valid.
        const Ref<SceneObject> holderRef(&holder);
        Runner& crane = object.AddComponent<Runner>(log);
        crane.StartSequence(crane.Guarded("lift"));
        // Ten frames are about 0.17 s, well inside the one second that Guarded waits.
        app.Step(10);
        Take();
        c.end(object);
        // Deactivation ends it at once; destruction with the object at the end of the frame.
        if (!c.destroys) {
            EXPECT_EQ(Take(), (Entries{"lift destroyed"}));
        }
        app.Step();
        const Entries frame = Take();
        // A deactivated sequence has already written its entry, taken above, and must not write a
        // second one.
        EXPECT_EQ(std::count(frame.begin(), frame.end(), "lift destroyed"), c.destroys ? 1 : 0);
        if (!c.destroys) {
            // Waking it up again does not bring the sequence back.
            object.SetActive(true);
            holder.SetActive(true);
        }
        // 90 frames are 1.5 s, enough for the wait to have run out if the sequence were still
        // alive.
        app.Step(90);
        for (const std::string& e : Take()) EXPECT_EQ(e.find("lift resumed"), std::string::npos) << e;
        EXPECT_EQ(world().Sequences().Count(), 0u);
        world().Destroy(holderRef);
        app.Step();
        Take();
    }
}

TEST_F(SequenceTest, AnObjectDestroyingItselfFromItsSequenceEndsIt) {
    struct SelfDestruct : Component {
        Entries* log;
        Sequence Run() {
            LocalGuard guard{log, "fuse"};
            co_await NextFrame();
            // Destroy returns and the coroutine runs on to its next wait, as the object lasts
            // until the end of the frame.
            GetWorld().Destroy(GetObject());
            co_await NextFrame();
            log->push_back("after boom");
        }
    };
    SceneObject& bomb = world().CreateObject("Bomb");
    auto& fuse = bomb.AddComponent<SelfDestruct>();
    fuse.log = &log;
    fuse.StartSequence(fuse.Run());
    app.Step(2);
    // The guard's entry comes after LateUpdate 0, when the object is destroyed. Frame 1 holds only
    // the Runner's hooks, so the second wait was never resumed.
    EXPECT_EQ(Take(), (Entries{"Update 0", "LateUpdate 0", "fuse destroyed", "Update 1", "LateUpdate 1"}));
}

// The battle waits on an archer's timed shot; the archer goes before the shot is done.
TEST_F(SequenceTest, AwaitedSequenceEndsWithItsOwnerAndTheAwaiterGoesOn) {
    // Its sequence waits on one made by another object's component, so the awaiter and the awaited
    // have different owners.
    struct Battle : Component {
        Entries* log = nullptr;
        Runner* archer = nullptr;
        Sequence AwaitShot() {
            co_await archer->Guarded("shot");
            log->push_back("battle went on " + std::to_string(GetWorld().FrameCount()));
        }
    };
    struct Case {
        const char* name;
        bool destroy;        // else deactivated
        bool awaitedIsRoot;  // the battle started the archer's sequence itself
    };
    const Case cases[] = {{"destroyed", true, false},
                          {"deactivated", false, false},
                          {"destroyed, started by the battle", true, true},
                          {"deactivated, started by the battle", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessApp run;
        Entries notes;
        SceneObject& archerObject = run.GetWorld().CreateObject("Archer");
        Runner& archer = archerObject.AddComponent<Runner>(notes);
        auto& battle = run.GetWorld().CreateObject("Battle").AddComponent<Battle>();
        battle.log = &notes;
        battle.archer = &archer;
        if (c.awaitedIsRoot) {
            // The battle starts the sequence, but a method of the archer's Runner made it. It
            // still has to end with the archer.
            battle.StartSequence(archer.Guarded("shot"));
        } else {
            battle.StartSequence(battle.AwaitShot());
        }
        run.Step(10);
        if (c.destroy) {
            run.GetWorld().Destroy(archerObject);
        } else {
            archerObject.SetActive(false);
        }
        run.Step(2);
        Entries seen;
        for (const std::string& e : notes) {
            if (e.rfind("Update", 0) != 0 && e.rfind("LateUpdate", 0) != 0) seen.push_back(e);
        }
        // Ten frames have run, so deactivation takes effect between frames 9 and 10 and the
        // battle's note says 10. Destruction waits for the end of frame 10, which makes it 11.
        // Started directly, the shot has no awaiter and nothing follows its end.
        const Entries expected = c.awaitedIsRoot
                                     ? Entries{"shot started 0", "shot destroyed"}
                                     : Entries{"shot started 0", "shot destroyed",
                                               c.destroy ? "battle went on 11" : "battle went on 10"};
        EXPECT_EQ(seen, expected);
        // 70 frames outlast the one-second wait. The second run of 70 repeats the check with a
        // deactivated archer switched on again.
        run.Step(70);
        EXPECT_EQ(run.GetWorld().Sequences().Count(), 0u);
        if (!c.destroy) archerObject.SetActive(true);
        run.Step(70);
        for (const std::string& e : notes) EXPECT_EQ(e.find("shot resumed"), std::string::npos) << e;
    }
}

// The guard writes nothing either: the coroutine's body was never entered, so there were no locals
// to destroy. An id of 0 says that nothing was started.
TEST_F(SequenceTest, StartingOnAnInactiveObjectRunsNothing) {
    runner.GetObject().SetActive(false);
    EXPECT_EQ(runner.StartSequence(runner.Guarded("idle")), 0u);
    app.Step(70);
    EXPECT_TRUE(Take().empty()) << "not even the first step";
    EXPECT_EQ(world().Sequences().Count(), 0u);
}

TEST_F(SequenceTest, StoppedSequencesEndAtOnce) {
    const SequenceId first = runner.StartSequence(runner.Guarded("first"));
    runner.StartSequence(runner.Guarded("second"));
    runner.StartSequence(runner.Guarded("third"));
    Take();
    runner.StopSequence(first);
    EXPECT_EQ(Take(), (Entries{"first destroyed"}));
    runner.StopAllSequences();
    // StopAllSequences ends the remaining ones in the order in which they were started.
    EXPECT_EQ(Take(), (Entries{"second destroyed", "third destroyed"}));
    EXPECT_EQ(world().Sequences().Count(), 0u);
}

TEST_F(SequenceTest, SequenceStartedInOnDestroyNeverResumes) {
    struct Farewell : Component {
        Runner* runner = nullptr;
        // Starts a sequence of the Runner on the same object, which is itself on its way out. The
        // test asks only that it is not resumed and leaves nothing in the count.
        void OnDestroy() override { StartSequence(runner->Guarded("farewell")); }
    };
    SceneObject& object = world().CreateObject("Leaving");
    auto& farewell = object.AddComponent<Farewell>();
    farewell.runner = &object.AddComponent<Runner>(log);
    world().Destroy(object);
    app.Step();
    app.Step(90);
    for (const std::string& e : Take()) EXPECT_EQ(e.find("farewell resumed"), std::string::npos) << e;
    EXPECT_EQ(world().Sequences().Count(), 0u);
}

TEST_F(SequenceTest, ExceptionIsLoggedWithTheObjectAndEndsOnlyThatSequence) {
    LogCapture capture;
    runner.StartSequence(runner.Throwing());
    runner.StartSequence(runner.Guarded("other"));
    app.Step(70);
    EXPECT_EQ(capture.Count(LogLevel::Error, "the rope snapped"), 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "'Winch'"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "sequence"));
    const Entries notes = Take();
    // Started before frame 0, the one-second wait ends in the sixtieth frame, number 59. The
    // sequence that threw in frame 0 has not disturbed it.
    EXPECT_NE(std::find(notes.begin(), notes.end(), "other resumed 59"), notes.end());
}

TEST_F(SequenceTest, ExceptionInAnAwaitedSequenceReachesTheParent) {
    LogCapture capture;
    runner.StartSequence(runner.ParentOfThrowing());
    runner.StartSequence(runner.ParentCatching());
    app.Step(3);
    Entries notes;
    for (const std::string& e : Take()) {
        if (e.rfind("Update", 0) != 0 && e.rfind("LateUpdate", 0) != 0) notes.push_back(e);
    }
    // The child fails in frame 0. One parent has no handler and ends without its note; the other
    // catches the exception in the same frame and goes on in the next.
    EXPECT_EQ(notes, (Entries{"caught child failed 0", "parent done 1"}));
    // One error for two failures: only the exception that no parent caught reaches the log.
    EXPECT_EQ(capture.Count(LogLevel::Error, "child failed"), 1);
}

TEST_F(SequenceTest, RethrownExceptionStillLetsStoppedSequencesEnd) {
    world().SetRethrowExceptions(true);
    runner.StartSequence(runner.Throwing());
    // The exception leaves in the middle of sequence handling. The rest of the test checks that
    // later sequences can still be started and stopped.
    EXPECT_THROW(app.Step(), std::runtime_error);
    runner.StartSequence(runner.Guarded("later"));
    Take();
    runner.GetObject().SetActive(false);
    EXPECT_EQ(Take(), (Entries{"later destroyed"}));
    EXPECT_EQ(world().Sequences().Count(), 0u);
}

}  // namespace
}  // namespace platform
