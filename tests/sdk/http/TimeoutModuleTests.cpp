/*
 * Tests a timeout that is driven from outside: a tick event makes it compare the current time with
 * the moment the wait began, and both are under the test's control here. Advancing the virtual
 * clock alone fires nothing; a tick or a read of TimeoutReached does the check. When the time is
 * up, the module raises its event once, turns inactive and keeps the reached flag until it is
 * reset or started again.
 */
#include "platform/core/Clock.h"
#include "platform/core/Errors.h"
#include "sdk/http/TimeoutModule.h"

#include <gtest/gtest.h>

using namespace korvane::tessel::network;

namespace {

class ScriptedTicks : public ITickProvider {
public:
    vanta::Event<>& OnTick() override { return _tick; }
    void Tick() { _tick.Invoke(); }

private:
    vanta::Event<> _tick;
};

// Keeps a reference to the clock, so the clock must outlive it.
class VirtualClockDate : public IDateProvider {
public:
    explicit VirtualClockDate(vanta::VirtualClock& clock) : _clock(clock) {}
    vanta::DateTime GetCurrentTime() override { return _clock.UtcNow(); }

private:
    vanta::VirtualClock& _clock;
};

// Exposes the protected restart of the wait.
class RefreshableTimeout : public TimeoutModuleBase {
public:
    RefreshableTimeout(std::shared_ptr<ITickProvider> ticks, std::shared_ptr<IDateProvider> date)
        : TimeoutModuleBase(std::move(ticks), std::move(date)) {}
    using TimeoutModuleBase::UpdateTime;
    int Starts = 0, Stops = 0;

protected:
    void StartInternal() override { ++Starts; }
    void StopInternal() override { ++Stops; }
};

class TimeoutModuleTest : public ::testing::Test {
protected:
    // Declared in this order because _date refers to _clock, and _module is built from _ticks and
    // _date.
    vanta::VirtualClock _clock;
    std::shared_ptr<ScriptedTicks> _ticks = std::make_shared<ScriptedTicks>();
    std::shared_ptr<VirtualClockDate> _date = std::make_shared<VirtualClockDate>(_clock);
    TimeoutModule _module{_ticks, _date};
    int _fired = 0;
    void SetUp() override {
        _module.OnTimeout() += [this] { ++_fired; };
    }
    void Advance(double milliseconds) { _clock.Advance(vanta::TimeSpan::FromMilliseconds(milliseconds)); }
};

TEST_F(TimeoutModuleTest, FiresOnTheFirstTickAtOrPastTheTimeout) {
    EXPECT_THROW(TimeoutModule(nullptr, _date), vanta::ArgumentNullError);
    EXPECT_THROW(TimeoutModule(_ticks, nullptr), vanta::ArgumentNullError);
    _module.SetTimeout(100);
    _module.Start();
    Advance(99.9);
    _ticks->Tick();
    EXPECT_EQ(_fired, 0);
    EXPECT_TRUE(_module.Active());
    // 99.9 + 0.1 reaches exactly 100 ms, and that already counts as timed out.
    Advance(0.1);
    _ticks->Tick();
    EXPECT_EQ(_fired, 1);
    EXPECT_FALSE(_module.Active());
    EXPECT_TRUE(_module.TimeoutReached());
    Advance(1000);
    _ticks->Tick();
    EXPECT_EQ(_fired, 1);
    _module.Reset();
    EXPECT_FALSE(_module.TimeoutReached());
}

TEST_F(TimeoutModuleTest, ZeroTimeoutFiresOnTheFirstTickAndDoubleStartIsRefused) {
    _module.Start();
    try {
        _module.Start();
        ADD_FAILURE() << "no error";
    } catch (const vanta::InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "TimeoutModule double start attempt");
    }
    _ticks->Tick();
    EXPECT_EQ(_fired, 1);
    // A new start clears the reached flag; reading it runs the check, which fires again.
    _module.Start();
    // Active must be read first, since reading TimeoutReached ends the wait.
    EXPECT_TRUE(_module.Active());
    EXPECT_TRUE(_module.TimeoutReached());
    EXPECT_EQ(_fired, 2);
}

TEST_F(TimeoutModuleTest, ReadingTimeoutReachedChecksTheTimeAndStopEndsTheWait) {
    _module.SetTimeout(50);
    _module.Start();
    EXPECT_FALSE(_module.TimeoutReached());
    Advance(50);
    // No tick is sent in this part, so the read alone finds the 50 ms elapsed and raises the
    // event.
    EXPECT_TRUE(_module.TimeoutReached());
    EXPECT_EQ(_fired, 1);

    _module.Start();
    EXPECT_FALSE(_module.TimeoutReached());
    _module.Stop();
    Advance(500);
    _ticks->Tick();
    EXPECT_EQ(_fired, 1);
    // With no wait running, reading the flag checks nothing, even though 500 ms is well past the
    // 50 ms limit.
    EXPECT_FALSE(_module.TimeoutReached());
    EXPECT_EQ(_ticks->OnTick().Count(), 0u);
}

TEST_F(TimeoutModuleTest, ClockMovingBackDoesNotEndTheWait) {
    _module.SetTimeout(10);
    _module.Start();
    // The elapsed time becomes -5000 ms, which is below 10 and must not be taken for a long wait.
    Advance(-5000);
    _ticks->Tick();
    EXPECT_EQ(_fired, 0);
    EXPECT_TRUE(_module.Active());
}

TEST(TimeoutModuleBaseTest, UpdateTimeRestartsTheWaitAndHooksRun) {
    vanta::VirtualClock clock;
    auto ticks = std::make_shared<ScriptedTicks>();
    RefreshableTimeout module(ticks, std::make_shared<VirtualClockDate>(clock));
    EXPECT_THROW(module.UpdateTime(), vanta::InvalidOperationError);
    module.SetTimeout(100);
    module.Start();
    clock.Advance(vanta::TimeSpan::FromMilliseconds(80));
    // Restarts the wait at 80 ms. At 160 ms only 80 have passed, so nothing is reached; at 180 ms
    // the full 100 have.
    module.UpdateTime();
    clock.Advance(vanta::TimeSpan::FromMilliseconds(80));
    EXPECT_FALSE(module.TimeoutReached());
    clock.Advance(vanta::TimeSpan::FromMilliseconds(20));
    EXPECT_TRUE(module.TimeoutReached());
    // UpdateTime runs neither hook: one Start and one expiry give one call each.
    EXPECT_EQ(module.Starts, 1);
    EXPECT_EQ(module.Stops, 1);
    try {
        module.UpdateTime();
        ADD_FAILURE() << "no error";
    } catch (const vanta::InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "Try to update TimeoutModule in passive state");
    }
}

} // namespace
