/*
 * Exercises Event, whose Raise calls its handlers in subscription order, mostly in the moments
 * when a handler changes the list while it is being walked. The tests wire lambdas that write into
 * a local log or counter, raise the event and compare what was written. Subscribe returns a token
 * that Unsubscribe takes back, so a handler that removes itself captures by reference the variable
 * its token will be stored in.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/event.h"

namespace platform {
namespace {

TEST(Event, RaisingStaysSafeWhenAHandlerDeletesTheEventsOwner) {
    struct Gate {
        Event<int> opened;
    };
    auto gate = std::make_unique<Gate>();
    std::vector<std::string> calls;
    // The handler reaches gate by reference, so the reset destroys the Event whose Raise is still
    // on the stack. After this call returns, Raise must not touch the event's own members.
    gate->opened.Subscribe([&](int) {
        calls.push_back("first");
        gate.reset();
    });
    gate->opened.Subscribe([&](int) { calls.push_back("second"); });
    gate->opened.Raise(1);
    EXPECT_EQ(gate, nullptr);
    EXPECT_EQ(calls, std::vector<std::string>{"first"}) << "handlers of a deleted event are not called";
}

TEST(Event, ACopyHasTheHandlersAndItsOwnList) {
    Event<int> original;
    int sum = 0;
    original.Subscribe([&](int v) { sum += v; });
    Event<int> copy = original;
    copy.Subscribe([&](int v) { sum += 100 * v; });
    // Only the original's handler runs, giving 1; a list shared with the copy would add 100 more.
    original.Raise(1);
    EXPECT_EQ(sum, 1);
    // The copy holds the inherited handler and its own, so this adds 1 + 100 to the 1 already
    // there.
    copy.Raise(1);
    EXPECT_EQ(sum, 102);
    Event<int> moved = std::move(copy);
    moved.Raise(1);
    EXPECT_EQ(sum, 203);
    EXPECT_EQ(original.Count(), 1u);
}

TEST(Event, CallsHandlersInSubscriptionOrder) {
    Event<const std::string&> event;
    std::string log;
    event.Subscribe([&](const std::string& s) { log += "a" + s; });
    event.Subscribe([&](const std::string& s) { log += "b" + s; });
    event.Raise("1");
    event("2");
    EXPECT_EQ(log, "a1b1a2b2");
    EXPECT_EQ(event.Count(), 2u);
}

TEST(Event, TokensAreUniqueAndNeverZeroAcrossEvents) {
    Event<> first;
    Event<int> second;
    std::set<SubscriptionToken> tokens;
    // Alternating between two events shows that tokens come from one shared source. A counter per
    // event would leave only 50 distinct values in the set.
    for (int i = 0; i < 50; ++i) {
        tokens.insert(first.Subscribe([] {}));
        tokens.insert(second.Subscribe([](int) {}));
    }
    EXPECT_EQ(tokens.size(), 100u);
    EXPECT_EQ(tokens.count(0), 0u);
}

TEST(Event, UnsubscribingATokenOfAnotherEventRemovesNothing) {
    Event<> first, second;
    int calls = 0;
    const SubscriptionToken own = first.Subscribe([&] { ++calls; });
    const SubscriptionToken foreign = second.Subscribe([] {});
    first.Unsubscribe(foreign);
    first.Unsubscribe(0);
    first.Raise();
    EXPECT_EQ(calls, 1);
    first.Unsubscribe(own);
    first.Unsubscribe(own);
    first.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(first.Empty());
}

// What each handler does when called, by position; the table checks who runs in the raise
// where the change happens and in the next one.
TEST(Event, ChangingSubscriptionsWhileRaising) {
    struct Case {
        const char* name;
        // Handler index that acts, and what it does: 'u' unsubscribe the target, 's' subscribe
        // a new handler "n".
        int actor;
        char action;
        int target;
        std::string firstRaise;
        std::string secondRaise;
    };
    // A removal counts at once for handlers not reached yet: when a removes c, the first raise
    // logs "ab". Removing one that already ran shows only in the next raise, and a handler added
    // during a raise waits for the next, so "abc" is followed by "abcn".
    const Case cases[] = {
        {"self", 1, 'u', 1, "abc", "ac"},           {"a later one", 0, 'u', 2, "ab", "ab"},
        {"an earlier one", 2, 'u', 0, "abc", "bc"}, {"the next one", 0, 'u', 1, "ac", "ac"},
        {"subscribe", 1, 's', 0, "abc", "abcn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Event<> event;
        std::string log;
        std::vector<SubscriptionToken> tokens(3);
        bool acted = false;
        for (int i = 0; i < 3; ++i) {
            const char letter = static_cast<char>('a' + i);
            tokens[static_cast<std::size_t>(i)] = event.Subscribe([&, i, letter] {
                log += letter;
                // The change happens once, in the first raise, so the second raise shows its
                // lasting effect.
                if (i != c.actor || acted) return;
                acted = true;
                if (c.action == 'u') event.Unsubscribe(tokens[static_cast<std::size_t>(c.target)]);
                if (c.action == 's') event.Subscribe([&] { log += 'n'; });
            });
        }
        event.Raise();
        EXPECT_EQ(log, c.firstRaise);
        log.clear();
        event.Raise();
        EXPECT_EQ(log, c.secondRaise);
    }
}

TEST(Event, NestedRaiseWithUnsubscribeKeepsBothRaisesConsistent) {
    Event<int> event;
    std::string log;
    SubscriptionToken second = 0;
    event.Subscribe([&](int depth) {
        log += "a" + std::to_string(depth);
        // The depth stops the recursion. b is removed before the nested raise and so runs in
        // neither, although the outer raise had not reached it yet.
        if (depth == 0) {
            event.Unsubscribe(second);
            event.Raise(1);
        }
    });
    second = event.Subscribe([&](int depth) { log += "b" + std::to_string(depth); });
    event.Raise(0);
    EXPECT_EQ(log, "a0a1");
    EXPECT_EQ(event.Count(), 1u);
}

TEST(Event, HandlerKeepsItsOwnStateBetweenRaises) {
    Event<> event;
    std::vector<int> seen;
    // The counter lives in the closure, so 1, 2, 3 appear only if Raise calls the stored handler
    // and not a fresh copy of it.
    event.Subscribe([&seen, n = 0]() mutable { seen.push_back(++n); });
    event.Raise();
    event.Raise();
    event.Raise();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(Event, HandlerThatUnsubscribesItselfStaysAliveUntilItReturns) {
    Event<> event;
    std::string log;
    SubscriptionToken token = 0;
    token = event.Subscribe([&, text = std::string("captured text")] {
        event.Unsubscribe(token);
        // Subscribing after removing itself may move the list; the running handler must
        // still be intact.
        for (int i = 0; i < 20; ++i) event.Subscribe([] {});
        log += text;
    });
    event.Raise();
    EXPECT_EQ(log, "captured text");
    EXPECT_EQ(event.Count(), 20u);
}

TEST(Event, ExceptionFromAHandlerLeavesTheEventUsable) {
    Event<> event;
    int calls = 0;
    SubscriptionToken throwing = 0;
    throwing = event.Subscribe([&] {
        // The exception leaves Raise right after a removal. It also ends the first raise before
        // the second handler, hence one call after two raises.
        event.Unsubscribe(throwing);
        throw std::runtime_error("boom");
    });
    event.Subscribe([&] { ++calls; });
    EXPECT_THROW(event.Raise(), std::runtime_error);
    event.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.Count(), 1u);
}

}  // namespace
}  // namespace platform
