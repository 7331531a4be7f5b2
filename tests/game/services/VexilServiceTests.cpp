#include "ScriptedConnection.h"
#include "ServicesFixture.h"

#include "game/services/UserIdUtils.h"
#include "game/services/VexilService.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

[[gnu::noinline]] void LogHere(vanta::LogType type, const std::string& message) {
    vanta::ConsoleLog::Write(type, message);
}

[[gnu::noinline]] void ThrowFormatError() {
    throw vanta::FormatError("not a number");
}

class VexilServiceTest : public ServicesTest {
protected:
    VexilServiceTest() { UseSettings(R"({"vexil_endpoint":"https://logs.example.com"})"); }

    std::shared_ptr<ScriptedConnection> Connection = std::make_shared<ScriptedConnection>();
};

TEST_F(VexilServiceTest, ForwardsErrorsWarningsAndExceptionsWithTheirFirstLineAsTitle) {
    VexilService service(Connection);
    const std::string uid = UserIdUtils::UserId();
    const struct {
        vanta::LogType Type;
        std::string Message;
        std::optional<std::string> TypeQuery;
    } cases[] = {
        {vanta::LogType::Warning, "Update configs failed reason:Timeout error:no answer\nat line 2",
         "Update%20configs%20failed%20reason%3ATimeout%20error%3Ano%20answer"},
        {vanta::LogType::Error, "\n\nsecond line first\nthird", "second%20line%20first"},
        {vanta::LogType::Exception, "boom", "boom"},
        {vanta::LogType::Error, "", std::nullopt},
        {vanta::LogType::Log, "Init StatsEventSender", std::nullopt},
        {vanta::LogType::Assert, "assertion", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        Connection->Requests.clear();
        LogHere(c.Type, c.Message);
        const bool forwarded = c.Type != vanta::LogType::Log && c.Type != vanta::LogType::Assert;
        ASSERT_EQ(Connection->Requests.size(), forwarded ? 1u : 0u);
        if (!forwarded) {
            continue;
        }
        const auto& request = Connection->Requests[0];
        const std::string type = c.TypeQuery ? "&type=" + *c.TypeQuery : "";
        EXPECT_EQ(request.Uri,
                  "https://logs.example.com/addlog?v=2&project=Daxcarvella" + type + "&uid=" + uid);
        EXPECT_EQ(request.ContentType, "text/plain");
        const std::string head =
            std::string("{\"build\": \"1.0\",\n\"platform\": \"Linux\",\n\"logtype\": \"") +
            vanta::LogTypeName(c.Type) + "\"\n}\n\n" + c.Message + "\n";
        ASSERT_THAT(request.Body, StartsWith(head));
        // The stack where it was logged: this file's function, with its file and line.
        const std::string trace = request.Body.substr(head.size());
        EXPECT_THAT(trace, StartsWith("(anonymous namespace)::LogHere(vanta::LogType, std::"));
        EXPECT_THAT(trace, ContainsRegex("VexilServiceTests\\.cpp:[0-9]+\n"));
        EXPECT_THAT(trace, Not(HasSubstr("ConsoleLog")));
    }
}

// An exception carries the stack where it was made, not the one of the guard that logs it.
TEST_F(VexilServiceTest, AnExceptionIsForwardedWithTheStackWhereItWasThrown) {
    VexilService service(Connection);
    try {
        ThrowFormatError();
    } catch (const std::exception& error) {
        vanta::ConsoleLog::LogException(error);
    }
    ASSERT_EQ(Connection->Requests.size(), 1u);
    const std::string& body = Connection->Requests[0].Body;
    EXPECT_THAT(body, HasSubstr("\"logtype\": \"Exception\"\n}\n\nnot a number\n"));
    EXPECT_THAT(
        body,
        ContainsRegex(
            "\n\\(anonymous namespace\\)::ThrowFormatError\\(\\) at [^\n]*VexilServiceTests\\.cpp:[0-9]+\n"));
    EXPECT_THAT(body, Not(HasSubstr("Error::Error")));
}

TEST_F(VexilServiceTest, AFailingForwardNeverReachesWhoeverLogged) {
    Connection->Status = 500;
    VexilService service(Connection);
    EXPECT_NO_THROW(vanta::ConsoleLog::LogError("first"));
    EXPECT_NO_THROW(vanta::ConsoleLog::LogError(std::string(VexilService::MaxLogSize + 1, 'x')));
    EXPECT_EQ(Connection->Requests.size(), 1u) << "the over-long log is refused before sending";
}

// A connection that logs as it sends, as the HTTP layer may; a few levels deep at most, so that a
// missing guard shows as extra requests rather than a stack overflow.
class LoggingConnection : public ScriptedConnection {
public:
    korvane::tessel::zelotasks::IZeloTaskPtr<korvane::tessel::network::HttpResponsePtr>
    RegisterRequest(korvane::tessel::network::HttpRequestPtr request,
                    const vanta::CancellationToken& token) override {
        if (++_depth < 4) {
            vanta::ConsoleLog::LogWarning("sending " + std::to_string(_depth));
        }
        auto task = ScriptedConnection::RegisterRequest(std::move(request), token);
        --_depth;
        return task;
    }

private:
    int _depth = 0;
};

TEST_F(VexilServiceTest, WhatIsLoggedWhileAnEntryIsHandedOverIsNotForwardedFromInsideIt) {
    auto connection = std::make_shared<LoggingConnection>();
    VexilService service(connection);
    vanta::ConsoleLog::LogError("first");
    ASSERT_EQ(connection->Requests.size(), 1u);
    EXPECT_THAT(connection->Requests[0].Uri, ::testing::HasSubstr("&type=first&"));
    EXPECT_THAT(Logged, ::testing::Contains("Warning: sending 1"));
}

TEST_F(VexilServiceTest, TheUserIdIsKeptForTheInstallation) {
    const std::string first = UserIdUtils::UserId();
    EXPECT_EQ(first, vanta::Application::DeviceUniqueIdentifier());
    EXPECT_EQ(Store->GetString(UserIdUtils::IdKey), first);
    EXPECT_FALSE(Store->HasPendingChanges());
    Store->SetString(UserIdUtils::IdKey, "kept");
    EXPECT_EQ(UserIdUtils::UserId(), "kept");
}

} // namespace
