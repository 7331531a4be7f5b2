/*
 * Checks the contract between a CancellationTokenSource, its tokens and the callbacks registered
 * on them. Cancel runs the callbacks before it returns, so the tests can look at results right
 * after the call. Linked sources hang on their parents in the same way, which makes lifetime
 * matter: a source that is destroyed must leave neither a callback on its parent nor captured
 * objects behind.
 */
#include "platform/core/Cancellation.h"
#include "platform/core/Errors.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vanta;

TEST(Cancellation, CallbacksRunOnceInOrderAndLateRegistrationRunsAtOnce) {
    CancellationTokenSource source;
    std::vector<int> calls;
    auto token = source.Token();
    // The returned registration is dropped on purpose: that does not unregister the callback, as 1
    // and 2 still run. Dispose does, so 99 never appears.
    token.Register([&] { calls.push_back(1); });
    auto removed = token.Register([&] { calls.push_back(99); });
    token.Register([&] { calls.push_back(2); });
    removed.Dispose();
    source.Cancel();
    source.Cancel();
    // The source is already canceled, so Register runs the callback during this call instead of
    // storing it.
    token.Register([&] { calls.push_back(3); });
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceledError);
}

TEST(Cancellation, NoneTokenNeverCancelsAndIgnoresRegistrations) {
    auto token = CancellationToken::None();
    bool called = false;
    auto registration = token.Register([&] { called = true; });
    EXPECT_FALSE(token.CanBeCanceled());
    EXPECT_FALSE(registration.IsActive());
    EXPECT_FALSE(called);
}

TEST(Cancellation, CallbackErrorsAreAggregatedAfterAllCallbacksRan) {
    CancellationTokenSource source;
    bool laterRan = false;
    // The throwing callback is registered first, so laterRan proves that Cancel went on to the
    // next one before raising the collected error.
    source.Token().Register([] { throw InvalidOperationError("first"); });
    source.Token().Register([&] { laterRan = true; });
    try {
        source.Cancel();
        FAIL() << "expected AggregateError";
    } catch (const AggregateError& e) {
        ASSERT_EQ(e.InnerErrors().size(), 1u);
        EXPECT_EQ(ErrorMessage(e.InnerErrors()[0]), "first");
    }
    EXPECT_TRUE(laterRan);
}

TEST(Cancellation, LinkedSourceFollowsAnyParentAndMayOutliveNone) {
    CancellationTokenSource a, b;
    auto linked = CancellationTokenSource::CreateLinked({a.Token(), b.Token()});
    EXPECT_FALSE(linked->IsCancellationRequested());
    b.Cancel();
    EXPECT_TRUE(linked->IsCancellationRequested());

    CancellationTokenSource parent;
    auto shortLived = CancellationTokenSource::CreateLinked({parent.Token()});
    // Destroying the linked source must take its callback off the parent, or the Cancel below
    // would reach freed memory.
    shortLived.reset();
    parent.Cancel(); // must not touch the destroyed linked source
}

TEST(Cancellation, ASourceThatGoesReleasesWhatItsTokensCallbacksHold) {
    auto held = std::make_shared<int>(0);
    CancellationToken token;
    {
        CancellationTokenSource source;
        token = source.Token();
        token.Register([held] {});
        // One reference is held here and one by the stored callback's capture; the second must go
        // when the source does, although the token survives.
        EXPECT_EQ(held.use_count(), 2);
    }
    // The token lives on, but nothing can cancel it any more.
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_FALSE(token.IsCancellationRequested());
}
