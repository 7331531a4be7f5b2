#include "platform/engine/JsonText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vanta {
namespace {

using nlohmann::json;

// Equal as trees and in every value's kind: 1 read as unsigned is not the same tree as 1 read
// as signed, though the two compare equal.
void ExpectSameTree(const json& actual, const json& expected, const std::string& where) {
    ASSERT_EQ(actual.type(), expected.type()) << where;
    if (expected.is_object()) {
        ASSERT_EQ(actual.size(), expected.size()) << where;
        for (const auto& [key, value] : expected.items()) {
            ASSERT_TRUE(actual.contains(key)) << where << "/" << key;
            ExpectSameTree(actual[key], value, where + "/" + key);
        }
    } else if (expected.is_array()) {
        ASSERT_EQ(actual.size(), expected.size()) << where;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ExpectSameTree(actual[i], expected[i], where + "/" + std::to_string(i));
        }
    } else {
        EXPECT_EQ(actual.dump(), expected.dump()) << where;
    }
}

TEST(JsonTextTest, BuildsTheTreeNlohmannsParserBuilds) {
    const std::vector<std::string> texts = {
        R"({"name": "Car", "objects": [{"a": [], "b": {}}, [[1, [2]], null, true, false]]})",
        // The last of duplicate keys wins.
        R"({"a": 1, "b": 0, "a": {"c": 2}})",
        // Integer kinds at their ends; past unsigned 64 bits a number is a double.
        "[0, -0.0, -0e1, 7, -7, 9223372036854775807, 9223372036854775808, -9223372036854775808,"
        " 18446744073709551615, 18446744073709551616]",
        // An integer written -0 stays a signed zero.
        R"([-0, {"z": -0}, "-0"])",
        "[1.5, -0.0, 1e3, 1E-7, 0.1, 2.2250738585072014e-308, 1.7976931348623157e308]",
        R"(["plain", "\u00e9\n\t\"\\\/", "\ud83d\ude00", "a\u0000b", "é"])",
        "\xEF\xBB\xBF {\"bom\": 1}",
        " \n\t 42 \r\n",
    };
    for (const std::string& text : texts) {
        ExpectSameTree(ParseJsonText(text), json::parse(text), text);
    }
}

TEST(JsonTextTest, RefusesWhatNlohmannRefusesWithItsMessage) {
    const std::vector<std::string> texts = {
        "",     "{",   "[1,]", R"({"a": 1} x)", "1e400", R"("\ud800")", R"("\udc00")", "\"\xC3\x28\"",
        "[01]", "nul",
    };
    for (const std::string& text : texts) {
        std::string expected;
        try {
            (void)json::parse(text);
        } catch (const json::exception& error) {
            expected = error.what();
        }
        ASSERT_FALSE(expected.empty()) << text;
        try {
            (void)ParseJsonText(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const json::exception& error) {
            EXPECT_EQ(error.what(), expected) << text;
        }
    }
}

} // namespace
} // namespace vanta
