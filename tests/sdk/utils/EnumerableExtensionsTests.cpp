/*
 * Covers helpers over sequences: views that add one element at either end, a random pick, and
 * joining into text. The views read their source only when iterated, so a source passed as a named
 * variable must outlive them. Null sequences are accepted by the pick and the join, which take
 * pointers as well as references.
 */
#include "sdk/utils/EnumerableExtensions.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace korvane::tessel::utils;

TEST(EnumerableExtensionsTests, AppendAndPrependAreLazyViews) {
    std::vector<int> source{1, 2};
    auto appended = EnumerableExtensions::Append(source, 3);
    auto prepended = EnumerableExtensions::Prepend(source, 0);
    source.push_back(9); // read on iteration, not when the view was made
    EXPECT_EQ(std::vector<int>(appended.begin(), appended.end()), (std::vector<int>{1, 2, 9, 3}));
    EXPECT_EQ(std::vector<int>(prepended.begin(), prepended.end()), (std::vector<int>{0, 1, 2, 9}));

    // With nothing in the source, iteration has to go straight to the added element.
    std::vector<int> empty;
    auto single = EnumerableExtensions::Append(empty, 7);
    EXPECT_EQ(std::vector<int>(single.begin(), single.end()), (std::vector<int>{7}));
    auto front = EnumerableExtensions::Prepend(empty, 7);
    EXPECT_EQ(std::vector<int>(front.begin(), front.end()), (std::vector<int>{7}));

    auto owned =
        EnumerableExtensions::Append(std::vector<std::string>{"a"}, "b"); // keeps the temporary alive
    EXPECT_EQ(std::vector<std::string>(owned.begin(), owned.end()), (std::vector<std::string>{"a", "b"}));
}

TEST(EnumerableExtensionsTests, GetRandomElementPicksAnElementOrTheDefault) {
    std::vector<std::string> empty;
    EXPECT_EQ(EnumerableExtensions::GetRandomElement(empty), "");
    // The cast supplies the element type that a bare nullptr lacks; the result is that type's
    // default.
    EXPECT_EQ(EnumerableExtensions::GetRandomElement(static_cast<const std::vector<int>*>(nullptr)), 0);

    std::vector<int> source{4, 5, 6};
    bool seen[3] = {};
    // With even picks, the chance that 200 draws miss one of the three elements is about 1 in
    // 10^35, so the check after the loop does not fail by bad luck in practice.
    for (int i = 0; i < 200; ++i) {
        int element = EnumerableExtensions::GetRandomElement(source);
        ASSERT_GE(element, 4);
        ASSERT_LE(element, 6);
        seen[element - 4] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST(EnumerableExtensionsTests, ShowAsString) {
    std::vector<int> numbers{1, 2, 3};
    EXPECT_EQ(EnumerableExtensions::ShowAsString(numbers), "[1,2,3]");
    // Giving only a separator also drops the default brackets.
    EXPECT_EQ(EnumerableExtensions::ShowAsString(numbers, " | "), "1 | 2 | 3");
    EXPECT_EQ(EnumerableExtensions::ShowAsString(numbers, ";", "<", std::nullopt), "<1;2;3");
    EXPECT_EQ(EnumerableExtensions::ShowAsString(std::vector<double>{1.5, 30.0}), "[1.5,30]");
    EXPECT_EQ(EnumerableExtensions::ShowAsString(std::vector<int>{}), "[]");

    std::vector<std::shared_ptr<std::string>> withEmpty{std::make_shared<std::string>("a"), nullptr,
                                                        std::make_shared<std::string>("c")};
    // A null element prints as nothing but keeps its separators, so positions stay countable.
    EXPECT_EQ(EnumerableExtensions::ShowAsString(withEmpty), "[a,,c]");

    // A null sequence gives no string at all, which callers can tell from the "[]" of an empty
    // one.
    EXPECT_EQ(EnumerableExtensions::ShowAsString(static_cast<const std::vector<int>*>(nullptr)),
              std::nullopt);
    EXPECT_EQ(EnumerableExtensions::ShowAsString(&numbers), "[1,2,3]");
}
