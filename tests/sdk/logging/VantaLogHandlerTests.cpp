#include "sdk/logging/LogManager.h"
#include "sdk/logging/MemoryLogHandler.h"
#include "sdk/logging/VantaLogHandler.h"

#include "platform/core/ConsoleLog.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace korvane::tessel::logging;
using vanta::ConsoleLog;
using vanta::LogType;

namespace {

struct Entry {
    std::string Tag;
    LogLevel Level;
    std::string Message;
    bool operator==(const Entry&) const = default;
};

class VantaLogHandlerTests : public ::testing::Test {
protected:
    void SetUp() override {
        ConsoleLog::SetOutput(&console);
        LogManager::Instance().RegisterLogHandler(vanta);
        LogManager::Instance().RegisterLogHandler(memory);
    }
    void TearDown() override {
        // The handlers go first, then the output is put back; the console was given a raw pointer
        // to the fixture's stream, which dies with the fixture.
        LogManager::Instance().UregisterAll();
        ConsoleLog::SetOutput(&std::cerr);
    }
    std::vector<Entry> Received() const {
        std::vector<Entry> entries;
        for (const auto& record : memory->LogRecords()) {
            entries.push_back({record.Tag, record.Level, record.Message});
        }
        return entries;
    }

    std::ostringstream console;
    // With Error as the argument, the first test expects the stack trace to be appended for an
    // error and dropped for a warning; messages below Error still arrive.
    std::shared_ptr<VantaLogHandler> vanta = std::make_shared<VantaLogHandler>(LogLevel::Error);
    std::shared_ptr<MemoryLogHandler> memory = std::make_shared<MemoryLogHandler>();
};

} // namespace

TEST_F(VantaLogHandlerTests, EngineMessagesComeInOnceAndAreNotEchoed) {
    ConsoleLog::Write(LogType::Warning, "w", vanta::StackTrace("trace"));
    ConsoleLog::Write(LogType::Error, "e", vanta::StackTrace("at Main()"));
    ConsoleLog::Log("plain");
    EXPECT_EQ(Received(), (std::vector<Entry>{{"Vanta", LogLevel::Warning, "w"},
                                              {"Vanta", LogLevel::Error, "e\nat Main()"},
                                              {"Vanta", LogLevel::Debug, "plain"}}));
    EXPECT_EQ(console.str(), "[Warning] w\n[Error] e\n[Log] plain\n");
}

TEST_F(VantaLogHandlerTests, ManagerMessagesGoToTheEngineByLevelWithoutComingBack) {
    struct Case {
        LogLevel level;
        std::string line;
    };
    // The first bracket is the engine's kind, the second the manager's level: Undefined, Debug and
    // Info share [Log], while Error and Exception share [Error].
    const Case cases[] = {
        {LogLevel::Undefined, "[Log] [Undefined] [net]: m\n"},
        {LogLevel::Debug, "[Log] [Debug] [net]: m\n"},
        {LogLevel::Info, "[Log] [Info] [net]: m\n"},
        {LogLevel::Warning, "[Warning] [Warning] [net]: m\n"},
        {LogLevel::Error, "[Error] [Error] [net]: m\n"},
        {LogLevel::Exception, "[Error] [Exception] [net]: m\n"},
    };
    for (const auto& c : cases) {
        console.str("");
        LogManager::Instance().Log("net", c.level, "m");
        EXPECT_EQ(console.str(), c.line);
    }
    // Only the manager's own six messages; none was captured again from the console.
    EXPECT_EQ(Received().size(), 6u);
    // An empty message is not mistaken for one on its way back from the engine.
    console.str("");
    LogManager::Instance().Log("net", LogLevel::Info, "");
    EXPECT_EQ(console.str(), "[Log] [Info] [net]: \n");
}

TEST_F(VantaLogHandlerTests, StopsListeningWhenUninitedOrDestroyed) {
    // Taken after SetUp, so the count includes the fixture's handler; the checks below are
    // relative because others may subscribe too.
    const auto subscribers = ConsoleLog::LogMessageReceived().Count();
    LogManager::Instance().UnregisterLogHandler(vanta);
    ConsoleLog::Log("after uninit");
    // The memory handler is still registered; it gets nothing because console messages reach the
    // manager through the handler just removed.
    EXPECT_TRUE(Received().empty());
    EXPECT_EQ(ConsoleLog::LogMessageReceived().Count(), subscribers - 1);

    // Writing without Init does not start listening.
    vanta->Log("t", LogLevel::Info, "direct");
    EXPECT_EQ(ConsoleLog::LogMessageReceived().Count(), subscribers - 1);

    {
        VantaLogHandler scoped;
        // Init alone subscribes, without the manager, which brings the count back up by one;
        // leaving the block takes it down again.
        scoped.Init();
        EXPECT_EQ(ConsoleLog::LogMessageReceived().Count(), subscribers);
    }
    EXPECT_EQ(ConsoleLog::LogMessageReceived().Count(), subscribers - 1);
    ConsoleLog::Log("after destruction"); // would reach a destroyed handler if it still listened
    EXPECT_TRUE(Received().empty());
}

TEST(VantaLogHandlerMappingTests, LevelsAndEngineKinds) {
    EXPECT_EQ(VantaLogHandler::LevelToType(LogLevel::Warning), LogType::Warning);
    EXPECT_EQ(VantaLogHandler::LevelToType(LogLevel::Error), LogType::Error);
    EXPECT_EQ(VantaLogHandler::LevelToType(LogLevel::Exception), LogType::Exception);
    for (LogLevel level : {LogLevel::Undefined, LogLevel::Debug, LogLevel::Info, static_cast<LogLevel>(9)}) {
        EXPECT_EQ(VantaLogHandler::LevelToType(level), LogType::Log);
    }
    EXPECT_EQ(VantaLogHandler::TypeToLevel(LogType::Error), LogLevel::Error);
    // Kinds and levels do not map one to one: Assert joins Error here, and Info sent out as Log
    // would read back as Debug.
    EXPECT_EQ(VantaLogHandler::TypeToLevel(LogType::Assert), LogLevel::Error);
    EXPECT_EQ(VantaLogHandler::TypeToLevel(LogType::Warning), LogLevel::Warning);
    EXPECT_EQ(VantaLogHandler::TypeToLevel(LogType::Log), LogLevel::Debug);
    EXPECT_EQ(VantaLogHandler::TypeToLevel(LogType::Exception), LogLevel::Exception);
    EXPECT_EQ(VantaLogHandler::TypeToLevel(static_cast<LogType>(17)), LogLevel::Undefined);
}
