/*
 * Runs the statistics service over a scripted connection and checks the events it posts: session
 * ends and starts, the first registration, the frame rate each minute and level progress. Calling
 * Start again over the same store acts as a restart of the game. The connection answers requests
 * as they come, so events can be read straight after the call that caused them, while RunFor moves
 * the virtual time that timed reports and session lengths depend on. Tests clear the recorded
 * requests to look at one step alone.
 */
#include "ScriptedConnection.h"
#include "ServicesFixture.h"

#include "game/services/StatService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

// The statistics service as the composition root starts it, over scripted connections.
class StatServiceTest : public ServicesTest {
protected:
    StatServiceTest() : Fps(vanta::CreateObject("FPS_Counter").AddComponent<FPSCounterService>()) {
        Store->SetString("lastBuildVersionKey", "1.0");
        UseSettings(R"({"stats_endpoint":"https://stats.example.com"})");
    }
    // Runs before the members and the base fixture's engine go, so work tied to the token is
    // cancelled while what it uses still exists.
    ~StatServiceTest() override { Application.Cancel(); }

    // VexilService gets a connection of its own, so its requests cannot mix with those recorded in
    // Stats.
    std::unique_ptr<StatService> Start() {
        auto vexil = std::make_shared<VexilService>(std::make_shared<ScriptedConnection>());
        return std::make_unique<StatService>(std::make_shared<ApplicationUpdatedService>(), vexil,
                                             Application.Token(), Pause, Resume, vanta::Handle(Fps),
                                             StatsEventSender::Options{Stats, false});
    }
    std::vector<nlohmann::ordered_json> Events() const { return Stats->Events(); }
    std::vector<std::string> Types() const { return Stats->EventTypes(); }
    std::vector<int> Visits() const {
        std::vector<int> visits;
        for (const auto& event : Events()) {
            visits.push_back(event.at("visits").get<int>());
        }
        return visits;
    }

    std::shared_ptr<ScriptedConnection> Stats = std::make_shared<ScriptedConnection>();
    vanta::CancellationTokenSource Application;
    vanta::Event<> Pause, Resume;
    FPSCounterService& Fps;
};

TEST_F(StatServiceTest, AFirstStartEndsSessionZeroStartsSessionOneAndRegisters) {
    auto service = Start();
    EXPECT_THAT(Types(), ElementsAre("session_end", "session_start", "registration"));
    EXPECT_THAT(Visits(), ElementsAre(0, 1, 1));
    const std::string id = vanta::Application::DeviceUniqueIdentifier();
    // The whole body is compared, so the order of the fields counts too. 1767268800 is 2026-01-01
    // 12:00 UTC, and it already stands in the session_end sent before the registration.
    EXPECT_EQ(
        Stats->Requests[0].Body,
        R"([{"type":"session_end","v":"2","session_id/ui64":0,"session_duration/ui64":0,)"
        R"("user_status/pd8":"online","project":"Daxcarvella","version/pd16":"1.0","env/pd32":"Unknown",)"
        R"("uid":")" +
            id +
            R"(","advertising_id/s":"empty","payer/pd8":"0","cash_paid/m1":"0.0","regdate":"1767268800",)"
            R"("visits":0,"last_played_level_name/pd16":"0","last_played_level_id/ui32":0}])");
    EXPECT_EQ(Events()[1].at("session_id/ui64"), 1);
    EXPECT_EQ(Events()[1].at("last_visit/datetime"), "1767268800");
    EXPECT_EQ(Store->GetString(StatService::RegDateKey), "1767268800");
}

TEST_F(StatServiceTest, ALaterStartKeepsTheRegistrationDateAndDoesNotRegisterAgain) {
    Start();
    // Moves the time on, so a registration date written anew would read 1767268830 and be noticed.
    RunFor(30);
    Stats->Requests.clear();
    vanta::Application::SetInfo({"Carvella", "1.1"}); // a new version counts sessions afresh
    auto service = Start();
    vanta::Application::SetInfo({"Carvella", "1.0"});
    EXPECT_THAT(Types(), ElementsAre("session_end", "session_start"));
    EXPECT_THAT(Visits(), ElementsAre(0, 1));
    for (const auto& event : Events()) {
        EXPECT_EQ(event.at("regdate"), "1767268800");
    }
}

TEST_F(StatServiceTest, AnUnreadableRegistrationDateIsKeptAsideAndTheDeviceRegistersAgain) {
    Store->SetString(StatService::RegDateKey, "yesterday");
    auto service = Start();
    EXPECT_THAT(Types(), ElementsAre("session_end", "session_start", "registration"));
    EXPECT_EQ(Store->GetString(StatService::RegDateKey), "1767268800");
    EXPECT_EQ(Store->GetString(std::string(StatService::RegDateKey) + ".damaged"), "yesterday");
    EXPECT_EQ(LoggedStartingWith("Warning: The stored RegDateKey \"yesterday\" is not a time").size(), 1u);
}

TEST_F(StatServiceTest, ALongPauseStartsANewSessionThroughTheApplicationEvents) {
    auto service = Start();
    RunFor(20);
    Pause();
    // One second over the 90 that a session survives; the duration below stays at the 20 seconds
    // played before the pause, not 111.
    RunFor(91);
    Stats->Requests.clear();
    Resume();
    EXPECT_THAT(Types(), ElementsAre("session_end", "session_start"));
    EXPECT_EQ(Events()[0].at("session_duration/ui64"), 20);
    EXPECT_THAT(Visits(), ElementsAre(1, 2));
}

TEST_F(StatServiceTest, ReportsTheFrameRateEveryMinuteUntilItNoLongerFits) {
    auto service = Start();
    Stats->Requests.clear();
    // This gives 3606 frames, just past the first minute.
    RunFor(60.1);
    ASSERT_THAT(Types(), ElementsAre("fps_count"));
    EXPECT_EQ(Events()[0].at("fps/ui8"), 60);

    Fps.deltaTime = 1e9; // keep the count where the test puts it
    // One more than an unsigned 8-bit value holds. Two more minutes then pass with a single error
    // and no event, so the first value that does not fit ends the reports.
    Fps.calculatedFPS = 256;
    RunFor(120);
    EXPECT_EQ(Types().size(), 1u);
    EXPECT_EQ(LoggedStartingWith("Error: Value 256 not unsigned int 8. Event:fps_count parameter:fps").size(),
              1u);
}

TEST_F(StatServiceTest, LevelProgressionCarriesTheSessionAndTheReason) {
    auto service = Start();
    Stats->Requests.clear();
    service->SendUserProgression(2, "GameLevel_3", StatService::UserProgressionReason::won, 4, 7, 33);
    ASSERT_THAT(Types(), ElementsAre("user_progression"));
    // A copy is needed: Events() parses the bodies into a new vector that is gone after this
    // statement.
    const auto event = Events()[0];
    EXPECT_EQ(event.at("reason/td16"), "won");
    // One more than the 4 passed in.
    EXPECT_EQ(event.at("total_playing_levels_completed/ui32"), 5);
    EXPECT_EQ(event.at("weight/ui16"), 7);
    EXPECT_EQ(event.at("travel_time/ui32"), 33);
    EXPECT_EQ(event.at("session_id/ui64"), 1);
    EXPECT_EQ(LoggedStartingWith("Log: won playingLevelId: 2 name GameLevel_3").size(), 1u);
}

} // namespace
