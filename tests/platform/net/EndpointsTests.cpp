#include "tests/support/PollLoop.h"

#include "platform/core/Settings.h"
#include "platform/net/Endpoints.h"
#include "platform/net/WebRequest.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using vanta::Endpoints;

TEST(EndpointsTest, OriginsAreValidatedAndNormalised) {
    const std::pair<const char*, const char*> valid[] = {
        {"https://stats.example.com", "https://stats.example.com"},
        {"HTTP://Stats.Example.COM:8080/", "http://stats.example.com:8080"},
        {"http://127.0.0.1:08080", "http://127.0.0.1:8080"},
        {"https://[::1]:443", "https://[::1]:443"},
        {"http://my_host", "http://my_host"},
    };
    for (const auto& [text, origin] : valid) {
        EXPECT_EQ(Endpoints::ValidateOrigin(text).Origin, std::optional<std::string>(origin)) << text;
    }
    const std::pair<const char*, const char*> invalid[] = {
        {"ftp://host", "only http and https"},
        {"file:///etc/passwd", "only http and https"},
        {"stats.example.com", "scheme://host"},
        {"https://host/api", "path"},
        {"https://user:secret@host", "user information"},
        {"https://host?x=1", "query"},
        {"https://host#top", "fragment"},
        {"https://", "host is empty"},
        {"https://:80", "host is empty"},
        {"https://host:", "port is empty"},
        {"https://host:http", "not a number"},
        {"https://host:70000", "out of range"},
        {"https://host:0", "out of range"},
        {"https://ho st", "host name"},
        {"https://[::1", "not closed"},
    };
    for (const auto& [text, problem] : invalid) {
        auto validation = Endpoints::ValidateOrigin(text);
        EXPECT_FALSE(validation.Origin.has_value()) << text;
        EXPECT_NE(validation.Problem.find(problem), std::string::npos) << text << ": " << validation.Problem;
    }
}

TEST(EndpointsTest, OriginComesFromTheSettingsAndUnsetOnesGetAMarker) {
    vanta::Settings settings(R"({"stats_endpoint": "https://stats.example.com/", "vexil_endpoint": ""})", "");
    vanta::ScopedInstall<const vanta::Settings> installed(settings);

    EXPECT_EQ(Endpoints::Origin("stats_endpoint"), "https://stats.example.com");
    EXPECT_TRUE(Endpoints::IsConfigured("stats_endpoint"));
    EXPECT_EQ(Endpoints::Origin("vexil_endpoint"), "unset://vexil_endpoint");
    EXPECT_EQ(Endpoints::Origin("config_server_prod"), "unset://config_server_prod");
    EXPECT_FALSE(Endpoints::IsConfigured("config_server_prod"));
    EXPECT_EQ(Endpoints::UnsetEndpointOf("unset://stats_endpoint/event?x=1"), "stats_endpoint");
    EXPECT_EQ(Endpoints::UnsetEndpointOf("https://stats.example.com/event"), std::nullopt);
}

TEST(EndpointsTest, InvalidOriginIsLoggedOnceAndTreatedAsUnset) {
    vanta::Settings settings(R"({"publisher_site": "https://site.example.com/eula"})", "");
    vanta::ScopedInstall<const vanta::Settings> installed(settings);
    std::vector<std::string> errors;
    {
        vanta::testing::LogCapture capture([&](const std::string& message, vanta::LogType type) {
            if (type == vanta::LogType::Error) {
                errors.push_back(message);
            }
        });
        EXPECT_EQ(Endpoints::Origin("publisher_site"), "unset://publisher_site");
        EXPECT_EQ(Endpoints::Origin("publisher_site"), "unset://publisher_site");
    }

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'publisher_site'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("path"), std::string::npos) << errors[0];
}

TEST(EndpointsTest, UserInformationNeverReachesAMessage) {
    const std::pair<std::string, std::string> cases[] = {
        {"https://bob:hunter2@host.example.com", "https://***@host.example.com"},
        {"http://a@b@host:8080/path@x", "http://***@host:8080/path@x"},
        {"bob:hunter2@host", "***@host"},
        {"https://host.example.com/x@y", "https://host.example.com/x@y"},
        {"", ""}};
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(Endpoints::WithoutUserInfo(text), shown) << text;
    }
    vanta::Settings settings(R"({"stats_endpoint": "https://bob:hunter2@stats.example.com"})", "");
    vanta::ScopedInstall<const vanta::Settings> installed(settings);
    std::vector<std::string> logged;
    vanta::testing::LogCapture capture(
        [&](const std::string& message, vanta::LogType) { logged.push_back(message); });
    EXPECT_EQ(Endpoints::Origin("stats_endpoint"), "unset://stats_endpoint");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].find("hunter2"), std::string::npos) << logged[0];
}

TEST(EndpointsTest, RequestToAnUnsetEndpointFailsOnTheNextPollWithoutTheNetwork) {
    vanta::WebRequestDriver driver;
    vanta::ScopedInstall<vanta::WebRequestDriver> installedDriver(driver);
    vanta::Settings settings;
    vanta::ScopedInstall<const vanta::Settings> installed(settings);

    vanta::WebRequest request(Endpoints::Origin("stats_endpoint") + "/event", "POST");
    request.SetUploadData({'[', ']'}, "application/json");
    auto operation = request.Send();
    EXPECT_EQ(driver.RunningTransfers(), 0u);
    EXPECT_FALSE(operation->IsDone());

    driver.Poll();
    ASSERT_TRUE(operation->IsDone());
    EXPECT_EQ(request.Result(), vanta::WebRequestResult::ConnectionError);
    EXPECT_EQ(request.ResponseCode(), 0);
    EXPECT_EQ(request.Error(), std::optional<std::string>("Endpoint 'stats_endpoint' is not configured"));
}

} // namespace
