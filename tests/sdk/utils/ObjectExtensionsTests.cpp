/*
 * Checks limiting a value to a range and naming an object for display, where a null pointer gives
 * "null" and other objects their unqualified type name.
 */
#include "sdk/utils/ObjectExtensions.h"

#include <gtest/gtest.h>

#include <string>

using namespace korvane::tessel::utils;

TEST(ObjectExtensionsTests, ClampTestsTheMaximumFirst) {
    struct Case {
        int value, min, max, expected;
    };
    // The last case has its bounds reversed: 5 exceeds the maximum 0, so 0 is returned before the
    // minimum 10 is looked at. Testing the minimum first would give 10.
    const Case cases[] = {{5, 0, 10, 5}, {-1, 0, 10, 0},  {11, 0, 10, 10},
                          {0, 0, 10, 0}, {10, 0, 10, 10}, {5, 10, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ObjectExtensions::Clamp(c.value, c.min, c.max), c.expected)
            << c.value << " in " << c.min << ".." << c.max;
    }
    EXPECT_EQ(ObjectExtensions::Clamp<std::string>("m", "a", "k"), "k");
}

namespace {
struct Widget {};
} // namespace

TEST(ObjectExtensionsTests, VantaNameOfPlainObjects) {
    const Widget* missing = nullptr;
    Widget widget;
    int number = 3;
    EXPECT_EQ(ObjectExtensions::VantaName(missing), "null");
    EXPECT_EQ(ObjectExtensions::VantaName(&widget), "Widget");
    EXPECT_EQ(ObjectExtensions::VantaName(&number), "int");
}
