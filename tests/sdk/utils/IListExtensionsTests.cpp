/*
 * Checks the in-place shuffle, first with a scripted index source that makes the swaps
 * predictable, then with the built-in one.
 */
#include "sdk/utils/IListExtensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace korvane::tessel::utils;

TEST(IListExtensionsTests, ShuffleSwapsWithDrawnIndexes) {
    std::vector<int> draws;
    std::vector<int> single{1};
    IListExtensions::Shuffle(single, [&](int, int max) {
        draws.push_back(max);
        return 0;
    });
    // One element needs no swap, so nothing is drawn.
    EXPECT_TRUE(draws.empty());

    // Always drawing 0: each step swaps the front with the last unsettled slot.
    std::vector<char> list{'a', 'b', 'c', 'd'};
    IListExtensions::Shuffle(list, [&](int min, int max) {
        draws.push_back(max);
        EXPECT_EQ(min, 0);
        return 0;
    });
    // The upper bound is exclusive and shrinks each step: abcd, dbca, cbda, bcda.
    EXPECT_EQ(draws, (std::vector<int>{4, 3, 2}));
    EXPECT_EQ(list, (std::vector<char>{'b', 'c', 'd', 'a'}));

    std::vector<int> numbers{1, 2, 3, 4, 5, 6, 7, 8};
    // The order is random here, so only the contents are compared.
    IListExtensions::Shuffle(numbers);
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}
