/*
 * Tests a table of log levels by tag, with its JSON storage and its printed form. Lookups fall
 * back to a default for unknown tags, and loading replaces the whole table or, on failure, leaves
 * it alone. Bytes and Text convert between strings and the byte vectors that GetData and SetData
 * use.
 */
#include "sdk/logging/SerializableLogLevelsProvider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvane::tessel::logging;
using korvane::tessel::serialization::SerializationException;

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}
std::string Text(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

} // namespace

TEST(SerializableLogLevelsProviderTests, UnknownTagsLogAtInfo) {
    SerializableLogLevelsProvider provider;
    EXPECT_EQ(provider.GetLogLevel("net"), LogLevel::Info);
    // Reading the default does not add the tag to the table.
    EXPECT_FALSE(provider.HasLogLevel("net"));
    provider.SetLogLevel("net", LogLevel::Error);
    provider.SetLogLevel("net", LogLevel::Warning);
    provider.SetLogLevel("ads", LogLevel::Undefined);
    EXPECT_EQ(provider.GetLogLevel("net"), LogLevel::Warning);
    // A stored Undefined is returned as it is and not replaced by the Info default.
    EXPECT_EQ(provider.GetLogLevel("ads"), LogLevel::Undefined);
    EXPECT_TRUE(provider.HasLogLevel("ads"));
    // Tags come back sorted: "ads" was set after "net" but is listed first.
    EXPECT_EQ(provider.GetTags(), (std::vector<std::string>{"ads", "net"}));
}

TEST(SerializableLogLevelsProviderTests, TableRoundTripsThroughIndentedJson) {
    SerializableLogLevelsProvider provider;
    provider.SetLogLevel("www►", LogLevel::Debug);
    provider.SetLogLevel("Vanta", LogLevel::Exception);
    const std::string json = Text(provider.GetData());
    // Levels are stored as numbers, so changing the values of LogLevel would change the meaning of
    // saved data.
    EXPECT_EQ(json, "{\n  \"Vanta\": 5,\n  \"www►\": 1\n}");

    SerializableLogLevelsProvider copy;
    copy.SetLogLevel("stale", LogLevel::Error);
    copy.SetData(Bytes(json));
    // The "stale" entry is gone, because loading replaces the table instead of merging into it.
    EXPECT_EQ(copy.GetTags(), (std::vector<std::string>{"Vanta", "www►"}));
    EXPECT_EQ(copy.GetLogLevel("www►"), LogLevel::Debug);
    EXPECT_EQ(Text(SerializableLogLevelsProvider().GetData()), "{}");

    // A JSON null is accepted as an empty table rather than reported as an error.
    copy.SetData(Bytes("null"));
    EXPECT_TRUE(copy.GetTags().empty());
}

TEST(SerializableLogLevelsProviderTests, UnreadableDataLeavesTheTableAsItWas) {
    SerializableLogLevelsProvider provider;
    provider.SetLogLevel("net", LogLevel::Error);
    // The inputs include cut-off JSON, an array in place of an object, and a level given as text.
    // In the fourth, the valid entry "a" precedes a bad one, so applying entries while reading
    // would leave "a" behind.
    for (const char* bad : {"{\"net\": ", "[1, 2]", "{\"net\": \"loud\"}", "{\"a\": 1, \"net\": {}}", ""}) {
        try {
            provider.SetData(Bytes(bad));
            ADD_FAILURE() << "accepted " << bad;
        } catch (const SerializationException& error) {
            EXPECT_STREQ(error.what(), "Deserialization failed");
            // The general message hides the details, so the underlying error must remain reachable
            // as the inner exception.
            EXPECT_TRUE(error.InnerException());
        }
        EXPECT_EQ(provider.GetTags(), (std::vector<std::string>{"net"}));
        EXPECT_EQ(provider.GetLogLevel("net"), LogLevel::Error);
    }
}

TEST(SerializableLogLevelsProviderTests, PrintsOneAlignedLinePerTag) {
    SerializableLogLevelsProvider provider;
    EXPECT_EQ(provider.ToString(), "");
    provider.SetLogLevel("net", LogLevel::Warning);
    provider.SetLogLevel("a", static_cast<LogLevel>(7));
    // Tags are padded on the left to 30 characters and levels to 10: 29 + 1 for "a", 27 + 3 for
    // "net", 9 + 1 for "7" and 3 + 7 for "Warning". A level without a name prints as its number.
    EXPECT_EQ(provider.ToString(), "TAG: " + std::string(29, ' ') + "a, LEVEL: " + std::string(9, ' ') +
                                       "7\n" + "TAG: " + std::string(27, ' ') +
                                       "net, LEVEL: " + std::string(3, ' ') + "Warning\n");
}
