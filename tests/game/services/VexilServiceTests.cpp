#include "ScriptedConnection.h"
#include "ServicesFixture.h"

#include "game/services/UserIdUtils.h"
#include "game/services/VexilService.h"

#include <gmock/gmock.h>

namespace {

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
        vanta::ConsoleLog::Write(c.Type, c.Message, "trace line");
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
        EXPECT_EQ(request.Body,
                  std::string("{\"build\": \"1.0\",\n\"platform\": \"Linux\",\n\"logtype\": \"") +
                      vanta::LogTypeName(c.Type) + "\"\n}\n\n" + c.Message + "\ntrace line");
    }
}

TEST_F(VexilServiceTest, AFailingForwardNeverReachesWhoeverLogged) {
    Connection->Status = 500;
    VexilService service(Connection);
    EXPECT_NO_THROW(vanta::ConsoleLog::LogError("first"));
    EXPECT_NO_THROW(vanta::ConsoleLog::LogError(std::string(VexilService::MaxLogSize + 1, 'x')));
    EXPECT_EQ(Connection->Requests.size(), 1u) << "the over-long log is refused before sending";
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
