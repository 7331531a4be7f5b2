/*
 * Pins down how JSON values turn into booleans and how tokens are tested for null, read with a
 * default and selected by path. Tables of JSON text are parsed and fed to static helpers, with the
 * text printed on failure so that the bad row can be found.
 */
#include "sdk/serialization/BoolConverter.h"
#include "sdk/serialization/JsonTokenExtensions.h"

#include <gtest/gtest.h>

using namespace korvane::tessel::serialization;

TEST(BoolConverter, TrueOnlyForTheLiteralOrTheTextOne) {
    struct Case {
        const char* json;
        bool expected;
    };
    // A number counts by value, so 1 and 1.0 both give true; a string has to be exactly 1, so a
    // leading space or the word true gives false.
    for (const auto& c : {Case{"true", true}, Case{"false", false}, Case{"1", true}, Case{"1.0", true},
                          Case{"\"1\"", true}, Case{"\"true\"", false}, Case{"\"True\"", false},
                          Case{"0", false}, Case{"\"0\"", false}, Case{"2", false}, Case{"null", false},
                          Case{"\" 1\"", false}, Case{"[1]", false}, Case{"{}", false}}) {
        EXPECT_EQ(BoolConverter::Read(JsonToken::parse(c.json)), c.expected) << c.json;
    }
    EXPECT_FALSE(BoolConverter::Read(static_cast<const JsonToken*>(nullptr)));
    EXPECT_EQ(BoolConverter::Write(true).dump(), "true");
}

TEST(JsonTokenExtensions, NullEmptyAndDefaults) {
    struct Case {
        const char* json;
        bool isNull;
        bool isNullOrEmpty;
    };
    for (const auto& c : {Case{"null", true, true}, Case{"[]", false, true}, Case{"{}", false, true},
                          Case{"\"\"", false, true}, Case{"0", false, false}, Case{"\" \"", false, false},
                          Case{"[null]", false, false}, Case{"false", false, false}}) {
        const JsonToken token = JsonToken::parse(c.json);
        EXPECT_EQ(JsonTokenExtensions::IsNull(&token), c.isNull) << c.json;
        EXPECT_EQ(JsonTokenExtensions::IsNullOrEmpty(&token), c.isNullOrEmpty) << c.json;
        // An empty array, object or string is not null, so its token still comes back; JSON null
        // gives nullptr.
        EXPECT_EQ(JsonTokenExtensions::ValueOrNull(&token) == nullptr, c.isNull) << c.json;
    }
    const JsonToken* missing = nullptr;
    EXPECT_TRUE(JsonTokenExtensions::IsNull(missing));
    EXPECT_TRUE(JsonTokenExtensions::IsNullOrEmpty(missing));

    const JsonToken doc = JsonToken::parse(R"({"a":{"b":[10,{"odd name":"1"}]},"n":null})");
    EXPECT_EQ(JsonTokenExtensions::ValueOrDefault<int>(&doc, "a.b[0]"), 10);
    EXPECT_EQ(JsonTokenExtensions::ValueOrDefault<int>(&doc, "$.a.b[0]"), 10);
    EXPECT_TRUE(JsonTokenExtensions::ValueOrDefault<bool>(&doc, "a.b[1]['odd name']"));
    // The default covers a JSON null, an absent member and an index past the end alike, but not a
    // value of the wrong type, which throws.
    EXPECT_EQ(JsonTokenExtensions::ValueOrDefault<int>(&doc, "n", -1), -1);
    EXPECT_EQ(JsonTokenExtensions::ValueOrDefault<int>(&doc, "a.missing[3]", -2), -2);
    EXPECT_EQ(JsonTokenExtensions::ValueOrDefault<int>(&doc, "a.b[9]", -3), -3);
    EXPECT_EQ(JsonTokenExtensions::ValueOrDefault<std::string>(missing, std::nullopt, "d"), "d");
    EXPECT_THROW(JsonTokenExtensions::ValueOrDefault<int>(&doc, "a"),
                 JsonMappingError); // an object is no int
    // A malformed path is an error, unlike a well-formed one that finds nothing.
    for (const char* bad : {"a..b", "a[", "a[x]", "['a]", "a."}) {
        EXPECT_THROW(JsonTokenExtensions::SelectToken(&doc, bad), vanta::ArgumentError) << bad;
    }
}
