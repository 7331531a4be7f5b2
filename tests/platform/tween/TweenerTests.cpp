/*
 * Checks what a single tween writes at each moment, along with its state and callbacks, through
 * easing, rounding, delays, loops, jumps and kills. Each tween reads its start through a getter
 * and writes through a setter, both bound to locals of the test, and registers with the fixture's
 * manager when it is created; Step then supplies the time. Steps of a sixteenth or a quarter are
 * exact in binary, so part-way values can be compared for equality. Frames of 1/60 are not, and
 * serve to show that ends are still hit exactly.
 */
#include "TweenFixture.h"

#include "platform/core/Errors.h"
#include "platform/tween/Tween.h"

#include <cmath>
#include <limits>
#include <vector>

namespace vanta {
namespace {

using TweenerTests = testing::TweenFixture;

// Binary-exact steps for checking values part-way.
constexpr float Sixteenth = 1.0f / 16.0f;

TEST_F(TweenerTests, FloatIntAndColourReachTheirEndExactlyWithFrameSteps) {
    float f = 0.1f;
    int i = 100;
    Color c = Color::White();
    int completions = 0;
    Tween::To([&] { return f; }, [&](float v) { f = v; }, 0.7f, 1.0f)->OnComplete([&] { ++completions; });
    Tween::To([&] { return i; }, [&](int v) { i = v; }, 150, 0.3f)->OnComplete([&] { ++completions; });
    Tween::To([&] { return c; }, [&](Color v) { c = v; }, Color(0, 1, 0), 1.0f)->OnComplete([&] {
        ++completions;
    });

    // The int tween lasts 0.3 seconds and is done after about 18 frames, hence one completion
    // here. The other two end on frame 60.
    Step(59);
    EXPECT_NE(f, 0.7f);
    EXPECT_EQ(i, 150);
    EXPECT_EQ(completions, 1);
    Step(1);
    EXPECT_EQ(f, 0.7f);
    EXPECT_EQ(c, Color(0, 1, 0));
    EXPECT_EQ(completions, 3);
    Step(10);
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(_manager.ActiveCount(), 0u);
}

TEST_F(TweenerTests, DefaultEasingIsOutQuadAndIntStepsAreRounded) {
    float f = 0;
    int i = 100;
    std::vector<int> shown;
    Tween::To([&] { return f; }, [&](float v) { f = v; }, 8.0f, 0.25f);
    Tween::To([&] { return i; }, [&](int v) { i = v; }, 150, 0.25f)->OnUpdate([&] { shown.push_back(i); });
    Step(2, Sixteenth);
    EXPECT_EQ(f, 6.0f); // 0.75 of the way at half time
    EXPECT_EQ(i, 138);  // 137.5 rounds away from zero
    Step(2, Sixteenth);
    // Out-quad gives 1 - (1 - t)^2, so the quarters are 0.4375, 0.75, 0.9375 and 1. Times 50 and
    // added to 100 that is 121.875, 137.5, 146.875 and 150 before rounding.
    EXPECT_EQ(shown, (std::vector<int>{122, 138, 147, 150}));
}

TEST_F(TweenerTests, VectorsAndRotationsReachTheirEnd) {
    Vector3 p;
    Vector2 a(3, 4);
    Quaternion q;
    const Quaternion end = Quaternion::Euler(0, 90, 0);
    Tween::To([&] { return p; }, [&](Vector3 v) { p = v; }, Vector3(1, 2, 3), 1.0f);
    Tween::To([&] { return a; }, [&](Vector2 v) { a = v; }, Vector2(-1, 0.3f), 1.0f);
    Tween::To([&] { return q; }, [&](Quaternion v) { q = v; }, end, 1.0f)->SetEase(Ease::Linear);
    Step(30);
    // Half of the 90 degree turn. Part-way rotations need a tolerance, but the end below is
    // compared exactly, so it must be written as given and not as an interpolated result.
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Identity()), 45.0f, 0.01f);
    Step(30);
    EXPECT_EQ(p, Vector3(1, 2, 3));
    EXPECT_EQ(a, Vector2(-1, 0.3f));
    EXPECT_EQ(q.x, end.x);
    EXPECT_EQ(q.y, end.y);
    EXPECT_EQ(q.w, end.w);
}

TEST_F(TweenerTests, AlphaFadeKeepsTheOtherChannelsAsTheyAreAtEachStep) {
    Color c(1, 0, 0, 1);
    Tween::ToAlpha([&] { return c; }, [&](Color v) { c = v; }, 0.0f, 1.0f)->SetEase(Ease::Linear);
    Step(8, Sixteenth);
    EXPECT_EQ(c, Color(1, 0, 0, 0.5f));
    c.g = 0.25f; // another tween changing the colour meanwhile
    Step(8, Sixteenth);
    // Green survives because each step reads the current colour and replaces only its alpha.
    // Reusing the colour from the start would put green back to 0.
    EXPECT_EQ(c, Color(1, 0.25f, 0, 0));
}

TEST_F(TweenerTests, KillLeavesTheValueWhereItStandsUnlessAskedToComplete) {
    float a = 0, b = 0;
    std::vector<std::string> events;
    auto ta = Tween::To([&] { return a; }, [&](float v) { a = v; }, 10.0f, 1.0f);
    ta->SetEase(Ease::Linear).OnComplete([&] { events.push_back("a complete"); }).OnKill([&] {
        events.push_back("a kill");
    });
    auto tb = Tween::To([&] { return b; }, [&](float v) { b = v; }, 10.0f, 1.0f);
    tb->SetEase(Ease::Linear).OnComplete([&] { events.push_back("b complete"); }).OnKill([&] {
        events.push_back("b kill");
    });
    Step(4, Sixteenth);

    // A quarter of the second has passed, so both stand at 2.5. A plain kill stays there and runs
    // only the kill callback; with true the tween first jumps to its end and runs the complete
    // callback.
    ta->Kill();
    tb->Kill(true);
    EXPECT_EQ(a, 2.5f);
    EXPECT_EQ(b, 10.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"a kill", "b complete", "b kill"}));
    EXPECT_FALSE(ta->IsActive());
    EXPECT_FALSE(ta->IsComplete());
    EXPECT_TRUE(tb->IsComplete());

    ta->Kill(true); // already killed: nothing more happens
    Step(20);
    EXPECT_EQ(a, 2.5f);
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(TweenerTests, RestartThenPauseLeavesTheValueAtTheStart) {
    float angle = 5;
    auto tween = Tween::To([&] { return angle; }, [&](float v) { angle = v; }, 90.0f, 0.5f);
    tween->SetAutoKill(false);
    Step(10);
    // Restart writes the start value straight away, so it is back at 5 before any further update,
    // and the pause then holds it there.
    tween->Restart();
    tween->Pause();
    EXPECT_EQ(angle, 5.0f);
    Step(60);
    EXPECT_EQ(angle, 5.0f);
    EXPECT_FALSE(tween->IsPlaying());

    tween->Play();
    Step(60);
    EXPECT_EQ(angle, 90.0f);
    EXPECT_TRUE(tween->IsComplete());
    EXPECT_TRUE(tween->IsActive()); // auto-kill off keeps it for the next restart
    tween->Restart();
    tween->Pause();
    EXPECT_EQ(angle, 5.0f);
}

TEST_F(TweenerTests, DelayWaitsAndTheStartIsReadWhenTheTweenBegins) {
    float x = 0;
    Tween::To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 1.0f)->SetEase(Ease::Linear).SetDelay(0.5f);
    Step(4, Sixteenth);
    x = 6; // changed during the delay: the tween starts from here
    // These steps use up the last of the half second of delay, so nothing has been written yet.
    Step(4, Sixteenth);
    EXPECT_EQ(x, 6.0f);
    Step(8, Sixteenth);
    // Half way from 6 to 10. A start read at creation would have given 5.
    EXPECT_EQ(x, 8.0f);
}

TEST_F(TweenerTests, RelativeEndAndSnapping) {
    float x = 5, y = 0;
    // Relative turns 3 into an offset from the start, so the end is 5 + 3 = 8.
    Tween::To([&] { return x; }, [&](float v) { x = v; }, 3.0f, 1.0f)->SetRelative();
    auto snapped = Tween::To([&] { return y; }, [&](float v) { y = v; }, 10.0f, 1.0f);
    snapped->SetSnapping().SetEase(Ease::Linear);
    Step(5, 0.07f);
    EXPECT_EQ(y, 4.0f); // 3.5 rounded
    Step(60);
    EXPECT_EQ(x, 8.0f);
    EXPECT_EQ(y, 10.0f);
}

TEST_F(TweenerTests, YoyoRunsBackAndEndsAtTheStart) {
    float x = 0;
    std::vector<float> values;
    int steps = 0;
    auto tween = Tween::To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 1.0f);
    tween->SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo)
        .OnUpdate([&] { values.push_back(x); })
        .OnStepComplete([&] { ++steps; });
    // Two loops of four quarters fill eight steps. The last two fall on a dead tween and add no
    // values. The turn at 10 appears once, and a step is reported both there and at the end.
    Step(10, 0.25f);
    EXPECT_EQ(values, (std::vector<float>{2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0}));
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(tween->IsActive());
}

TEST_F(TweenerTests, EndlessIncrementalLoopsGoOnAndCompleteAtTheEndOfTheCurrentLoop) {
    float x = 0;
    bool completed = false;
    auto tween = Tween::To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 1.0f);
    tween->SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental).OnComplete([&] { completed = true; });
    Step(10, 0.25f);
    // Two and a half loops of 10 each, since every loop starts where the last one ended.
    EXPECT_EQ(x, 25.0f);
    Step(32, 0.25f);
    EXPECT_EQ(x, 105.0f);
    // 42 quarter steps make 10.5 loops: ten finished and the eleventh half done.
    EXPECT_EQ(tween->CompletedLoops(), 10);
    EXPECT_TRUE(tween->IsPlaying());
    EXPECT_TRUE(std::isinf(tween->Duration()));

    // Endless loops have no final end to jump to, so completing finishes the eleventh loop, at 11
    // * 10.
    tween->Kill(true);
    EXPECT_EQ(x, 110.0f);
    EXPECT_TRUE(completed);
}

TEST_F(TweenerTests, RestartLoopsReportEachStepAndCompleteOnce) {
    float x = 0;
    int steps = 0, completions = 0;
    Tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.5f)
        ->SetLoops(3)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completions; });
    // Three loops take 1.5 of the 2 seconds stepped. The frames after that must not report
    // anything again.
    Step(20, 0.1f); // one big overshoot past the end as well
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(x, 1.0f);
}

TEST_F(TweenerTests, GotoJumpsKeepsThePlayingStateAndCompletesAtTheEnd) {
    float x = 0;
    bool completed = false;
    auto tween = Tween::To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 1.0f);
    tween->SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    tween->Pause();
    // Goto writes the value at once even while paused, and the tween stays paused, so the frames
    // below do not move it.
    tween->Goto(0.25f);
    EXPECT_EQ(x, 2.5f);
    EXPECT_EQ(tween->Elapsed(), 0.25f);
    Step(10);
    EXPECT_EQ(x, 2.5f);
    // Past the one second duration, so the time is held to the end and the tween completes without
    // being played.
    tween->Goto(5.0f);
    EXPECT_EQ(x, 10.0f);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(tween->IsActive());
}

TEST_F(TweenerTests, FrameTimesSummingJustShortOfTheEndByRoundingStillComplete) {
    float x = 0;
    auto tween = Tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.3f);
    Step(3, 0.1f); // three float tenths add up to a hair less than the float 0.3
    EXPECT_EQ(x, 1.0f);
    EXPECT_FALSE(tween->IsActive());
}

TEST_F(TweenerTests, ZeroDurationCompletesOnTheFirstStep) {
    int x = 1;
    Tween::To([&] { return x; }, [&](int v) { x = v; }, 7, 0.0f)->SetLoops(3, LoopType::Incremental);
    Step(1);
    // Without a duration all three loops finish in one step, each adding 7 - 1 = 6, so 1 + 3 * 6 =
    // 19.
    EXPECT_EQ(x, 19);
    EXPECT_EQ(_manager.ActiveCount(), 0u);
}

TEST_F(TweenerTests, BadArgumentsAreRejected) {
    auto get = [] { return 0.0f; };
    auto set = [](float) {};
    EXPECT_THROW(Tween::To<float>(nullptr, set, 1.0f, 1.0f), ArgumentNullError);
    EXPECT_THROW(Tween::To<float>(get, nullptr, 1.0f, 1.0f), ArgumentNullError);
    EXPECT_THROW(Tween::To<float>(get, set, 1.0f, -1.0f), ArgumentOutOfRangeError);
    EXPECT_THROW(Tween::To<float>(get, set, 1.0f, std::numeric_limits<float>::infinity()),
                 ArgumentOutOfRangeError);
    auto tween = Tween::To<float>(get, set, 1.0f, 1.0f);
    // Zero and anything below -1 are refused; -1 itself means endless.
    EXPECT_THROW(tween->SetLoops(0), ArgumentOutOfRangeError);
    EXPECT_THROW(tween->SetLoops(-2), ArgumentOutOfRangeError);
    EXPECT_THROW(tween->SetDelay(-0.1f), ArgumentOutOfRangeError);
    // The tween registered itself on creation, so adding it again is refused. The count of one
    // also shows that the rejected calls above left nothing behind.
    EXPECT_THROW(_manager.Add(tween), InvalidOperationError);
    EXPECT_EQ(_manager.ActiveCount(), 1u);
}

TEST_F(TweenerTests, AKilledHandleStaysSafeAndReleasesWhatTheTweenCaptured) {
    float x = 0;
    auto tween = Tween::To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 1.0f);
    std::weak_ptr<Tween> self = tween;
    // A callback holding the tween's own handle is a cycle that removal must break.
    tween->OnUpdate([tween] {});
    Step(6);
    float reached = x;
    tween->Kill();
    // Gives the manager a frame to drop the killed tween.
    Step(1);

    tween->Play();
    tween->Restart();
    tween->Goto(0.5f);
    tween->Complete();
    EXPECT_EQ(x, reached);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_FALSE(tween->IsPlaying());
    // This was the last handle outside the tween, so the weak pointer expires only if the manager
    // has let go and the callback holding its own copy was released.
    tween.reset();
    EXPECT_TRUE(self.expired());
}

} // namespace
} // namespace vanta
