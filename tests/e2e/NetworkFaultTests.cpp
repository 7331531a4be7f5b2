// The lobby's configuration refresh against a local server that misbehaves in every way a network
// can: the frames keep coming (the longest wall-clock gap between two frames is measured), a
// refused document changes nothing, the stored configuration stays, and the failure is logged.
#include "GameFixture.h"

#include "game/context/IDIService.h"
#include "game/scenes/LobbySceneLogic.h"
#include "game/services/ApplicationUpdatedService.h"
#include "game/services/RemoteConfigsService.h"
#include "platform/core/Settings.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/net/WebRequestDriver.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RawSocket.h"

#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A server on 127.0.0.1 that reads each request's head and hands the connection to a behaviour.
class FaultServer {
public:
    using Behaviour = std::function<void(int connection, const std::atomic<bool>& stopping)>;

    explicit FaultServer(Behaviour behaviour) : _behaviour(std::move(behaviour)) {
        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        ::listen(_listener, 8);
        _thread = std::thread([this] { Serve(); });
    }
    ~FaultServer() {
        _stopping = true;
        ::shutdown(_listener, SHUT_RDWR);
        _thread.join();
        for (auto& worker : _workers) {
            worker.join();
        }
        ::close(_listener);
    }
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(_port); }

    // Writes all of it; false once the peer is gone.
    static bool Send(int connection, std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t sent = ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) {
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

private:
    void Serve() {
        while (!_stopping) {
            const int connection = ::accept(_listener, nullptr, nullptr);
            if (connection < 0) {
                return;
            }
            _workers.emplace_back([this, connection] {
                std::string head;
                char c;
                while (head.find("\r\n\r\n") == std::string::npos && ::recv(connection, &c, 1, 0) == 1) {
                    head += c;
                }
                _behaviour(connection, _stopping);
                ::close(connection);
            });
        }
    }

    Behaviour _behaviour;
    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::thread _thread;
    std::vector<std::thread> _workers;
};

// Sleeps in small steps so a stopping server ends its behaviours at once.
void Pause(std::chrono::milliseconds length, const std::atomic<bool>& stopping) {
    const auto until = Clock::now() + length;
    while (!stopping && Clock::now() < until) {
        std::this_thread::sleep_for(5ms);
    }
}

std::string Answer(const std::string& status, const std::string& body) {
    return "HTTP/1.1 " + status +
           "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// The shipped configuration collection with another player speed, which tells the copies apart.
std::string CollectionWithSpeed(double speed) {
    std::ifstream in(std::string(CARVELLA_ASSETS) + "/config.json");
    std::stringstream text;
    text << in.rdbuf();
    auto document = nlohmann::json::parse(text.str());
    auto common = nlohmann::json::parse(document["data"]["common"]["data"].get<std::string>());
    common["PlayerSpeed"] = speed;
    document["data"]["common"]["data"] = common.dump();
    return document.dump();
}

class RecordingDIService : public IDIService {
public:
    std::shared_ptr<::ObjectsFactory> ObjectsFactory() const override { return nullptr; }
    void ChangeContext(const std::string&, std::shared_ptr<IDiConfigurationModule>,
                       const std::string&) override {}
    void CreateChildContainer(const std::string&, const std::shared_ptr<IDiConfigurationModule>&) override {}
    void DisposeChildContainer() override {}
};

constexpr double StoredSpeed = 13;

class NetworkFaultTest : public GameTest {
protected:
    NetworkFaultTest() : _driverScope(_driver) {}

    // The lobby with its refresh control over the real configuration service, whose last good
    // download is stored, and the configuration server at `origin`.
    void StartLobby(const std::string& origin) {
        _settings = std::make_unique<vanta::Settings>(
            R"({"config_server_dev":")" + origin + R"(","config_server_prod":")" + origin + R"("})", "");
        _settingsScope.emplace(*_settings);
        Store->SetString("lastBuildVersionKey", vanta::Application::Version());
        Store->SetString(RemoteConfigsService::CONFIG_FROM_PREFS_KEY, CollectionWithSpeed(StoredSpeed));
        Store->Flush();
        Start(FLOW_TEST_SCENES, "RefreshLobby");
        Scope = vanta::DiContainer::CreateRoot();
        Scope->Configure([&](vanta::ContainerBuilder& builder) {
            builder.RegisterInstance<IDIService>(std::make_shared<RecordingDIService>());
            builder.Register<ApplicationUpdatedService>().Singleton();
            builder.Register<RemoteConfigsService, ApplicationUpdatedService>().Singleton();
            builder.Register<LevelModel>().Singleton().OnCreated([](LevelModel& model) { model.Load(); });
        });
        Find<LobbySceneLogic>()->Inject(Scope, nullptr);
        Service = Scope->Resolve<RemoteConfigsService>();
        ASSERT_EQ(Service->GameConfigs.PlayerSpeed, StoredSpeed);
    }

    bool Refreshing() {
        return Engine->Find("UI")->GetTransform().Find("Blocker")->GetSceneObject().ActiveSelf();
    }

    // Presses refresh and runs frames until the refresh ends or `wall` passes; the longest gap
    // between the starts of two frames.
    std::chrono::milliseconds Refresh(std::chrono::milliseconds wall) {
        Events->Press("UI/Refresh");
        EXPECT_TRUE(Refreshing());
        const auto until = Clock::now() + wall;
        return LongestFrameGap([&] { return Refreshing() && Clock::now() < until; });
    }

    // The lines logged with this start, each as "Kind: message".
    std::vector<std::string> ProblemsStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& line : _kinded) {
            if (line.rfind(prefix, 0) == 0) {
                found.push_back(line);
            }
        }
        return found;
    }
    void ClearProblems() {
        Problems.clear();
        _kinded.clear();
    }

    // The longest gap between frames when no request is under way, over as many frames as a
    // short refresh takes: what each fault's gap compares with.
    std::chrono::milliseconds IdleGap() {
        int frames = 0;
        return LongestFrameGap([&] { return frames++ < 200; });
    }

    // Runs frames while more() holds; the longest gap between the starts of two frames.
    template <typename More> std::chrono::milliseconds LongestFrameGap(More more) {
        auto last = Clock::now();
        auto longest = Clock::duration::zero();
        while (more()) {
            Engine->Frame();
            const auto now = Clock::now();
            longest = std::max(longest, now - last);
            last = now;
            // The virtual clock runs far ahead of the server's pace otherwise; a real frame is ~16 ms.
            std::this_thread::sleep_for(1ms);
        }
        return std::chrono::duration_cast<std::chrono::milliseconds>(longest);
    }

    std::shared_ptr<vanta::DiContainer> Scope;
    std::shared_ptr<RemoteConfigsService> Service;

private:
    vanta::WebRequestDriver _driver;
    vanta::ScopedInstall<vanta::WebRequestDriver> _driverScope;
    std::unique_ptr<vanta::Settings> _settings;
    std::optional<vanta::ScopedInstall<const vanta::Settings>> _settingsScope;
    std::vector<std::string> _kinded;
    vanta::testing::LogCapture _kindedCapture{vanta::testing::LogCapture::WithKindInto(_kinded)};
};

// A frame on the null front takes well under a millisecond; a transfer that blocked the loop
// would show as a gap of its own length (a second or more here).
constexpr auto FrameGapBound = 250ms;

struct Fault {
    const char* Name;
    FaultServer::Behaviour Behaviour;
    // The problem line it must log, with its kind ("Warning: Update configs failed reason:...").
    std::string Logged;
};

std::vector<Fault> RefusedFaults() {
    const std::string good = CollectionWithSpeed(20);
    auto incomplete = nlohmann::json::parse(good);
    incomplete["data"].erase("skins");
    incomplete["data"].erase("periodicGift");
    auto emptyRecords = nlohmann::json::parse(good);
    for (auto& [name, record] : emptyRecords["data"].items()) {
        record["data"] = name == "common" ? "" : "{}";
    }
    // A failed download is a warning, a refused document an error.
    const std::string failed = "Warning: Update configs failed reason:";
    const std::string malformed = "Error: Config parcing from request failed error:";
    return {
        {"answers 500",
         [](int c, auto&) { FaultServer::Send(c, Answer("500 Internal Server Error", "oops")); },
         failed + "ProtocolError"},
        {"answers malformed JSON",
         [good](int c, auto&) { FaultServer::Send(c, Answer("200 OK", good.substr(0, good.size() / 2))); },
         malformed},
        {"answers an incomplete collection",
         [doc = incomplete.dump()](int c, auto&) { FaultServer::Send(c, Answer("200 OK", doc)); }, malformed},
        {"answers empty records",
         [doc = emptyRecords.dump()](int c, auto&) { FaultServer::Send(c, Answer("200 OK", doc)); },
         malformed},
        {"answers an empty body", [](int c, auto&) { FaultServer::Send(c, Answer("200 OK", "")); },
         malformed},
        {"answers a huge body",
         [](int c, const std::atomic<bool>& stopping) {
             // No length announced: the limit must stop the download while it streams.
             FaultServer::Send(
                 c, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n[");
             const std::string block(64 * 1024, ' ');
             for (int sent = 0; !stopping && sent < 64 * 16 && FaultServer::Send(c, block); ++sent) {
             }
         },
         failed + "DataProcessingError"},
        {"closes mid-body",
         [good](int c, auto&) {
             const std::string whole = Answer("200 OK", good);
             FaultServer::Send(c, whole.substr(0, whole.size() - good.size() / 2));
         },
         failed},
    };
}

TEST_F(NetworkFaultTest, ARefusedOrFailedDownloadChangesNothingAndTheFramesKeepComing) {
    StartLobby(vanta::testing::RawSocket(false).Url());
    std::cout << "frame gap, baseline without a request: " << IdleGap().count() << " ms\n";
    for (const Fault& fault : RefusedFaults()) {
        SCOPED_TRACE(fault.Name);
        FaultServer server(fault.Behaviour);
        StartLobby(server.Origin());
        const auto gap = Refresh(10s);
        EXPECT_FALSE(Refreshing()) << "the refresh did not end";
        EXPECT_LT(gap, FrameGapBound);
        EXPECT_EQ(Service->GameConfigs.PlayerSpeed, StoredSpeed);
        EXPECT_EQ(Store->GetString(RemoteConfigsService::CONFIG_FROM_PREFS_KEY),
                  CollectionWithSpeed(StoredSpeed));
        EXPECT_THAT(ProblemsStartingWith(fault.Logged), ::testing::SizeIs(1))
            << ::testing::PrintToString(Problems);
        std::cout << "frame gap, " << fault.Name << ": " << gap.count() << " ms\n";
        ClearProblems();
    }
}

TEST_F(NetworkFaultTest, ARefusedConnectionFailsAtOnce) {
    const vanta::testing::RawSocket closed(false);
    std::string origin = closed.Url();
    origin.pop_back();
    StartLobby(origin);
    const auto gap = Refresh(10s);
    EXPECT_FALSE(Refreshing());
    EXPECT_LT(gap, FrameGapBound);
    EXPECT_EQ(Service->GameConfigs.PlayerSpeed, StoredSpeed);
    EXPECT_THAT(ProblemsStartingWith("Warning: Update configs failed reason:ConnectionError"),
                ::testing::SizeIs(1));
    std::cout << "frame gap, refuses: " << gap.count() << " ms\n";
}

TEST_F(NetworkFaultTest, AServerThatNeverAnswersLeavesTheGameRunning) {
    auto server =
        std::make_unique<FaultServer>([](int, const std::atomic<bool>& stopping) { Pause(1h, stopping); });
    StartLobby(server->Origin());
    const auto gap = Refresh(1500ms);
    // Still waiting, as the service sets no time limit of its own; the game goes on meanwhile.
    EXPECT_TRUE(Refreshing());
    EXPECT_LT(gap, FrameGapBound);
    EXPECT_EQ(Service->GameConfigs.PlayerSpeed, StoredSpeed);
    std::cout << "frame gap, never answers: " << gap.count() << " ms\n";

    // When the server finally goes away the refresh ends as a failed download.
    server.reset();
    EXPECT_TRUE(RunUntil([&] { return !Refreshing(); }, 60));
    EXPECT_EQ(Service->GameConfigs.PlayerSpeed, StoredSpeed);
    EXPECT_THAT(ProblemsStartingWith("Warning: Update configs failed reason:"), ::testing::SizeIs(1));
}

TEST_F(NetworkFaultTest, ADocumentDrippingInSlowlyArrivesWithoutHoldingAFrame) {
    const std::string newer = CollectionWithSpeed(14);
    FaultServer server([newer](int c, const std::atomic<bool>& stopping) {
        const std::string whole = Answer("200 OK", newer);
        for (std::size_t at = 0; at < whole.size() && !stopping; at += 64) {
            if (!FaultServer::Send(c, std::string_view(whole).substr(at, 64))) {
                return;
            }
            Pause(15ms, stopping);
        }
    });
    StartLobby(server.Origin());
    const auto started = Clock::now();
    const auto gap = Refresh(20s);
    EXPECT_FALSE(Refreshing());
    EXPECT_GT(Clock::now() - started, 300ms) << "the document did not drip";
    EXPECT_LT(gap, FrameGapBound);
    EXPECT_EQ(Service->GameConfigs.PlayerSpeed, 14);
    EXPECT_EQ(Store->GetString(RemoteConfigsService::CONFIG_FROM_PREFS_KEY), newer);
    EXPECT_THAT(Problems, ::testing::IsEmpty());
    std::cout << "frame gap, drips bytes: " << gap.count() << " ms\n";
}

} // namespace
