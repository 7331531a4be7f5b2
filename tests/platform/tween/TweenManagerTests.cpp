/*
 * Steps a TweenManager by hand and checks its calls by id and by target, and what callbacks may do
 * during an update. Linear starts a tween on a local float, the fixture's Step advances the
 * installed manager, and the float then shows how far the tween came. Durations are one second and
 * most steps are eighths or quarters, which binary floats hold exactly, so values can be compared
 * with EXPECT_EQ. The last test makes its own manager, to see what its end does to handles still
 * held.
 */
#include "TweenFixture.h"

#include "platform/core/Errors.h"
#include "platform/tween/Sequence.h"
#include "tests/support/LogCapture.h"

#include <iostream>
#include <string>
#include <vector>

namespace vanta {
namespace {

using TweenManagerTests = testing::TweenFixture;

// The getter and setter hold a reference to value, so the float has to stay alive for as long as
// the tween can be updated.
std::shared_ptr<Tweener<float>> Linear(float& value, float end, float duration) {
    auto tween = Tween::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration);
    tween->SetEase(Ease::Linear);
    return tween;
}

TEST_F(TweenManagerTests, PlayRestartAndPauseById) {
    float a = 0, b = 0, other = 0;
    for (float* v : {&a, &b}) {
        auto tween = Linear(*v, 1, 1);
        // Without this a finished tween would be killed, as Crash is further down.
        tween->SetId("WheelsBroken").SetAutoKill(false);
        tween->Pause();
    }
    Linear(other, 1, 1)->SetId("Crash");

    Step(4, 0.125f);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(other, 0.5f);
    // The count covers tweens that changed state, not those that match the id, so the same call
    // again gives 0.
    EXPECT_EQ(_manager.Play("WheelsBroken"), 2);
    EXPECT_EQ(_manager.Play("WheelsBroken"), 0); // already playing
    Step(2, 0.125f);
    EXPECT_EQ(a, 0.25f);
    EXPECT_TRUE(_manager.IsTweening("WheelsBroken"));

    EXPECT_EQ(_manager.Restart("WheelsBroken"), 2);
    EXPECT_EQ(_manager.Pause("WheelsBroken"), 2);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    // Crash has now been given 0.5 + 0.25 + 0.5 seconds, past its duration, while the restarted
    // pair stays paused at the start.
    Step(4, 0.125f);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(other, 1.0f);
    EXPECT_FALSE(_manager.IsTweening("Crash"));
    EXPECT_EQ(_manager.Play("nothing"), 0);
}

TEST_F(TweenManagerTests, CompleteAndKillById) {
    float a = 0, b = 0;
    bool completed = false;
    Linear(a, 1, 1)->SetId("x").OnComplete([&] { completed = true; });
    Linear(b, 1, 1)->SetId("y");
    Step(1);
    EXPECT_EQ(_manager.Complete("x"), 1);
    EXPECT_TRUE(completed);
    EXPECT_EQ(a, 1.0f);
    // Completing x also ended it, so nothing is left to kill under that id.
    EXPECT_EQ(_manager.Kill("x"), 0);
    EXPECT_EQ(_manager.Kill("y"), 1);
    EXPECT_FALSE(_manager.IsTweening("y"));
    Step(1);
    EXPECT_EQ(_manager.ActiveCount(), 0u);
}

TEST_F(TweenManagerTests, CallbacksMayKillAndStartTweensDuringUpdate) {
    float a = 0, b = 0, c = 0, d = 0;
    std::shared_ptr<Tweener<float>> started;
    auto ta = Linear(a, 1, 1);
    auto tb = Linear(b, 1, 1);
    auto tc = Linear(c, 1, 1);
    // b kills the tweens before and after it, and starts a new one, all within one frame.
    tb->OnUpdate([&] {
        ta->Kill();
        tc->Kill();
        // The callback runs on each update of b, and the check keeps the second step from starting
        // another tween on d.
        if (!started) {
            started = Linear(d, 1, 1);
        }
    });
    Step(1, 0.25f);
    EXPECT_EQ(a, 0.25f); // advanced before it was killed
    EXPECT_EQ(b, 0.25f);
    EXPECT_EQ(c, 0.0f); // killed before its turn
    EXPECT_EQ(d, 0.0f); // waits for the next frame
    // The two left are b and the newly started tween.
    EXPECT_EQ(_manager.ActiveCount(), 2u);
    Step(1, 0.25f);
    EXPECT_EQ(d, 0.25f);
    EXPECT_EQ(a, 0.25f);
}

TEST_F(TweenManagerTests, ATweenKillingItselfFromItsCallbacksStopsThere) {
    float x = 0;
    int updates = 0;
    std::shared_ptr<Tweener<float>> tween = Linear(x, 1, 1);
    // Each loop takes four steps of 0.25. On the fourth the step callback kills the tween before
    // OnUpdate would run, so updates stops at 3 and the other two loops never start.
    tween->SetLoops(3).OnStepComplete([&] { tween->Kill(); }).OnUpdate([&] { ++updates; });
    Step(10, 0.25f);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(tween->IsActive());
}

TEST_F(TweenManagerTests, AFailingCallbackIsLoggedAndTheOthersGoOn) {
    float a = 0, b = 0;
    std::vector<std::string> logged;
    {
        vanta::testing::LogCapture capture([&](const std::string& message, LogType type) {
            if (type == LogType::Exception) {
                logged.push_back(message);
            }
        });
        Linear(a, 1, 1)->OnUpdate([] { throw InvalidOperationError("broken callback"); });
        // Created after the failing tween, so it shows that the update goes on past the exception.
        Linear(b, 1, 1);
        Step(1, 0.25f);
    }
    EXPECT_EQ(b, 0.25f);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("broken callback"), std::string::npos);
}

TEST_F(TweenManagerTests, UpdateCannotBeCalledFromACallback) {
    float x = 0;
    bool refused = false;
    Linear(x, 1, 1)->OnUpdate([&] {
        // Caught inside the callback, as the manager would otherwise log the exception and the
        // test could not see it.
        try {
            _manager.Update(0.1f);
        } catch (const InvalidOperationError&) {
            refused = true;
        }
    });
    Step(1, 0.25f);
    EXPECT_TRUE(refused);
    EXPECT_EQ(x, 0.25f);
}

TEST_F(TweenManagerTests, KillAllAndKillByTarget) {
    float a = 0, b = 0, c = 0;
    int owner = 0;
    Linear(a, 1, 1)->SetTarget(&owner);
    Linear(b, 1, 1)->SetTarget(&owner);
    Linear(c, 1, 1);
    EXPECT_EQ(_manager.KillByTarget(&owner), 2);
    // The tween on c has no target, yet a null target does not match it.
    EXPECT_EQ(_manager.KillByTarget(nullptr), 0);
    // Passing true completes the tweens before they go, so c jumps to its end value.
    EXPECT_EQ(_manager.KillAll(true), 1);
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(_manager.ActiveCount(), 0u);
}

TEST(TweenManagerLifetime, ADestroyedManagerLeavesItsHandlesInactiveWithoutCallbacks) {
    float x = 0, y = 0;
    bool killed = false;
    std::shared_ptr<Tweener<float>> tween, child;
    TweenManager* previous = &TweenManager::Current();
    {
        TweenManager manager;
        ScopedInstall<TweenManager> scope(manager);
        EXPECT_EQ(&TweenManager::Current(), &manager);
        tween = Linear(x, 1, 1);
        tween->OnKill([&] { killed = true; });
        child = Linear(y, 1, 1);
        // The child now belongs to a sequence, so its handle has to go inactive through its
        // parent.
        Sequence::Create()->Append(child);
    }
    EXPECT_EQ(&TweenManager::Current(), previous);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_FALSE(child->IsActive());
    EXPECT_FALSE(killed);
}

} // namespace
} // namespace vanta
