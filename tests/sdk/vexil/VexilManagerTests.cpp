/*
 * Follows a log from the manager down to the transport. With a recording backend under the
 * manager, tests inspect what it was handed: the manager writes parameters, version and package
 * versions as a block in front of the log, and takes the user id out of that block to pass it
 * separately. Byte logs skip the block. Other tests check how exceptions become logs, how the
 * silent decorator hides failures, and, with the real HTTP backend and a local server, the whole
 * path at once.
 */
#include "sdk/vexil/VexilManager.h"

#include "tests/support/CollectorServer.h"

#include "sdk/tasks/ZeloTasksUtilities.h"
#include "sdk/utils/ErrorDetails.h"
#include "sdk/vexil/VexilException.h"
#include "sdk/vexil/VexilHttpBackend.h"
#include "sdk/vexil/VexilManagerExtensions.h"
#include "sdk/vexil/VexilManagerSilentDecorator.h"

#include <gtest/gtest.h>

#include <map>

using namespace korvane::tessel;
using namespace korvane::tessel::vexil;
using zelotasks::IZeloTaskPtr;
using zelotasks::ZeloTaskStatus;
using zelotasks::ZeloTasksUtilities;

namespace {

// Records what the manager hands the transport.
class RecordingBackend : public IVexilBackend {
public:
    struct Call {
        std::string Project, Body;
        std::optional<std::string> Type, Uid, Version;
        // Tells the two Send overloads apart, as both store their body as text.
        bool Bytes = false;
    };
    std::vector<Call> Calls;
    // Null lets sends succeed; once set, each later send is still recorded but gives a rejected
    // task.
    std::exception_ptr RejectWith;

    std::vector<char32_t> GetFrobiddenSymbols() const override { return {}; }
    IZeloTaskPtr<> Send(const std::string& project, const std::string& logBody,
                        const std::optional<std::string>& logType, const std::optional<std::string>& uid,
                        const std::optional<std::string>& version) override {
        Calls.push_back({project, logBody, logType, uid, version, false});
        return Answer();
    }
    IZeloTaskPtr<> Send(const std::string& project, const std::vector<std::uint8_t>& logBody,
                        const std::optional<std::string>& logType, const std::optional<std::string>& uid,
                        const std::optional<std::string>& version) override {
        Calls.push_back({project, std::string(logBody.begin(), logBody.end()), logType, uid, version, true});
        return Answer();
    }

private:
    IZeloTaskPtr<> Answer() {
        return RejectWith ? ZeloTasksUtilities::GetTaskWithError(RejectWith)
                          : ZeloTasksUtilities::CompletedTask();
    }
};

VexilConfigPtr Config(std::optional<std::string> version = std::nullopt, bool includePackages = false) {
    // Nothing connects to this address: the tests using it put a RecordingBackend underneath.
    return std::make_shared<VexilConfig>("http://127.0.0.1:1/addlog", "Daxcarvella", 2048000, includePackages,
                                         true, std::move(version));
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(VexilManagerTest, TheHeaderBlockHoldsTheParametersVersionAndPackagesThenTheLog) {
    struct Case {
        const char* Name;
        Pairs Parameters;
        std::optional<std::string> Version;
        std::optional<std::string> Packages;
        std::string Body;
    };
    // Entries are joined by a comma and a line break, and the last one gets only the line break;
    // with no entries the block is a bare {}. The packages row shows how nested JSON is flattened:
    // `nested` vanishes and its `sqlite` becomes an entry, the number 3 becomes the text "3", and
    // the array `flags` gives one entry from its true and none from its null.
    const std::vector<Case> cases{
        {"parameters in order",
         {{"build", "1.4"}, {"platform", "Android"}, {"logtype", "Error"}},
         std::nullopt,
         std::nullopt,
         "{\"build\": \"1.4\",\n\"platform\": \"Android\",\n\"logtype\": \"Error\"\n}\n\nthe log"},
        {"nothing", {}, std::nullopt, std::nullopt, "{}\n\nthe log"},
        {"empty version", {}, "", std::nullopt, "{}\n\nthe log"},
        {"version only", {}, "2.0", std::nullopt, "{\"version\": \"2.0\"\n}\n\nthe log"},
        {"escaped",
         {{"say \"hi\"", "back\\slash\ttab"}},
         std::nullopt,
         std::nullopt,
         "{\"say \\\"hi\\\"\": \"back\\\\slash\\ttab\"\n}\n\nthe log"},
        {"packages after the version",
         {{"build", "1"}},
         "2.0",
         R"({"libcurl": "7.88.1", "nested": {"sqlite": 3}, "flags": [true, null]})",
         "{\"build\": \"1\",\n\"version\": \"2.0\",\n\"libcurl\": \"7.88.1\",\n\"sqlite\": \"3\",\n"
         "\"flags\": \"true\"\n}\n\nthe log"},
    };
    for (const auto& c : cases) {
        auto backend = std::make_shared<RecordingBackend>();
        VexilManager manager(Config(c.Version, c.Packages.has_value()), backend,
                             [&](std::string_view name) -> std::optional<std::string> {
                                 EXPECT_EQ(name, "UsedPacketsDump");
                                 return c.Packages;
                             });
        manager.Send(LogEntry("Error", "the log", c.Parameters));
        ASSERT_EQ(backend->Calls.size(), 1u) << c.Name;
        EXPECT_EQ(backend->Calls[0].Body, c.Body) << c.Name;
        EXPECT_EQ(backend->Calls[0].Type, "Error") << c.Name;
        EXPECT_EQ(backend->Calls[0].Project, "Daxcarvella") << c.Name;
        // An empty version is kept out of the block but still handed on as an empty string;
        // leaving it out of the query is up to the transport.
        EXPECT_EQ(backend->Calls[0].Version, c.Version) << c.Name;
    }
}

TEST(VexilManagerTest, TheUserIdGoesToTheQueryAndTheLastOneWins) {
    auto backend = std::make_shared<RecordingBackend>();
    VexilManager manager(Config(), backend);
    manager.Send(LogEntry("log", Pairs{{"UID", "u7"}, {"build", "1.4"}}));
    // Both spellings count as the user id: the later value wins and neither stays in the block.
    manager.Send(LogEntry("log", Pairs{{"uid", "first"}, {"Uid", "second"}}));
    ASSERT_EQ(backend->Calls.size(), 2u);
    EXPECT_EQ(backend->Calls[0].Uid, "u7");
    EXPECT_EQ(backend->Calls[0].Body, "{\"build\": \"1.4\"\n}\n\nlog");
    EXPECT_EQ(backend->Calls[1].Uid, "second");
    EXPECT_EQ(backend->Calls[1].Body, "{}\n\nlog");
}

TEST(VexilManagerTest, PackageVersionsAreReadOnlyWhenAskedForAndMustBeJson) {
    // Counts calls, so the first manager proves that the asset is not even read when the config
    // does not want packages.
    int loads = 0;
    auto loader = [&](std::string_view) -> std::optional<std::string> {
        ++loads;
        return "{not json";
    };
    VexilManager without(Config(), std::make_shared<RecordingBackend>(), loader);
    EXPECT_EQ(loads, 0);
    EXPECT_FALSE(without.PackagesVersions());
    // The malformed text is parsed in the constructor, so the manager never comes into being. An
    // absent asset, below, is no error and simply leaves the list unset.
    EXPECT_THROW(VexilManager(Config(std::nullopt, true), std::make_shared<RecordingBackend>(), loader),
                 vanta::FormatError);
    VexilManager missing(Config(std::nullopt, true), std::make_shared<RecordingBackend>(),
                         [](std::string_view) { return std::optional<std::string>(); });
    EXPECT_FALSE(missing.PackagesVersions());
}

TEST(VexilManagerTest, ByteSendsGoStraightToTheTransport) {
    auto backend = std::make_shared<RecordingBackend>();
    VexilManager manager(Config("3.1"), backend);
    // The body arrives without a header block, while the version still comes from the config.
    manager.Send(std::vector<std::uint8_t>{'r', 'a', 'w'}, "crash", "u1");
    ASSERT_EQ(backend->Calls.size(), 1u);
    EXPECT_TRUE(backend->Calls[0].Bytes);
    EXPECT_EQ(backend->Calls[0].Body, "raw");
    EXPECT_EQ(backend->Calls[0].Uid, "u1");
    EXPECT_EQ(backend->Calls[0].Version, "3.1");
    try {
        // RecordingBackend accepts an empty body, so this exception is raised by the manager
        // before the backend is reached.
        manager.Send(std::vector<std::uint8_t>{}, "crash", "u1");
        ADD_FAILURE();
    } catch (const vanta::ArgumentNullError& error) {
        EXPECT_EQ(error.ParamName(), "logBody");
    }
    EXPECT_THROW(VexilManager(nullptr, backend), vanta::ArgumentNullError);
    EXPECT_THROW(VexilManager(Config(), nullptr), vanta::ArgumentNullError);
}

// The class name is part of the expected log text, so renaming it changes the result. It has no
// stack trace to offer, which the log states in words.
class MyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Supplies its own trace through IStackTraceCarrier, which the log then shows below the message.
class TracedError : public std::runtime_error, public utils::IStackTraceCarrier {
public:
    TracedError(const std::string& message, std::string trace)
        : std::runtime_error(message), _trace(std::move(trace)) {}
    const std::string& StackTrace() const override { return _trace; }

private:
    std::string _trace;
};

TEST(VexilManagerTest, ErrorsAndCrashesAreSentWithTheirTypeMessageAndTrace) {
    auto backend = std::make_shared<RecordingBackend>();
    VexilManager manager(Config(), backend);
    // Sent without parameters, hence the empty block; the text is type, message, a space and a
    // line break, then the trace.
    VexilManagerExtensions::SendException(manager, std::make_exception_ptr(MyError("boom")));
    VexilManagerExtensions::SendCrash(manager, std::make_exception_ptr(TracedError("bad", "at A\nat B")),
                                      Pairs{{"build", "9"}});
    ASSERT_EQ(backend->Calls.size(), 2u);
    EXPECT_EQ(backend->Calls[0].Type, "exception");
    EXPECT_EQ(backend->Calls[0].Body, "{}\n\nMyError: boom \nStackTrace is null");
    EXPECT_EQ(backend->Calls[1].Type, "crash");
    EXPECT_EQ(backend->Calls[1].Body, "{\"build\": \"9\"\n}\n\nTracedError: bad \nat A\nat B");
    EXPECT_THROW(VexilManagerExtensions::SendException(manager, nullptr), vanta::NullReferenceError);
    EXPECT_THROW(VexilManagerExtensions::Send(manager, "log", LogParametersPtr()), vanta::NullReferenceError);
}

TEST(VexilManagerTest, TheSilentDecoratorResolvesWhateverTheManagerDoes) {
    auto backend = std::make_shared<RecordingBackend>();
    backend->RejectWith = std::make_exception_ptr(VexilSendException("down"));
    auto manager = std::make_shared<VexilManager>(Config(), backend);
    // The same manager is used bare and wrapped, so the results can be compared: the backend's
    // rejected task and the exception thrown for an empty body both come out of the decorator as
    // resolved tasks.
    VexilManagerSilentDecorator silent(manager);
    EXPECT_EQ(silent.Send(LogEntry("log"))->Status(), ZeloTaskStatus::Resolved);
    // An empty body makes the transport raise at once.
    EXPECT_THROW(manager->Send(std::vector<std::uint8_t>{}, std::nullopt, std::nullopt),
                 vanta::ArgumentError);
    EXPECT_EQ(silent.Send(std::vector<std::uint8_t>{}, std::nullopt, std::nullopt)->Status(),
              ZeloTaskStatus::Resolved);
    EXPECT_THROW(VexilManagerSilentDecorator(nullptr), vanta::ArgumentNullError);
}

TEST(VexilManagerTest, AnEntryArrivesAtTheServiceAsTheHeaderBlockAndTheCleanedLog) {
    httptest::CollectorServer collector("/addlog");
    // Manager and backend share one config: the manager passes on its project and version, the
    // backend uses its address and size limit.
    auto config =
        std::make_shared<VexilConfig>(collector.Url("/addlog"), "Daxcarvella", 2048000, false, true, "2.0");
    VexilManager manager(config, std::make_shared<VexilHttpBackend>(config, collector.Connection));
    // `uid` moves to the query with its space as %20, `logtype` stays in the block next to the
    // version, and the tab is removed by the backend after the manager has built the text.
    auto task =
        VexilManagerExtensions::Send(manager, "Error", "Null\treference\nat Game.Update",
                                     Pairs{{"uid", "user 1"}, {"build", "1.4"}, {"logtype", "Error"}});
    ASSERT_TRUE(collector.Await(task));
    EXPECT_EQ(task->Status(), ZeloTaskStatus::Resolved);
    auto seen = collector.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Target, "/addlog?v=2&project=Daxcarvella&type=Error&uid=user%201&version=2.0");
    EXPECT_EQ(seen[0].Body, "{\"build\": \"1.4\",\n\"logtype\": \"Error\",\n\"version\": \"2.0\"\n}\n\n"
                            "Nullreference\nat Game.Update");
}

} // namespace
