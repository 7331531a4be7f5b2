/*
 * Verifies the static logger classes, which take their tag from their own class name and send
 * messages through the shared log manager. A collecting handler is registered for the duration of
 * a test and stores what arrives, so assertions compare tag, level and text together. The tests
 * cover deriving the tag, the shortcut for each level, placeholder formatting, and a class name
 * from which no tag can be derived.
 */
#include "sdk/logging/LogManager.h"
#include "sdk/logging/Logger.h"
#include "sdk/logging/TesselLogger.h"
#include "sdk/logging/VantaLogger.h"

#include "platform/core/Errors.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace korvane::tessel::logging;

namespace {

// The names of these three classes are test data: renaming one changes its expected tag or
// outcome.
class NetLogger : public TesselLogger<NetLogger> {};
class GameLoggerForTests : public Logger<GameLoggerForTests> {};
class Untagged : public Logger<Untagged> {};

struct Line {
    std::string Tag;
    LogLevel Level;
    std::string Message;
    // Lets whole vectors of lines be compared in a single assertion, order included.
    bool operator==(const Line&) const = default;
};

class CollectingHandler : public ILogHandler {
public:
    void Init() override {}
    void Uninit() override {}
    void Log(const std::string& tag, LogLevel level, const std::string& message) override {
        Lines.push_back({tag, level, message});
    }
    std::vector<Line> Lines;
};

class LoggerTests : public ::testing::Test {
protected:
    void SetUp() override { LogManager::Instance().RegisterLogHandler(handler); }
    // The manager outlives the fixture, so a handler left registered would keep receiving messages
    // from later tests.
    void TearDown() override { LogManager::Instance().UregisterAll(); }
    std::shared_ptr<CollectingHandler> handler = std::make_shared<CollectingHandler>();
};

} // namespace

TEST_F(LoggerTests, TagIsTheClassNameBeforeLoggerWithThePrefixOfTheSdk) {
    // The tag is the part before "Logger", so GameLoggerForTests gives "Game" and the rest is
    // ignored. NetLogger gains the "Tessel" prefix from its base, while VantaLogger has none.
    VantaLogger::LogInfo("v");
    NetLogger::LogWarning("n");
    GameLoggerForTests::LogDebug("g");
    EXPECT_EQ(handler->Lines, (std::vector<Line>{{"Vanta", LogLevel::Info, "v"},
                                                 {"TesselNet", LogLevel::Warning, "n"},
                                                 {"Game", LogLevel::Debug, "g"}}));
}

TEST_F(LoggerTests, EachShortcutUsesItsLevelAndFormatsFillPlaceholders) {
    NetLogger::LogDebug("1");
    NetLogger::LogInfo("2");
    NetLogger::LogWarning("3");
    NetLogger::LogError("4");
    NetLogger::LogException("5");
    NetLogger::LogDebugFormat("{0}-{1}", "a", 1);
    NetLogger::LogInfoFormat("{1}{0}", 'x', 2.5);
    // The 3 after the comma is a minimum width with right alignment, so 7 becomes two blanks and
    // the digit.
    NetLogger::LogWarningFormat("{0,3}|", 7);
    NetLogger::LogErrorFormat("e{0}", true);
    NetLogger::LogExceptionFormat("{0}", std::string("x"));
    // LogFormat takes the level as an argument, and a placeholder may be repeated: "{0}{0}" with 9
    // gives "99".
    NetLogger::LogFormat(LogLevel::Undefined, "{0}{0}", 9);
    std::vector<Line> expected{
        {"TesselNet", LogLevel::Debug, "1"},      {"TesselNet", LogLevel::Info, "2"},
        {"TesselNet", LogLevel::Warning, "3"},    {"TesselNet", LogLevel::Error, "4"},
        {"TesselNet", LogLevel::Exception, "5"},  {"TesselNet", LogLevel::Debug, "a-1"},
        {"TesselNet", LogLevel::Info, "2.5x"},    {"TesselNet", LogLevel::Warning, "  7|"},
        {"TesselNet", LogLevel::Error, "eTrue"},  {"TesselNet", LogLevel::Exception, "x"},
        {"TesselNet", LogLevel::Undefined, "99"},
    };
    EXPECT_EQ(handler->Lines, expected);
}

TEST_F(LoggerTests, ClassWithoutLoggerInItsNameFailsOnItsFirstMessage) {
    // The name does not contain "Logger". The class still compiles, and the error appears when a
    // message is logged, before anything reaches a handler.
    EXPECT_THROW(Untagged::LogInfo("m"), vanta::ArgumentOutOfRangeError);
    EXPECT_TRUE(handler->Lines.empty());
}
