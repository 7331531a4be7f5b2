/*
 * Starts, pauses and resumes a SessionWatcher on a virtual clock and compares the session ends and
 * starts it reports. The watcher keeps the session number and its times in the Store, so starting
 * another one over the same Store plays the part of a restarted game. The fixture turns both
 * callbacks into lines in Reports, with times as Unix seconds. Tests move the clock with After and
 * name expected moments with At, counted in seconds from Start.
 */
#include "ServicesFixture.h"

#include "platform/core/Clock.h"
#include "services/SessionWatcher.h"

#include <gmock/gmock.h>

namespace {

using vanta::DateTime;
using vanta::TimeSpan;

const DateTime Start(2026, 3, 1, 10, 0, 0, 0, vanta::DateTimeKind::Utc);

std::string Unix(const DateTime& time) {
    // Integer division drops fractions of a second.
    return std::to_string((time - DateTime::UnixEpoch()).Ticks() / TimeSpan::TicksPerSecond);
}

// The watcher over the test's store and clock, with every report it makes kept as a line.
class SessionWatcherTest : public ServicesTest {
protected:
    // Clock is declared ahead of _clockScope, so it exists before it is installed and outlives the
    // installation.
    SessionWatcherTest() : _clockScope(Clock) {
        Clock.Set(Start);
        // Matches the running version, so a start does not count as an update, which would restart
        // the numbering.
        Store->SetString("lastBuildVersionKey", "1.0");
    }

    std::unique_ptr<SessionWatcher> StartWatcher() {
        ApplicationUpdatedService updated;
        // The callbacks write to the fixture, so a watcher must not outlive it.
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
    void After(double seconds) { Clock.Advance(TimeSpan::FromSeconds(seconds)); }
    static std::string At(double seconds) { return Unix(Start + TimeSpan::FromSeconds(seconds)); }

    vanta::VirtualClock Clock;
    std::vector<std::string> Reports;

private:
    vanta::ScopedClock _clockScope;
};

TEST_F(SessionWatcherTest, AFreshInstallEndsSessionZeroAndStartsSessionOne) {
    auto watcher = StartWatcher();
    // With no session stored, the number counts as 0: session 0 is closed with no length and 1
    // begins at the same moment.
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
        // Exactly 90 seconds keeps the session. At 91 it ends at the moment of the pause, so it
        // lasted 30 seconds, not 121.
        std::vector<std::string> Reports;
    } cases[] = {
        {90, {}},
        {91, {"end 1 at " + At(30) + " lasted 30", "start 2 last visit " + At(30)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.PauseSeconds);
        // Makes each pass a fresh install again, so the watcher below begins with session 1.
        Store->DeleteAll();
        Store->SetString("lastBuildVersionKey", "1.0");
        Clock.Set(Start);
        auto watcher = StartWatcher();
        // Drops the two lines of the start itself.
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
    // The result is discarded, so this watcher is gone at once and leaves session 1 in the store.
    StartWatcher();
    After(40);
    auto second = StartWatcher(); // session 2 begins at 40
    After(25);
    second->Pause();
    // A phone often ends a paused game without warning: the pause is stored durably at once.
    EXPECT_FALSE(Store->HasPendingChanges());
    second.reset();
    Reports.clear();
    After(600);
    auto watcher = StartWatcher();
    // Session 2 ran from 40 to its pause at 65, hence 25 seconds; the 600 seconds away do not
    // count.
    EXPECT_THAT(Reports,
                ::testing::ElementsAre("end 2 at " + At(65) + " lasted 25", "start 3 last visit " + At(65)));
    // The stored pause is used up by the start, so a later one cannot take it for its own.
    EXPECT_FALSE(Store->HasKey(SessionWatcher::LastPausedKey));
}

TEST_F(SessionWatcherTest, ANewVersionCountsSessionsAfresh) {
    StartWatcher();
    // Brings the stored number to 2, so the 0 and 1 expected below can only come from the version
    // change.
    StartWatcher();
    vanta::Application::SetInfo({"Carvella", "1.1"});
    Reports.clear();
    auto watcher = StartWatcher();
    EXPECT_THAT(Reports,
                ::testing::ElementsAre("end 0 at " + At(0) + " lasted 0", "start 1 last visit " + At(0)));
    // The application info outlasts this test, so the version is put back for the next ones.
    vanta::Application::SetInfo({"Carvella", "1.0"});
}

// The two keys are written together, so only a damaged store has one without the other; a
// clock set back makes the stored start lie in the future.
TEST_F(SessionWatcherTest, AnUnknownOrFutureSessionStartGivesANewSessionOfNoLength) {
    const struct {
        const char* Name;
        std::optional<std::string> StoredStart;
    } cases[] = {{"missing", std::nullopt}, {"text", "soon"}, {"fraction", "1.5"}, {"future", At(3600)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Set in each pass, because the watcher of the pass before has moved the number on to 8.
        Store->SetInt(SessionWatcher::SessionIdKey, 7);
        if (c.StoredStart) {
            Store->SetString(SessionWatcher::LastVisitStartedKey, *c.StoredStart);
        } else {
            Store->DeleteKey(SessionWatcher::LastVisitStartedKey);
        }
        Reports.clear();
        auto watcher = StartWatcher();
        EXPECT_THAT(Reports,
                    ::testing::ElementsAre("end 7 at " + At(0) + " lasted 0", "start 8 last visit " + At(0)));
        // The unusable start is replaced, so the next start can measure from a good one.
        EXPECT_EQ(Store->GetString(SessionWatcher::LastVisitStartedKey), At(0));
    }
    // The log is not cleared between passes, so this counts the warnings of all four cases
    // together.
    EXPECT_EQ(LoggedStartingWith("Warning: Session start").size(), 3u);
}

} // namespace
