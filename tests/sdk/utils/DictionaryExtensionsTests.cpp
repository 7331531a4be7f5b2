/*
 * Exercises arithmetic, comparison, lookup and printing on maps whose values are numbers. Adding
 * and subtracting change the first map in place, key by key, and the tests pin what happens to
 * keys found only in the second map. Integer results wrap on overflow instead of failing.
 */
#include "sdk/utils/DictionaryExtensions.h"

#include "platform/core/Errors.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

using namespace korvane::tessel::utils;

namespace {
using IntMap = std::map<std::string, int>;
using DoubleMap = std::map<std::string, double>;
} // namespace

TEST(DictionaryExtensionsTests, AddValuesAddsPresentKeysAndInsertsMissingOnes) {
    IntMap term1{{"a", 1}};
    DictionaryExtensions::AddValues(term1, IntMap{{"a", 2}, {"b", 3}});
    EXPECT_EQ(term1, (IntMap{{"a", 3}, {"b", 3}}));

    std::unordered_map<int, float> floats{{1, 0.5f}};
    DictionaryExtensions::AddValues(floats, std::unordered_map<int, float>{{1, 0.25f}});
    EXPECT_FLOAT_EQ(floats[1], 0.75f);

    // INT_MAX + 1 has to wrap to INT_MIN, which plain signed addition in C++ does not guarantee.
    IntMap wrapping{{"a", INT_MAX}};
    DictionaryExtensions::AddValues(wrapping, IntMap{{"a", 1}});
    EXPECT_EQ(wrapping["a"], INT_MIN);
}

TEST(DictionaryExtensionsTests, SubtractValuesUsesDefaultForMissingKeysAndCanDropZeros) {
    DoubleMap minuend;
    // The absent "a" starts from the default 5, so 5 - 2 stores 3.
    DictionaryExtensions::SubtractValues(minuend, DoubleMap{{"a", 2}}, 5.0);
    EXPECT_EQ(minuend, (DoubleMap{{"a", 3}}));

    IntMap ints{{"a", 2}, {"b", 5}};
    // The final true removes entries that reach zero: "a" goes from 2 to 0 and disappears, while
    // "b" stays at 4. Without it, as in the next case, the zero is kept.
    DictionaryExtensions::SubtractValues(ints, IntMap{{"a", 2}, {"b", 1}}, std::nullopt, true);
    EXPECT_EQ(ints, (IntMap{{"b", 4}}));

    IntMap kept{{"a", 2}};
    DictionaryExtensions::SubtractValues(kept, IntMap{{"a", 2}});
    EXPECT_EQ(kept, (IntMap{{"a", 0}}));
}

TEST(DictionaryExtensionsTests, SubtractValuesWithoutDefaultRejectsMissingKey) {
    IntMap ints{{"a", 1}};
    EXPECT_THROW(DictionaryExtensions::SubtractValues(ints, IntMap{{"b", 1}}), vanta::KeyNotFoundError);
    DoubleMap doubles;
    EXPECT_THROW(DictionaryExtensions::SubtractValues(doubles, DoubleMap{{"b", 1}}), vanta::KeyNotFoundError);
}

TEST(DictionaryExtensionsTests, EqualValues) {
    struct Case {
        std::optional<IntMap> d1, d2;
        bool expected;
    };
    // A null map equals only another null map, not an empty one. The extra {"b", 0} is tried on
    // both sides, because an added key must count as a difference even when its value is zero.
    const Case cases[] = {
        {std::nullopt, std::nullopt, true},
        {IntMap{}, std::nullopt, false},
        {std::nullopt, IntMap{}, false},
        {IntMap{{"a", 1}}, IntMap{{"a", 1}}, true},
        {IntMap{{"a", 1}}, IntMap{{"a", 1}, {"b", 0}}, false},
        {IntMap{{"a", 1}, {"b", 0}}, IntMap{{"a", 1}}, false},
        {IntMap{{"a", 1}}, IntMap{{"a", 2}}, false},
    };
    for (const auto& c : cases) {
        // An empty optional is passed as a null pointer.
        EXPECT_EQ(DictionaryExtensions::EqualValues(c.d1 ? &*c.d1 : nullptr, c.d2 ? &*c.d2 : nullptr),
                  c.expected);
    }

    DoubleMap x{{"a", 1.0}}, y{{"a", 1.0 + 1e-9}};
    // Without a tolerance the comparison is exact, so a gap of 1e-9 counts; a tolerance of 1e-6
    // absorbs it.
    EXPECT_FALSE(DictionaryExtensions::EqualValues(&x, &y));
    EXPECT_TRUE(DictionaryExtensions::EqualValues(&x, &y, 1e-6));
    EXPECT_TRUE(DictionaryExtensions::EqualValues(&x, &x));
}

TEST(DictionaryExtensionsTests, SumsLooksUpAndPrints) {
    // INT_MAX + 2 wraps to INT_MIN + 1.
    EXPECT_EQ(DictionaryExtensions::ValuesSum(IntMap{{"a", INT_MAX}, {"b", 2}}), INT_MIN + 1);
    EXPECT_DOUBLE_EQ(DictionaryExtensions::ValuesSum(DoubleMap{{"a", 0.5}, {"b", 2}}), 2.5);

    IntMap map{{"a", 1}, {"b", 2}};
    EXPECT_EQ(DictionaryExtensions::GetValue(map, "b"), 2);
    // A missing key yields the value type's default, here 0.
    EXPECT_EQ(DictionaryExtensions::GetValue(map, "z"), 0);

    std::string visited;
    DictionaryExtensions::ForEach(map, [&](const auto& pair) { visited += pair.first; });
    EXPECT_EQ(visited, "ab");

    EXPECT_EQ(DictionaryExtensions::ToPrettyString(map), "[('a', '1'), ('b', '2')]");
    EXPECT_EQ(DictionaryExtensions::ToPrettyString(IntMap{}), "[]");
    // The sequence ", ]" is shortened to "]" inside a value as well, so this text does not always
    // show values exactly.
    EXPECT_EQ(DictionaryExtensions::ToPrettyString(std::map<std::string, std::string>{{"k", ", ]"}}),
              "[('k', ']')]");
}
