/*
 * Checks how play is divided into numbered sessions and when the end of one and the start of the
 * next are reported. Building a watcher stands for a start of the game: it reads the last session
 * from the store, reports through two callbacks and writes the new session back. Watchers built in
 * turn over one store therefore act as restarts. Time moves only when a test sets or advances the
 * virtual clock, so the expected times are exact.
 */
#include "ServicesFixture.h"

#include "game/services/SessionWatcher.h"
#include "platform/core/Clock.h"

#include <gmock/gmock.h>

namespace {

using vanta::DateTime;
using vanta::TimeSpan;
using namespace std::string_literals;

const DateTime Start(2026, 3, 1, 10, 0, 0, 0, vanta::DateTimeKind::Utc);

std::string Unix(const DateTime& time) {
    return std::to_string((time - DateTime::UnixEpoch()).Ticks() / TimeSpan::TicksPerSecond);
}

// The watcher over the test's store and clock, with every report it makes kept as a line.
class SessionWatcherTest : public ServicesTest {
protected:
    SessionWatcherTest() : _clockScope(Clock) {
        Clock.Set(Start);
        // The same version the base fixture gives the application, so a start is not taken for the
        // first one of a new version, which would reset the session count.
        Store->SetString("lastBuildVersionKey", "1.0");
    }

    // The reports of a start are made while the watcher is being constructed, so tests can compare
    // Reports as soon as this returns. The callbacks hold the fixture's this pointer, so a watcher
    // must be gone before the fixture is.
    std::unique_ptr<SessionWatcher> StartWatcher() {
        ApplicationUpdatedService updated;
        return std::make_unique<SessionWatcher>(
            [this](int id, DateTime end, int duration) {
                Reports.push_back("end " + std::to_string(id) + " at " + Unix(end) + " lasted " +
                                  std::to_string(duration));
            },
            [this](int id, DateTime lastVisit) {
                Reports.push_back("start " + std::to_string(id) + " last visit " + Unix(lastVisit));
            },
            updated);
    }
    void Put(const std::string& key, const vanta::StoredValue& value) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            Store->SetString(key, *text);
        } else {
            Store->SetInt(key, std::get<std::int64_t>(value));
        }
    }
    void After(double seconds) { Clock.Advance(TimeSpan::FromSeconds(seconds)); }
    // Counts from Start, not from the clock's present time: following After(40) and After(25) the
    // present is At(65).
    static std::string At(double seconds) { return Unix(Start + TimeSpan::FromSeconds(seconds)); }

    vanta::VirtualClock Clock;
    std::vector<std::string> Reports;

private:
    vanta::ScopedInstall<vanta::IClock> _clockScope;
};

TEST_F(SessionWatcherTest, AFreshInstallEndsSessionZeroAndStartsSessionOne) {
    auto watcher = StartWatcher();
    EXPECT_THAT(Reports,
                ::testing::ElementsAre("end 0 at " + At(0) + " lasted 0", "start 1 last visit " + At(0)));
    EXPECT_EQ(watcher->SessionId(), 1);
    EXPECT_EQ(Store->GetInt(SessionWatcher::SessionIdKey), 1);
    EXPECT_EQ(Store->GetString(SessionWatcher::LastVisitStartedKey), At(0));
    EXPECT_FALSE(Store->HasPendingChanges());
}

TEST_F(SessionWatcherTest, APauseOfMoreThanNinetySecondsEndsTheSession) {
    const struct {
        double PauseSeconds;
        std::vector<std::string> Reports;
    } cases[] = {
        {90, {}},
        {91, {"end 1 at " + At(30) + " lasted 30", "start 2 last visit " + At(30)}},
    };
    // Both cases pause 30 seconds into session 1. Ninety seconds away is still the same session;
    // at 91 it ends, dated to the pause and not to the return at 121, so the time away does not
    // count as play.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.PauseSeconds);
        // The cases share one store, so the second would otherwise start from the session left by
        // the first.
        Store->DeleteAll();
        Store->SetString("lastBuildVersionKey", "1.0");
        Clock.Set(Start);
        auto watcher = StartWatcher();
        Reports.clear();
        After(30);
        watcher->Pause();
        After(c.PauseSeconds);
        watcher->Resume();
        EXPECT_EQ(Reports, c.Reports);
        EXPECT_EQ(watcher->SessionId(), c.Reports.empty() ? 1 : 2);
    }
}

TEST_F(SessionWatcherTest, AStartAfterEndingWhilePausedReportsThePauseAsTheLastVisit) {
    StartWatcher();
    After(40);
    auto second = StartWatcher(); // session 2 begins at 40
    After(25);
    second->Pause();
    // A phone often ends a paused game without warning: the pause is stored durably at once.
    EXPECT_FALSE(Store->HasPendingChanges());
    second.reset();
    Reports.clear();
    // The new start comes at 665, yet session 2 must end at 65, its stored pause, after 25 seconds
    // of play from 40.
    After(600);
    auto watcher = StartWatcher();
    EXPECT_THAT(Reports,
                ::testing::ElementsAre("end 2 at " + At(65) + " lasted 25", "start 3 last visit " + At(65)));
    EXPECT_FALSE(Store->HasKey(SessionWatcher::LastPausedKey));
}

TEST_F(SessionWatcherTest, ANewVersionCountsSessionsAfresh) {
    // Two starts bring the stored number to 2, so the reports of 0 and 1 below can come only from
    // the reset and not from counting on to 3.
    StartWatcher();
    StartWatcher();
    vanta::Application::SetInfo({"Carvella", "1.1"});
    Reports.clear();
    auto watcher = StartWatcher();
    EXPECT_THAT(Reports,
                ::testing::ElementsAre("end 0 at " + At(0) + " lasted 0", "start 1 last visit " + At(0)));
    vanta::Application::SetInfo({"Carvella", "1.0"});
}

// The two keys are written together, so only a damaged store has one without the other; a
// clock set back makes the stored start lie in the future. Whatever cannot be read is kept aside.
TEST_F(SessionWatcherTest, AnUnknownOrFutureSessionStartGivesANewSessionOfNoLength) {
    // The clock stands at Start in all cases, so the new session begins at At(0); a start that
    // cannot be used makes the old session end at that same time with length 0.
    const std::string endOfSeven = "end 7 at " + At(0) + " lasted 0",
                      startOfEight = "start 8 last visit " + At(0);
    const struct {
        const char* Name;
        vanta::StoredValue SessionId;
        std::optional<vanta::StoredValue> Start, Pause;
        std::vector<std::string> Reports;
        std::optional<std::pair<std::string, std::string>> KeptAside;
    } cases[] = {
        {"start missing", 7, std::nullopt, std::nullopt, {endOfSeven, startOfEight}, std::nullopt},
        {"start text",
         7,
         "soon",
         std::nullopt,
         {endOfSeven, startOfEight},
         std::pair{"LastVisitStarted"s, "soon"s}},
        {"start fraction",
         7,
         "1.5",
         std::nullopt,
         {endOfSeven, startOfEight},
         std::pair{"LastVisitStarted"s, "1.5"s}},
        {"start an integer",
         7,
         std::int64_t{5},
         std::nullopt,
         {endOfSeven, startOfEight},
         std::pair{"LastVisitStarted"s, "5"s}},
        {"start in the future", 7, At(3600), std::nullopt, {endOfSeven, startOfEight}, std::nullopt},
        {"pause text",
         7,
         At(-60),
         "later",
         {"end 7 at " + At(0) + " lasted 60", startOfEight},
         std::pair{"LastPaused"s, "later"s}},
        // Counted afresh, as after a new version.
        {"session number text",
         "seven",
         At(-60),
         std::nullopt,
         {"end 0 at " + At(0) + " lasted 0", "start 1 last visit " + At(0)},
         std::pair{"SessionIdKey"s, "seven"s}},
        {"session number negative",
         std::int64_t{-3},
         At(-60),
         std::nullopt,
         {"end 0 at " + At(0) + " lasted 0", "start 1 last visit " + At(0)},
         std::pair{"SessionIdKey"s, "-3"s}},
        {"session number too large",
         std::int64_t{1} << 40,
         At(-60),
         std::nullopt,
         {"end 0 at " + At(0) + " lasted 0", "start 1 last visit " + At(0)},
         std::pair{"SessionIdKey"s, std::to_string(std::int64_t{1} << 40)}},
    };
    // A readable start of At(-60) with an unreadable pause ends the session now, giving 60
    // seconds. An unusable session number discards even a readable start: the count goes back to 0
    // and the length is 0. The number 1 << 40 is in that group because session ids are reported as
    // int.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Store->DeleteAll();
        Store->SetString("lastBuildVersionKey", "1.0");
        Put(SessionWatcher::SessionIdKey, c.SessionId);
        if (c.Start) {
            Put(SessionWatcher::LastVisitStartedKey, *c.Start);
        }
        if (c.Pause) {
            Put(SessionWatcher::LastPausedKey, *c.Pause);
        }
        Reports.clear();
        Logged.clear();
        auto watcher = StartWatcher();
        EXPECT_EQ(Reports, c.Reports);
        EXPECT_EQ(Store->GetString(SessionWatcher::LastVisitStartedKey), At(0));
        EXPECT_FALSE(Store->HasKey(SessionWatcher::LastPausedKey));
        EXPECT_FALSE(Store->HasPendingChanges());
        if (c.KeptAside) {
            EXPECT_EQ(Store->GetString(c.KeptAside->first + ".damaged"), c.KeptAside->second);
            EXPECT_EQ(LoggedStartingWith("Warning: The stored " + c.KeptAside->first + " \"" +
                                         c.KeptAside->second + "\" is not ")
                          .size(),
                      1u);
        }
        // A start in the future could be read, so it gives length 0 without this warning; a
        // missing one warns though there is nothing to keep aside.
        const bool startUnknown = !c.Start || (c.KeptAside && c.KeptAside->first == "LastVisitStarted");
        EXPECT_EQ(LoggedStartingWith("Warning: The session start LastVisitStarted is unknown").size(),
                  startUnknown ? 1u : 0u);
    }
}

TEST_F(SessionWatcherTest, EachDifferentDamageKeepsItsOwnSideKey) {
    for (const char* start : {"soon", "soon", "later"}) {
        // Each start overwrites both keys with good values, so the damage is planted again in
        // every round.
        Store->SetInt(SessionWatcher::SessionIdKey, 7);
        Store->SetString(SessionWatcher::LastVisitStartedKey, start);
        StartWatcher();
    }
    // The second "soon" matches what is already kept and takes no new key; "later" differs and
    // must not overwrite it, so it goes to the next numbered key.
    EXPECT_EQ(Store->GetString("LastVisitStarted.damaged"), "soon");
    EXPECT_EQ(Store->GetString("LastVisitStarted.damaged.2"), "later");
    EXPECT_FALSE(Store->HasKey("LastVisitStarted.damaged.3"));
}

} // namespace
