/*
 * Exercises the collector's store, the reports read from it, and the parser that finds a crash
 * recording in a log body. Tests build requests with Event, Log and Crash, hand them to Store::Add
 * with a fixed time, and read them back as JSON through Store::Read and a function of
 * collector::reports. The store tests open files of their own, because refusal, reopening and the
 * size bound depend on the file's state. The report tests share one fixture that fills a fresh
 * store before each test, so its requests and the expected numbers must be changed together.
 */
#include "tools/collector/Store.h"

#include "tests/support/ScratchDirectory.h"
#include "tests/tools/collector/GameRequests.h"
#include "tools/collector/Received.h"
#include "tools/collector/Reports.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace {

using collector::Database;
using collector::Store;
using collector::StoreRefused;
using collectortest::Crash;
using collectortest::Event;
using collectortest::Log;
using Json = nlohmann::ordered_json;
using ::testing::HasSubstr;

// The smallest size bound used here. Tests that must not lose requests pass a larger one or store
// little.
constexpr std::uint64_t MiB = 1024 * 1024;
// 2026-01-01 10:00 UTC, in milliseconds.
constexpr std::int64_t DayOne = 1767261600000;
// Added to DayOne it gives 10:00 on the next day, so the daily report has two dates to tell apart.
constexpr std::int64_t Day = 24 * 3600 * 1000;

// Binary mode keeps the bytes unchanged for the before and after comparison. A file that cannot be
// opened reads as an empty string.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Takes a function or lambda that accepts a Database& and whose result converts to Json.
// CrashRecording returns an optional string instead, so the tests call store.Read directly for it.
template <typename Report> Json Read(Store& store, Report report) {
    return store.Read([&](Database& database) { return report(database); });
}

// The default filter names neither build nor platform and so counts the whole store.
Json Summary(Store& store, collector::reports::Filter filter = {}) {
    return Read(store, [&](Database& database) { return collector::reports::Summary(database, filter); });
}

// Each case prepares a file that fails for a different reason, then opens it as a Store. The
// refusal must name the file and the reason, and the file must keep its bytes, since it may belong
// to someone else.
TEST(CollectorStoreTest, AFileThatIsNotAStoreOfThisCollectorIsRefusedAndLeftAsItIs) {
    testsupport::ScratchDirectory dir("collector_refused");
    // The writer has closed its database by the time make returns, so the bytes read later are
    // those of a finished file.
    const auto make = [&](const std::string& name, auto write) {
        const auto file = dir.Path() / name;
        write(file);
        return file;
    };
    const struct {
        std::filesystem::path File;
        const char* Reason;
    } cases[] = {
        {make("text.sqlite", [](const auto& file) { std::ofstream(file) << std::string(4096, 'x'); }),
         "is not an SQLite database"},
        {make("foreign.sqlite",
              [](const auto& file) {
                  // A valid SQLite file whose only table is not one of the collector's: it opens
                  // as a database and can be refused only for its contents.
                  Database database(file);
                  database.Execute(
                      "CREATE TABLE prefs (key TEXT PRIMARY KEY, value); INSERT INTO prefs VALUES ('a', 1)");
              }),
         "is a database of another program"},
        {make("newer.sqlite",
              [](const auto& file) {
                  { Store store(file, MiB); }
                  // The store is closed by the inner braces first; then only the version number
                  // changes from what this collector wrote, so the refusal can come from nothing
                  // else.
                  Database(file).Execute("PRAGMA user_version = 2");
              }),
         "is a store of another version of the collector (schema 2, this one reads 1)"},
        {make("damaged.sqlite",
              [](const auto& file) {
                  {
                      // Twenty stacks of 3000 bytes, about 60 KB, stay far below the 8 MiB bound,
                      // so the entries remain and fill pages well past the first. The inner braces
                      // close the store before its file is rewritten.
                      Store store(file, 8 * MiB);
                      for (int i = 0; i < 20; ++i) {
                          store.Add(Log("u", "1.0.0", "Linux", "Error", "title " + std::to_string(i),
                                        std::string(3000, 's')),
                                    DayOne);
                      }
                  }
                  // Every page after the first few overwritten: the tables' pages no longer read.
                  std::string bytes = ReadBytes(file);
                  // The first 4096 bytes stay, so the file still begins with SQLite's header and
                  // is not mistaken for plain text. The fill needs a file of at least 4096 bytes,
                  // which the entries above provide.
                  std::fill(bytes.begin() + 4096, bytes.end(), '\xA5');
                  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
              }),
         "is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File.filename().string());
        const std::string before = ReadBytes(c.File);
        try {
            // The constructor itself has to throw. If it returns, ADD_FAILURE marks the test as
            // failed but lets the checks below and the remaining cases run.
            Store store(c.File, MiB);
            ADD_FAILURE() << "opened";
        } catch (const StoreRefused& refused) {
            EXPECT_THAT(refused.what(), HasSubstr(c.File.string() + " " + c.Reason));
            EXPECT_THAT(refused.what(), HasSubstr("refused, the file is left as it is"));
        }
        // Comparing whole contents also catches a small change, such as a switch of the journal
        // mode, which SQLite keeps in the file header. A "-wal" file beside it would be a trace of
        // the attempt too.
        EXPECT_EQ(ReadBytes(c.File), before);
        EXPECT_FALSE(std::filesystem::exists(c.File.string() + "-wal"));
    }
}

// The first store lives in an inner block, so it is closed before the second one opens the same
// file. The summary taken before closing must equal the one read afterwards.
TEST(CollectorStoreTest, WhatArrivedIsThereAgainAfterReopeningAndAnEmptyFileBecomesAStore) {
    testsupport::ScratchDirectory dir("collector_reopen");
    const auto file = dir.Path() / "collector.sqlite";
    // Leaves a file of zero bytes. SQLite treats that as an empty database, so it must be
    // accepted, unlike the text file in the refusal test.
    std::ofstream(file).close();
    Json before;
    {
        Store store(file, MiB);
        store.Add(Event("u1", "1.0.0", {{"type", "session_start"}, {"session_id/ui64", 1}}), DayOne);
        store.Add(Log("u1", "1.0.0", "Linux", "Error", "It broke", "  at Somewhere()"), DayOne);
        store.Add(Crash("u1", "1.0.0", "Linux", 0, "SIGSEGV (invalid memory access)"), DayOne);
        before = Summary(store);
    }
    // Also checked against literal counts, since two equally wrong summaries would still match
    // each other. One event, one log and one crash make three requests.
    EXPECT_EQ(before, (Json{{"players", 1},
                            {"sessions", 1},
                            {"events", 1},
                            {"logs", 1},
                            {"crashes", 1},
                            {"requests", 3},
                            {"dropped", 0}}));
    Store reopened(file, MiB);
    EXPECT_EQ(Summary(reopened), before);
    // The crash was the third request added to a new store, hence ID 3. Its recording must survive
    // reopening unchanged.
    EXPECT_EQ(
        reopened.Read([](Database& database) { return collector::reports::CrashRecording(database, 3); }),
        collectortest::Recording);
}

// Checks that the bound drops requests from the old end, that each dropped one is counted, and
// that a single request over the bound is still kept.
TEST(CollectorStoreTest, PastItsBoundTheOldestRequestsGoAndAreCountedButTheNewestStays) {
    testsupport::ScratchDirectory dir("collector_bound");
    const auto file = dir.Path() / "collector.sqlite";
    Store store(file, MiB);
    // Ten of these are 1000 KiB, just under the 1024 KiB bound before titles and the store's own
    // overhead, so at least one entry has to go.
    const std::string stack(100 * 1024, 's');
    for (int i = 0; i < 10; ++i) {
        store.Add(Log("u1", "1.0.0", "Linux", "Error", "entry " + std::to_string(i), stack), DayOne + i);
    }
    const Json summary = Summary(store);
    const int kept = summary.at("requests");
    // A range rather than an exact count, because how many fit depends on overhead. What must hold
    // exactly is that kept and dropped add up to the ten requests sent.
    EXPECT_GE(kept, 2);
    EXPECT_LE(kept, 9);
    EXPECT_EQ(summary.at("dropped"), 10 - kept);
    EXPECT_LE(store.UsedBytes(), MiB);
    const Json logs = Read(store, [](Database& database) { return collector::reports::Logs(database, {}); });
    // Titles differ, so each kept request gives one row. ASSERT stops the test here if the size is
    // wrong, before logs[0] is read.
    ASSERT_EQ(logs.size(), static_cast<std::size_t>(kept));
    EXPECT_EQ(logs[0].at("title"), "entry 9") << "the newest are kept";

    // A request larger than the whole bound stays alone; the file grows no further than it needs.
    store.Add(Log("u1", "1.0.0", "Linux", "Error", "huge", std::string(3 * MiB / 2, 'h')), DayOne + 10);
    // The ten earlier entries are all gone by now, those dropped in the loop and those dropped for
    // this one: dropped is 10 and only the new request remains.
    EXPECT_EQ(Summary(store).at("requests"), 1);
    EXPECT_EQ(Summary(store).at("dropped"), 10);
    EXPECT_LE(std::filesystem::file_size(file), 5 * MiB);
}

// Two players over two days: A on Linux plays build 1.0.0, crashes in level 1; B on Android plays
// 1.1.0, wins level 2, and its resent events carry their values as text.
class CollectorReportsTest : public ::testing::Test {
protected:
    // With 64 MiB nothing is dropped, so the reports see all 17 requests. GoogleTest constructs
    // the fixture anew for each test, so no test sees another's changes.
    CollectorReportsTest() : _store(_dir.Path() / "collector.sqlite", 64 * MiB) {
        // An end for session 0 with no matching start. It counts as an event but must appear
        // neither among the sessions nor in the session lengths.
        Add(DayOne, Event("A", "1.0.0",
                          {{"type", "session_end"}, {"session_id/ui64", 0}, {"session_duration/ui64", 0}}));
        Add(DayOne, Event("A", "1.0.0", {{"type", "session_start"}, {"session_id/ui64", 1}}));
        Add(DayOne, Event("A", "1.0.0", {{"type", "registration"}}));
        Add(DayOne, Log("A", "1.0.0", "Linux", "Error", "Endpoint 'publisher_site' is not configured", ""));
        Add(DayOne + Day,
            Event("A", "1.0.0",
                  {{"type", "session_end"}, {"session_id/ui64", 1}, {"session_duration/ui64", 45}}));
        // This session never gets an end, so it counts in the summary and on its day but falls in
        // no length bucket.
        Add(DayOne + Day, Event("A", "1.0.0", {{"type", "session_start"}, {"session_id/ui64", 2}}));
        Add(DayOne + Day, Event("A", "1.0.0", {{"type", "fps_count"}, {"fps/ui8", 58}}));
        Add(DayOne + Day + 1000, Event("A", "1.0.0", {{"type", "fps_count"}, {"fps/ui8", 60}}));
        Add(DayOne + Day + 2000, Crash("A", "1.0.0", "Linux", 1, "SIGSEGV (invalid memory access)"));
        Add(DayOne + Day, Event("B", "1.1.0", {{"type", "session_start"}, {"session_id/ui64", "1"}}));
        // Delivered twice: still one session.
        Add(DayOne + Day, Event("B", "1.1.0", {{"type", "session_start"}, {"session_id/ui64", "1"}}));
        Add(DayOne + Day,
            Event(
                "B", "1.1.0",
                {{"type", "user_progression"}, {"reason/td16", "won"}, {"last_played_level_id/ui32", "2"}}));
        // Two minutes after B's other events, so this frame rate lands in a minute of its own.
        Add(DayOne + Day + 120000, Event("B", "1.1.0", {{"type", "fps_count"}, {"fps/ui8", "30"}}));
        Add(DayOne + Day,
            Event("B", "1.1.0",
                  {{"type", "session_end"}, {"session_id/ui64", "1"}, {"session_duration/ui64", "4000"}}));
        Add(DayOne + Day,
            Log("B", "1.1.0", "Android", "Warning", "Low memory", "  at Textures.Load()\n  at Main()"));
        // Same title as the entry before it but five milliseconds later and with another stack, so
        // the report must show one title, a count of 2 and this stack as the last.
        Add(DayOne + Day + 5, Log("B", "1.1.0", "Android", "Warning", "Low memory", "  at Sounds.Load()\n"));
        // The empty last argument leaves out the recording, which A's crash has.
        Add(DayOne + Day, Crash("B", "1.1.0", "Android", 2, "terminate without an error", ""));
    }

    void Add(std::int64_t time, const collector::HttpRequest& request) { _store.Add(request, time); }
    // The :: is needed: inside the class this member hides the free Read of the same name.
    template <typename Report> Json Read(Report report) { return ::Read(_store, report); }

    // Declared before _store because the store's file lies in this directory: it exists before the
    // store opens and goes only after the store has closed.
    testsupport::ScratchDirectory _dir{"collector_reports"};
    Store _store;
};

// A sent 7 events, 1 log and 1 crash; B sent 5, 2 and 1. Together that is 12, 3 and 2, or 17
// requests. The sessions are A's 1 and 2 and B's 1, so 3.
TEST_F(CollectorReportsTest, TheSummaryCountsWhatTheStoreHoldsForEachBuildAndPlatform) {
    using collector::reports::Filter;
    // Filter holds the build, then the platform, and an empty one does not restrict. Build 1.1.0
    // on Linux matches no player, and the answer is zeros rather than an error.
    const struct {
        Filter Chosen;
        Json Expected;
    } cases[] = {
        {{},
         {{"players", 2},
          {"sessions", 3},
          {"events", 12},
          {"logs", 3},
          {"crashes", 2},
          {"requests", 17},
          {"dropped", 0}}},
        {{"1.1.0", {}},
         {{"players", 1},
          {"sessions", 1},
          {"events", 5},
          {"logs", 2},
          {"crashes", 1},
          {"requests", 8},
          {"dropped", 0}}},
        // B's statistics events name no platform: they count as B's, whose logs say Android.
        {{{}, "Android"},
         {{"players", 1},
          {"sessions", 1},
          {"events", 5},
          {"logs", 2},
          {"crashes", 1},
          {"requests", 8},
          {"dropped", 0}}},
        {{"1.1.0", "Linux"},
         {{"players", 0},
          {"sessions", 0},
          {"events", 0},
          {"logs", 0},
          {"crashes", 0},
          {"requests", 0},
          {"dropped", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Expected.dump());
        EXPECT_EQ(Summary(_store, c.Chosen), c.Expected);
    }
    // Each value comes once and sorted: Android precedes Linux although a Linux entry arrived
    // first.
    EXPECT_EQ(Read(collector::reports::Filters),
              (Json{{"builds", {"1.0.0", "1.1.0"}}, {"platforms", {"Android", "Linux"}}}));
}

TEST_F(CollectorReportsTest, TheChartsReadDaysSessionLengthsLevelsAndFrameRates) {
    // Day one has A's session 1. Day two has A's session 2 and B's session 1, whose start arrived
    // twice, so two players and two sessions.
    EXPECT_EQ(Read([](Database& database) { return collector::reports::Days(database, {}); }),
              (Json{{{"day", "2026-01-01"}, {"players", 1}, {"sessions", 1}},
                    {{"day", "2026-01-02"}, {"players", 2}, {"sessions", 2}}}));

    const Json lengths =
        Read([](Database& database) { return collector::reports::SessionLengths(database, {}); });
    ASSERT_EQ(lengths.size(), 9u);
    // Gathers only the buckets that hold something, so the empty ones need not be listed. A's 45
    // seconds fall in 30-60s, B's 4000 seconds exceed an hour's 3600.
    std::map<std::string, int> counted;
    for (const auto& bucket : lengths) {
        if (bucket.at("sessions") != 0) {
            counted[bucket.at("label")] = bucket.at("sessions");
        }
    }
    // Session 0's end, reported before anything was played, is not a session.
    EXPECT_EQ(counted, (std::map<std::string, int>{{"30-60s", 1}, {"1h+", 1}}));
    // The last bucket has no upper end, which the report gives as null.
    EXPECT_EQ(lengths.back().at("to"), nullptr);

    // A's crash is in level 1, B's win and crash are in level 2. The win carried its level as the
    // text "2" and must still land on the number 2.
    EXPECT_EQ(Read([](Database& database) { return collector::reports::Levels(database, {}); }),
              (Json{{{"level", 0}, {"reached", 2}, {"won", 0}, {"crashed", 0}},
                    {{"level", 1}, {"reached", 1}, {"won", 0}, {"crashed", 1}},
                    {{"level", 2}, {"reached", 1}, {"won", 1}, {"crashed", 1}}}));

    // Integer division cuts the time to its full minute. A's 58 and 60, one second apart, share
    // that minute and average 59.0 over 2 reports.
    const std::int64_t minute = (DayOne + Day) / 60000 * 60000;
    EXPECT_EQ(Read([](Database& database) { return collector::reports::FramesPerSecond(database, {}); }),
              (Json{{{"time", minute}, {"fps", 59.0}, {"reports", 2}},
                    {{"time", minute + 120000}, {"fps", 30.0}, {"reports", 1}}}));
}

TEST_F(CollectorReportsTest, LogTitlesComeByFrequencyWithTheirLastMessageAndCrashesWithTheirStacks) {
    // The two crashes are not listed among the log titles, so only two rows come back.
    const Json logs = Read([](Database& database) { return collector::reports::Logs(database, {}); });
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0].at("title"), "Low memory");
    EXPECT_EQ(logs[0].at("count"), 2);
    EXPECT_EQ(logs[0].at("logtype"), "Warning");
    EXPECT_EQ(logs[0].at("last").at("message"), "Low memory");
    // The entry was sent with a line break at the end of its stack; the report gives it without
    // one.
    EXPECT_EQ(logs[0].at("last").at("stack"), "  at Sounds.Load()");
    EXPECT_EQ(logs[0].at("last").at("platform"), "Android");
    EXPECT_EQ(logs[1].at("title"), "Endpoint 'publisher_site' is not configured");
    EXPECT_EQ(logs[1].at("last").at("stack"), "");

    const Json crashes = Read([](Database& database) { return collector::reports::Crashes(database, {}); });
    ASSERT_EQ(crashes.size(), 2u);
    // B's crash comes first although its time is two seconds earlier than A's: it was added later,
    // and the expected order follows arrival.
    const Json& a = crashes[1];
    EXPECT_EQ(a.at("what"), "SIGSEGV (invalid memory access)");
    EXPECT_EQ(a.at("level"), 1);
    EXPECT_EQ(a.at("scene"), "GameLevel_2");
    EXPECT_EQ(a.at("build"), "1.0.0");
    EXPECT_EQ(a.at("platform"), "Linux");
    EXPECT_EQ(a.at("time"), DayOne + Day + 2000);
    EXPECT_EQ(a.at("stack"), "carvella: vanta::Engine::Run()+0x2a\ncarvella: main+0x51");
    EXPECT_EQ(a.at("recording"), true);
    EXPECT_EQ(crashes[0].at("what"), "terminate without an error");
    EXPECT_EQ(crashes[0].at("recording"), false);

    // Asks by the ID a report gave out. An ID that is a log's, a crash's without a recording, or
    // not in the store gives nullopt rather than an exception.
    const auto recording = [&](std::int64_t id) {
        return _store.Read(
            [&](Database& database) { return collector::reports::CrashRecording(database, id); });
    };
    EXPECT_EQ(recording(a.at("id")), collectortest::Recording);
    EXPECT_EQ(recording(crashes[0].at("id")), std::nullopt) << "a crash without a recording";
    EXPECT_EQ(recording(logs[0].at("last").at("id")), std::nullopt) << "a log entry";
    EXPECT_EQ(recording(9999), std::nullopt);
}

// The recording starts after the "Recording of the level:" line. A last line "end" without its
// line break gets one, while a line cut in the middle, like "fra", stays as it is. Without the
// heading there is no recording, even if an "end" line follows.
TEST(CollectorReceivedTest, ARecordingEndsAtItsEndLineOrWhereTheBodyWasCut) {
    const struct {
        std::string Body;
        std::optional<std::string> Recording;
    } cases[] = {
        {"Crash: x \n\nRecording of the level:\nrecording 1\nbegin\nend\n", "recording 1\nbegin\nend\n"},
        {"Crash: x \n\nRecording of the level:\nrecording 1\nend", "recording 1\nend\n"},
        {"Crash: x \n\nRecording of the level:\nrecording 1\nframe\nfra", "recording 1\nframe\nfra"},
        {"Crash: x \nframe\nend\n", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(collector::CrashRecording(c.Body), c.Recording) << c.Body;
    }
}

} // namespace
