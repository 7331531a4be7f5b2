/*
 * Checks when the gift countdown text is next due for a refresh, and that a refresh token is
 * cancelled by a newer start, by a stop or by the end of its showing.
 */
#include "game/screens/GiftCountdown.h"

#include <gtest/gtest.h>

namespace {

using vanta::TimeSpan;

TEST(GiftCountdownTest, TheNextTickFallsJustPastTheNextWholeSecondAndOnceASecondWhenOverdue) {
    const TimeSpan tick = TimeSpan::FromTicks(1);
    const struct {
        TimeSpan Left;
        TimeSpan Wait;
    } cases[] = {
        {TimeSpan::FromMilliseconds(90'400), TimeSpan::FromMilliseconds(400) + tick},
        // On a whole second the text still shows it: the change comes a tick later.
        {TimeSpan::FromSeconds(90), tick},
        {TimeSpan::FromMilliseconds(999), TimeSpan::FromMilliseconds(999) + tick},
        {TimeSpan::Zero(), TimeSpan::FromMilliseconds(GiftCountdownRefreshMilliseconds)},
        {TimeSpan::FromSeconds(-30.5), TimeSpan::FromMilliseconds(GiftCountdownRefreshMilliseconds)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GiftCountdown::NextTick(c.Left), c.Wait) << c.Left.TotalSeconds();
    }
}

TEST(GiftCountdownTest, ARefreshEndsWithItsShowingOrWhenStoppedAndANewOneEndsTheOld) {
    vanta::CancellationTokenSource showing;
    GiftCountdown countdown;
    const vanta::CancellationToken first = countdown.Start(showing.Token());
    const vanta::CancellationToken second = countdown.Start(showing.Token());
    // The showing is still live here, so only the second Start can have cancelled the first token.
    EXPECT_TRUE(first.IsCancellationRequested());
    EXPECT_FALSE(second.IsCancellationRequested());
    countdown.Stop();
    EXPECT_TRUE(second.IsCancellationRequested());
    const vanta::CancellationToken third = countdown.Start(showing.Token());
    // Comes last because a cancelled source stays cancelled.
    showing.Cancel();
    EXPECT_TRUE(third.IsCancellationRequested());
}

} // namespace
