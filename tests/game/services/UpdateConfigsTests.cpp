#include "ServicesFixture.h"

#include "tests/support/LocalHttpServer.h"
#include "tests/support/PollLoop.h"

#include "game/services/RemoteConfigsService.h"
#include "platform/net/Endpoints.h"
#include "platform/net/WebRequestDriver.h"

#include <atomic>
#include <mutex>

using korvane::tessel::zelotasks::IZeloTaskPtr;
using korvane::tessel::zelotasks::ZeloTaskStatus;

namespace {

// The configuration server: answers every configuration request with the status and body set.
class UpdateConfigsTest : public ServicesTest {
protected:
    UpdateConfigsTest() : _scopedDriver(Driver) {
        auto answer = [this](const httplib::Request& request, httplib::Response& response) {
            {
                std::lock_guard lock(_mutex);
                _targets.push_back(request.target);
            }
            if (_hold) {
                Server.HoldUntilReleased();
            }
            std::lock_guard lock(_mutex);
            response.status = _status;
            response.set_content(_body, "application/json");
        };
        Server.Server().Get("/getconfig", answer);
        Server.Server().Get("/prodconfig/download/", answer);
        Server.Start();
        const std::string origin = Server.Url("");
        UseSettings(R"({"config_server_dev":")" + origin + R"(","config_server_prod":")" + origin + R"("})");

        // The last good download, stored at an earlier start of this version.
        WriteBuiltInConfig(FullCollection(12));
        Store->SetString("lastBuildVersionKey", "1.0");
        Store->SetString(RemoteConfigsService::CONFIG_FROM_PREFS_KEY, StoredCopy);
        Store->Flush();
        Service = std::make_unique<RemoteConfigsService>(std::make_shared<ApplicationUpdatedService>());
    }

    void Answer(int status, std::string body) {
        std::lock_guard lock(_mutex);
        _status = status;
        _body = std::move(body);
    }
    void HoldAnswers() { _hold = true; }
    std::vector<std::string> Targets() {
        std::lock_guard lock(_mutex);
        return _targets;
    }

    // Polls the way the frame loop does until the task is complete.
    void Complete(const IZeloTaskPtr<>& task) {
        vanta::testing::PollLoop loop{Driver};
        ASSERT_TRUE(loop.Until([&] { return task->Status() != ZeloTaskStatus::Pending; }));
    }
    static std::string ErrorMessage(const IZeloTaskPtr<>& task) {
        try {
            task->ThrowIfError();
        } catch (const std::exception& error) {
            return error.what();
        }
        return "(no error)";
    }
    void ExpectStoredCopyUnchanged() {
        EXPECT_EQ(Store->GetString(RemoteConfigsService::CONFIG_FROM_PREFS_KEY), StoredCopy);
        EXPECT_FALSE(Store->HasPendingChanges());
    }

private:
    // Declared before the server, whose handler threads use them until it stops.
    std::mutex _mutex;
    std::vector<std::string> _targets;
    int _status = 200;
    std::string _body;
    std::atomic<bool> _hold = false;

protected:
    const std::string StoredCopy = FullCollection(20);
    vanta::testing::LocalHttpServer Server;
    // Ends before the server, closing its kept-alive connections so the server stops at once.
    vanta::WebRequestDriver Driver;

private:
    vanta::ScopedInstall<vanta::WebRequestDriver> _scopedDriver;

protected:
    std::unique_ptr<RemoteConfigsService> Service;
};

TEST_F(UpdateConfigsTest, GoodDownloadIsAppliedStoredAndLoggedForEitherBuildKind) {
    struct Case {
        bool Development;
        std::string Target;
    };
    const Case cases[] = {{true, "/getconfig?projectname=Carvella&configName=DevConfigs"},
                          {false, "/prodconfig/download/?projectIdent=Carvella"}};
    float speed = 30;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Target);
        vanta::Application::OverrideDevelopmentBuild(c.Development);
        const std::string document = FullCollection(++speed);
        Answer(200, document);
        Logged.clear();

        auto task = Service->UpdateConfigs();
        EXPECT_EQ(task->Status(), ZeloTaskStatus::Pending);
        Complete(task);

        EXPECT_EQ(task->Status(), ZeloTaskStatus::Resolved) << ErrorMessage(task);
        EXPECT_EQ(Targets().back(), c.Target);
        EXPECT_EQ(Service->GameConfigs.PlayerSpeed, speed);
        EXPECT_EQ(Service->PeriodicGiftConfig.GiftBoxs.size(), 2u);
        EXPECT_EQ(Store->GetString(RemoteConfigsService::CONFIG_FROM_PREFS_KEY), document);
        EXPECT_FALSE(Store->HasPendingChanges()) << "the stored copy must be flushed";
        EXPECT_EQ(Logged, std::vector<std::string>{"Log: Recieved configs:" + document});
    }
}

struct RefusedCase {
    const char* Name;
    std::string Document;
    // Part of the message that says what was wrong.
    const char* Reason;
};

class RefusedDownload : public UpdateConfigsTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedDownload, IsRejectedLoggedAndChangesNothing) {
    const auto& param = GetParam();
    Answer(200, param.Document);
    auto task = Service->UpdateConfigs();
    Complete(task);

    ASSERT_EQ(task->Status(), ZeloTaskStatus::Rejected);
    const std::string message = ErrorMessage(task);
    EXPECT_EQ(message.rfind("Config parcing from request failed error:", 0), 0u) << message;
    EXPECT_NE(message.find(param.Reason), std::string::npos) << message;
    EXPECT_EQ(LoggedStartingWith("Error: "), std::vector<std::string>{"Error: " + message});
    // Not even the records before the fault are applied.
    EXPECT_EQ(Service->GameConfigs.PlayerSpeed, 20);
    EXPECT_EQ(Service->SkinCollection.Skins.size(), 2u);
    EXPECT_EQ(Service->PeriodicGiftConfig.GiftBoxs.size(), 2u);
    ExpectStoredCopyUnchanged();
}

std::string WithRecord(const std::string& ident, const std::string& record) {
    std::vector<std::pair<std::string, std::string>> entries = {{"Common", CommonRecord(40)},
                                                                {"skins", SkinsRecord},
                                                                {"chests", ChestsRecord},
                                                                {"periodicGift", GiftRecord}};
    for (auto& entry : entries) {
        if (entry.first == ident) {
            entry.second = record;
        }
    }
    return Collection(entries);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, RefusedDownload,
    ::testing::Values(
        RefusedCase{"SecondRecordMalformed", WithRecord("skins", R"({"Skins":[)"),
                    "SkinCollectionConfig: [json.exception.parse_error"},
        RefusedCase{
            "EntryDataIsAnObject",
            R"({"data":{"a":{"ident":"Common","data":"{\"PlayerSpeed\":40}"},"b":{"ident":"skins","data":{}}}})",
            "Path 'data.b.data'"},
        // Stored, it would be all the next start has, and that lacks two of the four records.
        RefusedCase{"Incomplete", Collection({{"Common", CommonRecord(40)}, {"skins", SkinsRecord}}),
                    "lacks chests, periodicGift"},
        RefusedCase{"Truncated", FullCollection(40).substr(0, 120), "parse error"},
        RefusedCase{"Empty", "", "parse error"},
        // Parses, but no race could ever finish.
        RefusedCase{"EveryRecordEmpty",
                    Collection({{"Common", "{}"}, {"skins", "{}"}, {"chests", "{}"}, {"periodicGift", "{}"}}),
                    "cannot be played: Common.PlayerSpeed must be positive (it is 0); "
                    "Common.ControlSensitivity must be positive (it is 0); Common.StartTapDelay must be "
                    "positive (it is 0); skins.Skins is empty; periodicGift.GiftBoxs is empty"},
        RefusedCase{"NegativeSpeed", WithRecord("Common", CommonRecord(-3)),
                    "Common.PlayerSpeed must be positive"},
        RefusedCase{
            "NegativePrice",
            WithRecord("skins",
                       R"({"Skins":[{"Id":"red","CoinsCost":-5}],"RandomSkinBuyCostProgression":[1,-2]})"),
            "skins 'red' CoinsCost cannot be negative (it is -5); "
            "skins.RandomSkinBuyCostProgression[1] cannot be negative (it is -2)"},
        RefusedCase{"ChestRangeUpsideDown", WithRecord("chests", R"({"MinCoins":30,"MaxCoins":20})"),
                    "chests.MaxCoins is below chests.MinCoins"},
        RefusedCase{
            "NegativeGift",
            WithRecord("periodicGift", R"({"GiftBoxs":[{"Id":"A","TimePeriodSeconds":-1,"CoinsCount":-4}]})"),
            "periodicGift 'A' TimePeriodSeconds cannot be negative (it is -1); "
            "periodicGift 'A' CoinsCount cannot be negative"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(UpdateConfigsTest, AnswerAboveAMebibyteFailsAndIsQuotedShortInTheLog) {
    // A valid document padded with an unknown record past the limit.
    const std::string padded = Collection({{"Common", CommonRecord(40)},
                                           {"skins", SkinsRecord},
                                           {"chests", ChestsRecord},
                                           {"periodicGift", GiftRecord},
                                           {"padding", std::string(1024 * 1024, 'p')}});
    Answer(200, padded);
    auto task = Service->UpdateConfigs();
    Complete(task);

    ASSERT_EQ(task->Status(), ZeloTaskStatus::Rejected);
    EXPECT_EQ(ErrorMessage(task), "The response body exceeds the limit of 1048576 bytes");
    EXPECT_EQ(Service->GameConfigs.PlayerSpeed, 20);
    ExpectStoredCopyUnchanged();

    // Just within the limit it is taken, and its log line quotes only the start.
    const std::string fits = Collection({{"Common", CommonRecord(40)},
                                         {"skins", SkinsRecord},
                                         {"chests", ChestsRecord},
                                         {"periodicGift", GiftRecord},
                                         {"padding", std::string(1000 * 1000, 'p')}});
    Answer(200, fits);
    Logged.clear();
    task = Service->UpdateConfigs();
    Complete(task);
    EXPECT_EQ(task->Status(), ZeloTaskStatus::Resolved) << ErrorMessage(task);
    EXPECT_EQ(Service->GameConfigs.PlayerSpeed, 40);
    ASSERT_EQ(Logged.size(), 1u);
    EXPECT_LT(Logged[0].size(), 5000u);
    EXPECT_NE(Logged[0].find("(cut; " + std::to_string(fits.size()) + " characters in all)"),
              std::string::npos);
}

TEST_F(UpdateConfigsTest, FailedDownloadIsAWarningAndChangesNothing) {
    struct Case {
        const char* Name;
        std::function<void()> Arrange;
        const char* Reason;
        std::string ErrorText; // empty: any text, which must then contain ErrorPart
        std::string ErrorPart;
    };
    const Case cases[] = {
        {"HttpError", [&] { Answer(500, FullCollection(40)); }, "ProtocolError", "", "500"},
        {"Unset", [&] { UseSettings("{}"); }, "ConnectionError",
         vanta::Endpoints::NotConfiguredMessage("config_server_dev"), ""},
        {"Refused", [&] { UseSettings(R"({"config_server_dev":"http://127.0.0.1:1"})"); }, "ConnectionError",
         "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Arrange();
        Logged.clear();
        auto task = Service->UpdateConfigs();
        Complete(task);

        ASSERT_EQ(task->Status(), ZeloTaskStatus::Rejected);
        const std::string error = ErrorMessage(task);
        EXPECT_FALSE(error.empty());
        if (!c.ErrorText.empty()) {
            EXPECT_EQ(error, c.ErrorText);
        }
        EXPECT_NE(error.find(c.ErrorPart), std::string::npos) << error;
        EXPECT_EQ(Logged, std::vector<std::string>{std::string("Warning: Update configs failed reason:") +
                                                   c.Reason + " error:" + error});
        EXPECT_EQ(Service->GameConfigs.PlayerSpeed, 20);
        ExpectStoredCopyUnchanged();
    }
}

TEST_F(UpdateConfigsTest, ServiceEndedDuringADownloadFailsTheTaskAndIgnoresTheAnswer) {
    HoldAnswers();
    Answer(200, FullCollection(40));
    auto task = Service->UpdateConfigs();
    vanta::testing::PollLoop loop{Driver};
    ASSERT_TRUE(loop.Until([&] { return Server.Held() == 1; }));

    Service.reset();
    ASSERT_EQ(task->Status(), ZeloTaskStatus::Rejected);
    EXPECT_THROW(task->ThrowIfError(), vanta::ObjectDisposedError);

    Server.Release();
    for (int i = 0; i < 20; ++i) {
        loop.Once();
    }
    ExpectStoredCopyUnchanged();
    EXPECT_TRUE(Logged.empty());
}

} // namespace
