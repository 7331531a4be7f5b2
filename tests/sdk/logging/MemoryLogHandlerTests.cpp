#include "sdk/logging/MemoryLogHandler.h"

#include "platform/core/Clock.h"
#include "platform/core/Errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvane::tessel::logging;

namespace {

// Collects the messages in stored order, oldest first, so a test can check both what was evicted
// and the order of the rest.
std::vector<std::string> Messages(const MemoryLogHandler& handler) {
    std::vector<std::string> messages;
    for (const auto& record : handler.LogRecords()) {
        messages.push_back(record.Message);
    }
    return messages;
}

class MemoryLogHandlerTests : public ::testing::Test {
protected:
    vanta::VirtualClock clock{vanta::DateTime(2026, 5, 4, 3, 2, 1, 0, vanta::DateTimeKind::Utc)};
    vanta::ScopedInstall<vanta::IClock> scopedClock{clock};
};

} // namespace

TEST_F(MemoryLogHandlerTests, KeepsTheNewestRecordsWithinTheBudget) {
    MemoryLogHandler handler(60);
    for (const char* message : {"xy1", "xy2", "xy3"}) { // 26 each with tag "ab"
        handler.Log("ab", LogLevel::Info, message);
    }
    // Three records of 16 + 2 * (2 + 3) = 26 add up to 78, above 60. Dropping the oldest leaves
    // 52.
    EXPECT_EQ(Messages(handler), (std::vector<std::string>{"xy2", "xy3"}));
    EXPECT_EQ(handler.CurrentSize, 52);
    EXPECT_EQ(handler.LogRecords().back().Tag, "ab");
    EXPECT_EQ(handler.LogRecords().back().Level, LogLevel::Info);
}

TEST_F(MemoryLogHandlerTests, ARecordAboveTheBudgetIsSeenThenDropped) {
    MemoryLogHandler handler(100);
    // Takes 16 + 2 * (1 + 22) = 62, which fits the budget of 100 by itself.
    handler.Log("t", LogLevel::Info, "kept until the big one");
    std::vector<std::int32_t> seenSizes;
    handler.OnLogReceived() += [&](const LogRecord& record) { seenSizes.push_back(record.Size); };
    handler.Log("t", LogLevel::Info, std::string(51, 'b'));
    // The big record measures 16 + 2 * (1 + 51) = 120. Listeners see it before eviction, which
    // then removes the older record and, since 120 still exceeds 100, the new one as well.
    EXPECT_EQ(seenSizes, (std::vector<std::int32_t>{120}));
    EXPECT_TRUE(handler.LogRecords().empty());
    EXPECT_EQ(handler.CurrentSize, 0);
}

TEST_F(MemoryLogHandlerTests, AFailingListenerReachesTheLoggerAndTheBudgetStillHolds) {
    MemoryLogHandler handler(60);
    handler.OnLogReceived() += [](const LogRecord&) { throw vanta::InvalidOperationError("listener"); };
    for (const char* message : {"xy1", "xy2", "xy3"}) {
        EXPECT_THROW(handler.Log("ab", LogLevel::Info, message), vanta::InvalidOperationError);
    }
    // Each record is stored and the budget enforced even though its listener threw, so the outcome
    // equals that of a run without listeners.
    EXPECT_EQ(Messages(handler), (std::vector<std::string>{"xy2", "xy3"}));
    EXPECT_EQ(handler.CurrentSize, 52);
}

TEST_F(MemoryLogHandlerTests, FullLogSeparatesRecordsByAnEmptyLine) {
    MemoryLogHandler handler;
    EXPECT_EQ(handler.GetFullLogTxt(), "");
    handler.Log("a", LogLevel::Debug, "one");
    // Moves the frozen time from 03:02:01 to 03:03:02, which gives the second record its own time
    // stamp.
    clock.Advance(vanta::TimeSpan::FromSeconds(61));
    handler.Log("b", LogLevel::Error, "tw\xc3\xb8");
    const std::string expected = "[05/04/2026 03:02:01] [a] [Debug] one\n\n"
                                 "[05/04/2026 03:03:02] [b] [Error] tw\xc3\xb8\n\n";
    EXPECT_EQ(handler.GetFullLogTxt(), expected);
    // The byte form is the same text in UTF-8, where the last letter of the second message takes
    // two bytes.
    EXPECT_EQ(handler.GetFullLog(), std::vector<std::uint8_t>(expected.begin(), expected.end()));
}
