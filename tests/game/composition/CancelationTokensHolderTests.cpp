/*
 * Drives one holder through scene creation, cancellation and the end of the global token. The
 * steps share that holder, so their order matters.
 */
#include "game/context/CancelationTokensHolder.h"
#include "platform/core/Errors.h"

#include <gtest/gtest.h>

TEST(CancelationTokensHolder, SceneTokensFollowTheScenesAndTheGlobalToken) {
    vanta::CancellationTokenSource global;
    CancelationTokensHolder holder(global.Token());
    EXPECT_EQ(holder.GlobalToken(), global.Token());
    EXPECT_THROW(holder.SceneToken(), vanta::InvalidOperationError);
    holder.SceneTokenCancel(); // nothing to cancel yet

    holder.CreateSceneToken();
    // Held in a variable so that the check after the cancel looks at a token handed out earlier,
    // as scene code would keep it.
    auto first = holder.SceneToken();
    holder.SceneTokenCancel();
    EXPECT_TRUE(first.IsCancellationRequested());
    EXPECT_EQ(holder.SceneToken(), first) << "a cancelled token stays current until the next scene";

    holder.CreateSceneToken();
    auto second = holder.SceneToken();
    EXPECT_FALSE(second.IsCancellationRequested());
    holder.CreateSceneToken();
    EXPECT_TRUE(second.IsCancellationRequested()) << "a new scene cancels the previous token";

    // Taken before the global cancel, to show that it reaches a scene token already handed out.
    auto current = holder.SceneToken();
    global.Cancel();
    EXPECT_TRUE(current.IsCancellationRequested());
    // After the application token is gone every new scene token starts cancelled.
    holder.CreateSceneToken();
    EXPECT_TRUE(holder.SceneToken().IsCancellationRequested());
}
