/*
 * Checks the order in which an Event calls its subscribers and what happens when the list changes
 * during a raise. Adding a callback with += returns an id, and -= takes that id to remove it.
 */
#include "platform/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using vanta::Event;

TEST(Event, RaisesInSubscriptionOrderAndStopsAfterRemoval) {
    Event<int> event;
    std::vector<std::string> calls;
    auto a = event += [&](int v) { calls.push_back("a" + std::to_string(v)); };
    event += [&](int v) { calls.push_back("b" + std::to_string(v)); };
    event.Invoke(1);
    event -= a;
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
}

TEST(Event, CallbackMayUnsubscribeItselfAndAddOthersDuringRaise) {
    Event<> event;
    int selfCalls = 0, lateCalls = 0;
    vanta::SubscriptionId self = 0;
    // The lambda captures self by reference and reads it only during a raise, after this
    // assignment. It also goes on using its captures after removing itself, so Invoke must keep
    // the running callback alive.
    self = event += [&] {
        ++selfCalls;
        event -= self;
        event += [&] { ++lateCalls; };
    };
    event.Invoke();
    EXPECT_EQ(lateCalls, 0); // added during the raise: not part of that raise
    event.Invoke();
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(lateCalls, 1);
}
