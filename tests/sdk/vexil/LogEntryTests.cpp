/*
 * Pins down how a log entry keeps its parameters: in an array it may share with its creator and
 * its copies, plus a count of its own. Tests fill an entry from an ordered list of pairs or a
 * ready array, write with Set, and read back with Get or by iterating. Where a write lands depends
 * on whether it fitted or moved the entry to a larger array.
 */
#include "sdk/vexil/LogEntry.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace korvane::tessel::vexil;

namespace {

std::vector<LogParameter> Pairs(const LogEntry& entry) {
    return {entry.begin(), entry.end()};
}

TEST(LogEntryTest, MapParametersKeepTheMapOrder) {
    const std::vector<std::pair<std::string, std::string>> map{{"zeta", "1"}, {"alpha", "2"}};
    const LogEntry entry("crash", "body", map);
    EXPECT_EQ(entry.ParametersCount(), 2);
    EXPECT_EQ(Pairs(entry), (std::vector<LogParameter>{{"zeta", "1"}, {"alpha", "2"}}));
    EXPECT_EQ(entry.Type, "crash");
    EXPECT_EQ(entry.Body, "body");
}

TEST(LogEntryTest, ReadingMatchesKeysIgnoringCaseAndMissesGiveNothing) {
    const LogEntry entry("body",
                         std::make_shared<LogParameters>(LogParameters{{"Build", "1.4"}, {"build", "2"}}));
    // Both stored keys match "BUILD"; the first in storage order wins, so "1.4" and not "2".
    EXPECT_EQ(entry.Get("BUILD"), "1.4");
    EXPECT_EQ(entry.Get("platform"), std::nullopt);
    EXPECT_FALSE(entry.Type.has_value());
}

TEST(LogEntryTest, WritingReplacesInPlaceOrGrowsTheStorageByFour) {
    auto storage =
        std::make_shared<LogParameters>(LogParameters{{"uid", "u1"}, {"a", "1"}, {"b", "2"}, {"c", "3"}});
    LogEntry entry("body", storage);
    entry.Set("UID", "u2");
    EXPECT_EQ((*storage)[0], (LogParameter{"uid", "u2"})) << "the given array is the storage itself";
    EXPECT_EQ(entry.Capacity(), 4u);

    // All four slots are taken, so the fifth parameter moves the entry to a new array of 8 while
    // `storage` keeps the old one.
    entry.Set("d", "4");
    EXPECT_EQ(entry.Capacity(), 8u);
    EXPECT_EQ(entry.ParametersCount(), 5);
    EXPECT_EQ(storage->size(), 4u) << "growing leaves the old array alone";
    EXPECT_EQ(Pairs(entry).back(), (LogParameter{"d", "4"}));
}

TEST(LogEntryTest, CopiesShareTheStorageButNotTheCount) {
    LogEntry first("body");
    first.Set("a", "1");
    LogEntry copy = first;
    copy.Set("a", "changed");
    copy.Set("b", "2");
    EXPECT_EQ(first.Get("a"), "changed");
    EXPECT_EQ(first.ParametersCount(), 1);
    EXPECT_EQ(copy.ParametersCount(), 2);
}

TEST(LogEntryTest, AMissingArrayIsANullReference) {
    EXPECT_THROW(LogEntry("body", LogParametersPtr()), vanta::NullReferenceError);
    EXPECT_THROW(LogEntry("type", "body", LogParametersPtr()), vanta::NullReferenceError);
}

} // namespace
