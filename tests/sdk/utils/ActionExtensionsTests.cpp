/*
 * Dispatch forwards its arguments to a callback or an event, and these checks also pin that it
 * does nothing when there is none to call.
 */
#include "sdk/utils/ActionExtensions.h"

#include <gtest/gtest.h>

#include <functional>

using namespace korvane::tessel::utils;

TEST(ActionExtensionsTests, DispatchSkipsMissingCallbacks) {
    std::function<void(int, int)> missing;
    ActionExtensions::Dispatch(missing, 1, 2);

    int sum = 0;
    std::function<void(int, int, int, int)> four = [&](int a, int b, int c, int d) { sum = a + b + c + d; };
    ActionExtensions::Dispatch(four, 1, 2, 3, 4);
    EXPECT_EQ(sum, 10);

    vanta::Event<int> event;
    // No handler is attached yet, so this call must simply return.
    ActionExtensions::Dispatch(event, 5);
    event += [&](int value) { sum = value; };
    ActionExtensions::Dispatch(event, 5);
    EXPECT_EQ(sum, 5);
}
