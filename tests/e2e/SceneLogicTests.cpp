// The lobby and level logics over short test levels: GameLevel_1 is won by driving straight,
// GameLevel_2 has a barrel in the way, GameLevel_3 is an empty track.
#include "GameFixture.h"

#include "game/context/IDIService.h"
#include "game/race/PlayerController.h"
#include "game/scenes/GameSceneLogic.h"
#include "game/scenes/LobbySceneLogic.h"
#include "game/screens/GameOverUI.h"
#include "game/services/ApplicationUpdatedService.h"
#include "game/services/RemoteConfigsService.h"
#include "platform/di/DiContainer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include "tests/support/LocalHttpServer.h"

#include "platform/core/Settings.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

class SceneLogicTest : public GameTest {
protected:
    void StartAt(int levelIndex) {
        StoreLevelIndex(levelIndex);
        Start(FLOW_TEST_SCENES);
        Engine->Frame();
    }
    GameSceneLogic& Logic() { return *Find<GameSceneLogic>(); }
    void DoubleTap() {
        TapAt(Now() + 1);
        TapAt(Now() + 0.1f);
    }
    void Press(const std::string& path) {
        Events->Press(path);
        Engine->Frame();
        Engine->Frame();
    }
    bool LoggedLine(const std::string& line) {
        return std::find(Logged.begin(), Logged.end(), line) != Logged.end();
    }
};

TEST_F(SceneLogicTest, LobbyLoadsTheLevelOfTheStoredPositionInACycle) {
    const struct {
        int LevelIndex;
        const char* Scene;
    } cases[] = {
        {0, "GameLevel_1"}, {2, "GameLevel_3"}, {3, "GameLevel_1"}, {5, "GameLevel_3"}, {-1, "GameLevel_3"}};
    for (const auto& c : cases) {
        StartAt(c.LevelIndex);
        EXPECT_EQ(ActiveScene(), c.Scene) << "LevelIndex " << c.LevelIndex;
        EXPECT_EQ(StoredLevelIndex(), c.LevelIndex);
        EXPECT_TRUE(Problems.empty()) << Problems.front();
    }
}

TEST_F(SceneLogicTest, PossiblePointsCountOnlyActiveItemsWorthPoints) {
    StartAt(0);
    // Paint (5) counts; the dirt (-5, off the road) and the inactive tune (5) do not.
    EXPECT_EQ(Logic().PossiblePoints(), 5);
}

TEST_F(SceneLogicTest, TwoPressesWithinTheTapDelayStartTheRace) {
    // StartTapDelay is 0.4 in the built-in configuration.
    const struct {
        std::vector<float> Gaps;
        bool Starts;
    } cases[] = {{{0.3f}, true}, {{0.6f}, false}, {{0.6f, 0.3f}, true}, {{0.45f, 0.45f}, false}};
    for (const auto& c : cases) {
        StartAt(0);
        TapAt(Now() + 1);
        for (float gap : c.Gaps) {
            TapAt(Now() + gap);
        }
        Engine->Frame();
        EXPECT_EQ(!Logic().WaitingForStart(), c.Starts) << "gaps " << c.Gaps.size() << " first " << c.Gaps[0];
        RunSeconds(1);
        EXPECT_EQ(Find<PlayerController>()->IsControlActive(), c.Starts);
    }
}

TEST_F(SceneLogicTest, AFirstPressSoonAfterTheStartStartsTheRaceAlone) {
    StartAt(0);
    ASSERT_LT(Now(), 0.3f);
    Front.Tap({540, 860});
    RunFeed();
    Engine->Frame();
    EXPECT_FALSE(Logic().WaitingForStart());
}

TEST_F(SceneLogicTest, WinShowsTheWinScreenThenLoadsAndStoresTheNextLevel) {
    StartAt(0);
    DoubleTap();
    ASSERT_TRUE(RunUntil([&] { return ObjectActive("UI/WinUI"); }, 10)) << "no win screen";
    EXPECT_TRUE(LoggedLine("Possible: 5, Collected: 5, PointsToFail: 15"));
    EXPECT_FALSE(ObjectActive("UI/FailUI"));
    // The screen waits for the player.
    RunSeconds(3);
    EXPECT_EQ(ActiveScene(), "GameLevel_1");
    EXPECT_EQ(StoredLevelIndex(), 0);

    Press("UI/WinUI/PlayAgain");
    EXPECT_EQ(ActiveScene(), "GameLevel_2");
    EXPECT_EQ(StoredLevelIndex(), 1);
    EXPECT_TRUE(Logic().WaitingForStart());
    EXPECT_TRUE(Problems.empty()) << Problems.front();
}

TEST_F(SceneLogicTest, WinOnTheLastLevelCyclesToTheFirst) {
    StartAt(5);
    DoubleTap();
    ASSERT_TRUE(RunUntil([&] { return ObjectActive("UI/WinUI"); }, 10));
    Press("UI/WinUI/PlayAgain");
    EXPECT_EQ(ActiveScene(), "GameLevel_1");
    EXPECT_EQ(StoredLevelIndex(), 6);
}

TEST_F(SceneLogicTest, TheResultButtonsOfTheRealLevelsSayWhereTheyLead) {
    // The screens are hidden until a race ends.
    const auto label = [&](const std::string& screen) {
        for (GameOverUI* ui : Engine->FindObjectsOfType<GameOverUI>(true)) {
            if (ui->GetSceneObject().Name() == screen && ui->PlayAgainButton()) {
                auto* text =
                    ui->PlayAgainButton()->GetSceneObject().GetComponentInChildren<vanta::ui::Text>(true);
                return text ? text->GetText() : std::string("(no label)");
            }
        }
        return std::string("(no screen ") + screen + ")";
    };
    for (int index = 0; index < 3; ++index) {
        StoreLevelIndex(index);
        Start(std::filesystem::path(CARVELLA_ASSETS) / "scenes");
        Engine->Frame();
        const std::string level = ActiveScene();
        ASSERT_EQ(level, "GameLevel_" + std::to_string(index + 1));
        // A win moves on to the next level, a failure replays this one.
        EXPECT_EQ(label("WinUI"), "Next level") << level;
        EXPECT_EQ(label("FailUI"), "Play again") << level;
    }
}

TEST_F(SceneLogicTest, CrashShowsTheFailScreenThenReplaysTheSameLevel) {
    StartAt(1);
    DoubleTap();
    ASSERT_TRUE(RunUntil([&] { return ObjectActive("UI/FailUI"); }, 10)) << "no fail screen";
    EXPECT_FALSE(ObjectActive("UI/WinUI"));
    EXPECT_EQ(Find<PlayerController>()->RaceState(), RaceState::Fail);

    Press("UI/FailUI/PlayAgain");
    EXPECT_EQ(ActiveScene(), "GameLevel_2");
    EXPECT_EQ(StoredLevelIndex(), 1);
    EXPECT_TRUE(Logic().WaitingForStart());
    EXPECT_TRUE(Problems.empty()) << Problems.front();
}

TEST_F(SceneLogicTest, BackPassesThroughTheLobbyToTheSameLevel) {
    StartAt(2);
    Press("UI/Back");
    EXPECT_TRUE(LoggedLine("DIService name: DIService.ChangeContext(Lobby, module, LobbyScene)"));
    EXPECT_EQ(ActiveScene(), "GameLevel_3");
    EXPECT_EQ(StoredLevelIndex(), 2);
    EXPECT_TRUE(Problems.empty()) << Problems.front();
}

TEST_F(SceneLogicTest, ReplayDuringTheIntroStopsTheOldRace) {
    StartAt(0);
    DoubleTap();
    RunSeconds(0.3f);
    Press("UI/Replay");
    EXPECT_EQ(ActiveScene(), "GameLevel_1");
    RunSeconds(2);
    auto* controller = Find<PlayerController>();
    EXPECT_FALSE(controller->IsControlActive());
    EXPECT_EQ(controller->GetTransform().Position().z, 0);
    EXPECT_TRUE(Logic().WaitingForStart());
    EXPECT_TRUE(Problems.empty()) << Problems.front();
}

// The pauses of the level flow, measured on the virtual clock from the moment that starts each.
TEST_F(SceneLogicTest, TheIntroAndTheResultPausesLastAsLongAsTheFlowSays) {
    StartAt(0);
    DoubleTap();
    ASSERT_TRUE(RunUntil([&] { return !Logic().WaitingForStart(); }, 1));
    float from = Now();
    ASSERT_TRUE(RunUntil([&] { return Find<PlayerController>()->IsControlActive(); }, 5));
    EXPECT_NEAR(Now() - from, 0.9f, 0.05f) << "intro";

    // After a win: the one-second glide to the final pose, then two seconds.
    ASSERT_TRUE(RunUntil([&] { return Find<PlayerController>()->RaceState() == RaceState::Win; }, 10));
    from = Now();
    ASSERT_TRUE(RunUntil([&] { return ObjectActive("UI/WinUI"); }, 10));
    EXPECT_NEAR(Now() - from, 3.0f, 0.05f) << "after the win";

    StartAt(1);
    DoubleTap();
    ASSERT_TRUE(RunUntil([&] { return Find<PlayerController>()->RaceState() == RaceState::Fail; }, 10));
    from = Now();
    ASSERT_TRUE(RunUntil([&] { return ObjectActive("UI/FailUI"); }, 10));
    EXPECT_NEAR(Now() - from, 2.0f, 0.05f) << "after the crash";
}

// A configuration server on 127.0.0.1 answering with the game's own configuration, optionally
// holding each answer until released. Online() makes it both configuration endpoints, Offline()
// leaves them unset, so that a download fails at once.
class ConfigServer {
public:
    explicit ConfigServer(bool holdAnswers) {
        const auto answer = [this, holdAnswers](const httplib::Request&, httplib::Response& response) {
            if (holdAnswers) {
                Http.HoldUntilReleased();
            }
            std::ifstream config(std::filesystem::path(CARVELLA_ASSETS) / "config.json");
            std::stringstream text;
            text << config.rdbuf();
            response.set_content(text.str(), "application/json");
        };
        // The development build asks the first path, a release build the second.
        Http.Server().Get("/getconfig", answer);
        Http.Server().Get("/prodconfig/download/", answer);
        // One request a connection, so that stopping the server waits for no idle connection.
        Http.Server().set_keep_alive_max_count(1);
        Http.Start();
    }
    void Online() {
        const std::string origin = Http.Url("");
        _settings = vanta::Settings(R"({"config_server_dev":")" + origin + R"(","config_server_prod":")" +
                                        origin + R"("})",
                                    "CARVELLA_FLOW_TEST_");
    }
    void Offline() { _settings = vanta::Settings(); }

    vanta::testing::LocalHttpServer Http;

private:
    vanta::Settings _settings;
    vanta::ScopedInstall<const vanta::Settings> _scopedSettings{_settings};
};

// Frames in real time too, for what a server thread does.
bool FramesUntil(vanta::Engine& engine, const std::function<bool()>& done) {
    for (int i = 0; i < 5000 && !done(); ++i) {
        engine.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// The real lobby passes on to the level in the frame after its injection, so a refresh pressed
// at once is still running when the lobby is destroyed.
class LobbyLeftDuringRefreshTest : public SceneLogicTest {
protected:
    void StartAndRefresh(bool online) {
        online ? Server.Online() : Server.Offline();
        StoreLevelIndex(0);
        Start(FLOW_TEST_SCENES);
        ASSERT_NE(Find<LobbySceneLogic>(), nullptr);
        Events->Press("UI/RefreshConfigs");
    }
    bool DownloadHeldInTheLevel() {
        return FramesUntil(*Engine,
                           [&] { return Server.Http.Held() == 1 && ActiveScene() == "GameLevel_1"; });
    }
    // Problems other than the failed download that the case expects.
    std::vector<std::string> OtherProblems() const {
        std::vector<std::string> other;
        for (const auto& problem : Problems) {
            if (problem.rfind("Update configs failed", 0) != 0) {
                other.push_back(problem);
            }
        }
        return other;
    }

    ConfigServer Server{true};
};

TEST_F(LobbyLeftDuringRefreshTest, TheDownloadEndingAfterTheLobbyHasGoneTouchesNothingOfIt) {
    // No server: the download fails in the frame that replaces the lobby.
    StartAndRefresh(false);
    RunSeconds(3);
    EXPECT_EQ(ActiveScene(), "GameLevel_1");
    EXPECT_EQ(OtherProblems(), std::vector<std::string>{});

    // The answer comes once the level is running.
    StartAndRefresh(true);
    ASSERT_TRUE(DownloadHeldInTheLevel());
    EXPECT_EQ(Find<LobbySceneLogic>(), nullptr);
    Server.Http.Release();
    ASSERT_TRUE(FramesUntil(*Engine, [&] {
        return std::any_of(Logged.begin(), Logged.end(),
                           [](const std::string& line) { return line.rfind("Recieved configs:", 0) == 0; });
    }));
    RunSeconds(3);
    EXPECT_EQ(ActiveScene(), "GameLevel_1");
    EXPECT_EQ(OtherProblems(), std::vector<std::string>{});
}

TEST_F(LobbyLeftDuringRefreshTest, TheGameEndingWithTheDownloadUnansweredTouchesNothingOfTheLobby) {
    StartAndRefresh(true);
    ASSERT_TRUE(DownloadHeldInTheLevel());
    // The services go with the game and reject the download still running.
    Host.reset();
    EXPECT_EQ(OtherProblems(), std::vector<std::string>{});
}

// The lobby logic on its own, without a composition root, with the scene changes it asks for recorded.
class LobbyRefreshTest : public GameTest {
protected:
    class RecordingDIService : public IDIService {
    public:
        std::shared_ptr<::ObjectsFactory> ObjectsFactory() const override { return nullptr; }
        void ChangeContext(const std::string& contextName, std::shared_ptr<IDiConfigurationModule>,
                           const std::string& sceneName) override {
            Changes.push_back(contextName + " " + sceneName);
        }
        void CreateChildContainer(const std::string&,
                                  const std::shared_ptr<IDiConfigurationModule>&) override {}
        void DisposeChildContainer() override {}
        std::vector<std::string> Changes;
    };

    LobbyRefreshTest() {
        StoreLevelIndex(5);
        Start(FLOW_TEST_SCENES, "RefreshLobby");
        Scope = vanta::DiContainer::CreateRoot();
        Scope->Configure([&](vanta::ContainerBuilder& builder) {
            builder.RegisterInstance<IDIService>(Changes);
            builder.Register<ApplicationUpdatedService>().Singleton();
            builder.Register<RemoteConfigsService, ApplicationUpdatedService>().Singleton();
            builder.Register<LevelModel>().Singleton().OnCreated([](LevelModel& model) { model.Load(); });
        });
        Lobby = Find<LobbySceneLogic>();
        Lobby->Inject(Scope, nullptr);
    }
    vanta::SceneObject& Blocker() {
        return Engine->Find("UI")->GetTransform().Find("Blocker")->GetSceneObject();
    }

    ConfigServer Server{false};
    std::shared_ptr<RecordingDIService> Changes = std::make_shared<RecordingDIService>();
    std::shared_ptr<vanta::DiContainer> Scope;
    LobbySceneLogic* Lobby = nullptr;
};

TEST_F(LobbyRefreshTest, InjectionGoesOnToTheStoredLevelAndPlayDoesAgain) {
    EXPECT_EQ(Changes->Changes, (std::vector<std::string>{"Game GameLevel_3"}));
    Events->Press("UI/Play");
    EXPECT_EQ(Changes->Changes.size(), 2u);
    EXPECT_EQ(StoredLevelIndex(), 5);
}

TEST_F(LobbyRefreshTest, TheIndicatorTurnsGreenOrRedByTheDownloadAndInputUnblocksAfterAPause) {
    const struct {
        bool Online;
        vanta::Color Colour;
    } cases[] = {{true, {0, 1, 0, 1}}, {false, {1, 0, 0, 1}}}; // offline, the download fails at once
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Online ? "downloaded" : "failed");
        c.Online ? Server.Online() : Server.Offline();
        Events->Press("UI/Refresh");
        EXPECT_TRUE(Blocker().ActiveSelf());
        auto& strobber = *Engine->Find("UI/Strobber")->GetComponent<vanta::ui::Image>();
        EXPECT_EQ(strobber.GetColor(), vanta::Color::White());

        // The answer, in real time; the pause after it, on the virtual clock.
        Logged.clear();
        ASSERT_TRUE(FramesUntil(*Engine, [&] {
            return std::any_of(Logged.begin(), Logged.end(), [](const std::string& line) {
                return line.rfind("Recieved configs:", 0) == 0 || line.rfind("Update configs failed", 0) == 0;
            });
        }));
        const float answered = Now();
        ASSERT_TRUE(RunUntil([&] { return !Blocker().ActiveSelf(); }, 5));
        // Back to rest (0.3 s), the colour over 1 s, then 1 s more.
        EXPECT_NEAR(Now() - answered, 2.3f, 0.1f);
        EXPECT_EQ(strobber.GetColor(), c.Colour);
        auto* rect = Engine->Find("UI/Strobber")->GetComponent<vanta::ui::RectTransform>();
        EXPECT_EQ(rect->AnchoredPosition(), (vanta::Vector2{100, 50}));
        EXPECT_NEAR(vanta::Quaternion::Angle(Engine->Find("UI/Strobber")->GetTransform().LocalRotation(),
                                             vanta::Quaternion::Identity()),
                    0, 0.01);
    }
}
