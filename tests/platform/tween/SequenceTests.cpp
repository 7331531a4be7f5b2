/*
 * Advances sequences by fixed time steps and checks values, callbacks and lifetime at chosen
 * moments on the timeline. The tweens read and write local variables through captured references,
 * so those variables must outlive the steps. Most steps are 0.125 or 0.25 seconds, which floats
 * hold exactly, so sums of steps can be compared without a tolerance.
 */
#include "TweenFixture.h"

#include "platform/core/Errors.h"
#include "platform/tween/Sequence.h"

#include <string>
#include <vector>

namespace vanta {
namespace {

class SequenceTests : public testing::TweenFixture {
protected:
    // Builds a tween on a caller's variable, which is held by reference. Linear easing keeps the
    // expected values simple: at half of the duration the value is halfway between start and end.
    std::shared_ptr<Tweener<float>> Linear(float& value, float end, float duration) {
        auto tween = Tween::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration);
        tween->SetEase(Ease::Linear);
        return tween;
    }
};

TEST_F(SequenceTests, JoinStartsWithThePreviousAndAppendAfterTheEnd) {
    float x = 0, y = 0;
    int completions = 0;
    auto sequence = Sequence::Create();
    // On the timeline x runs from 0 to 1 s, y from 0 to 0.5 s beside it, and x again from 1 to 1.5
    // s. Join does not move the end, because y finishes before x.
    sequence->Append(Linear(x, 1, 1)).Join(Linear(y, 4, 0.5f)).Append(Linear(x, 3, 0.5f));
    sequence->OnComplete([&] { ++completions; });
    EXPECT_EQ(sequence->Duration(), 1.5f);
    EXPECT_EQ(_manager.ActiveCount(), 1u); // the children belong to the sequence now

    Step(4, 0.125f);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, 4.0f);
    // Ten steps make 1.25 s, half of the last tween, so x is 1 + (3 - 1) * 0.5 = 2.
    Step(6, 0.125f);
    EXPECT_EQ(x, 2.0f); // the last tween took its start from where the first one ended
    EXPECT_TRUE(sequence->IsActive());
    EXPECT_FALSE(sequence->IsComplete());
    Step(2, 0.125f);
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(sequence->IsActive());
    // Steps past the end must not report completion a second time.
    Step(10);
    EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTests, InsertIntervalsAndCallbacksKeepTheirTimes) {
    float x = 0;
    std::vector<std::string> events;
    auto sequence = Sequence::Create();
    sequence->AppendCallback([&] { events.push_back("start x=" + std::to_string(static_cast<int>(x))); })
        .AppendInterval(0.5f)
        .AppendCallback([&] { events.push_back("half"); })
        .Insert(0.25f, Linear(x, 8, 0.5f))
        .AppendInterval(0.25f)
        .AppendCallback([&] { events.push_back("end x=" + std::to_string(static_cast<int>(x))); });
    EXPECT_EQ(sequence->Duration(), 1.0f);
    Step(3, 0.125f);
    EXPECT_EQ(events, (std::vector<std::string>{"start x=0"}));
    // At 0.375 s the inserted tween has run for 0.125 of its 0.5 s, so x is 8 * 0.25 = 2.
    EXPECT_EQ(x, 2.0f);
    Step(5, 0.125f);
    EXPECT_EQ(events, (std::vector<std::string>{"start x=0", "half", "end x=8"}));
}

TEST_F(SequenceTests, ChildDelayShiftsItOnTheTimeline) {
    float x = 0;
    auto sequence = Sequence::Create();
    auto delayed = Linear(x, 4, 0.5f);
    delayed->SetDelay(0.5f);
    sequence->Append(delayed);
    EXPECT_EQ(sequence->Duration(), 1.0f);
    Step(4, 0.125f);
    EXPECT_EQ(x, 0.0f);
    // At 0.75 s the delay of 0.5 s is over and half of the tween has run, so x is 2.
    Step(2, 0.125f);
    EXPECT_EQ(x, 2.0f);
}

TEST_F(SequenceTests, KillingTheSequenceKillsItsTweensWhereTheyStand) {
    float x = 0, y = 0;
    int kills = 0;
    auto first = Linear(x, 1, 1);
    auto second = Linear(y, 1, 1);
    first->OnKill([&] { ++kills; });
    second->OnKill([&] { ++kills; });
    auto sequence = Sequence::Create();
    sequence->Append(first).Append(second);
    Step(2, 0.25f);
    // At 0.5 s the first tween is halfway and the second has not begun. Both must still be killed
    // and report it, and neither value may move afterwards.
    sequence->Kill();
    Step(8, 0.25f);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_FALSE(first->IsActive());
    EXPECT_FALSE(second->IsActive());
    EXPECT_EQ(kills, 2);
}

TEST_F(SequenceTests, KillWithCompletionRunsEverythingToTheEnd) {
    float x = 0, y = 0;
    bool called = false;
    auto sequence = Sequence::Create();
    sequence->Append(Linear(x, 1, 1)).Append(Linear(y, 2, 1)).AppendCallback([&] { called = true; });
    Step(1, 0.25f);
    // Most of the timeline is still ahead at 0.25 s, so completing has to carry both tweens to
    // their ends and also run the callback.
    sequence->Kill(true);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 2.0f);
    EXPECT_TRUE(called);
}

TEST_F(SequenceTests, RestartRewindsTweensOnTheSameValueToTheFirstStart) {
    float x = 1;
    auto sequence = Sequence::Create();
    sequence->Append(Linear(x, 5, 1)).Append(Linear(x, 9, 1));
    sequence->SetAutoKill(false);
    // At 1.5 s the first tween has taken x from 1 to 5 and the second is halfway from 5 to 9,
    // hence 7.
    Step(6, 0.25f);
    EXPECT_EQ(x, 7.0f);
    // Both tweens write the same variable, so the rewind has to leave x at the first tween's
    // start, 1, and not at the second one's start, 5.
    sequence->Restart();
    EXPECT_EQ(x, 1.0f);
    Step(2, 0.25f);
    EXPECT_EQ(x, 3.0f); // the later tween, rewound, leaves the value to the running one
    Step(6, 0.25f);
    EXPECT_EQ(x, 9.0f);
}

TEST_F(SequenceTests, RestartLoopsReplayTheTimelineAndItsCallbacks) {
    float x = 0;
    int calls = 0, steps = 0;
    auto sequence = Sequence::Create();
    sequence->AppendCallback([&] { ++calls; }).Append(Linear(x, 2, 0.5f));
    sequence->SetLoops(3).OnStepComplete([&] { ++steps; });
    // Five steps make 0.625 s: one whole loop of 0.5 s and 0.125 s of the next, so x is 2 * 0.25 =
    // 0.5.
    Step(5, 0.125f);
    EXPECT_EQ(x, 0.5f); // second loop, a quarter in
    // Runs to 3.125 s, well past the 1.5 s that three loops take, so a fourth replay would show in
    // the counts.
    Step(20, 0.125f);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(x, 2.0f);
}

TEST_F(SequenceTests, ClosingGlideWithJoinedMoveAndRotationEndsOnThePose) {
    Vector3 position(0, 0, 0);
    Quaternion rotation = Quaternion::Euler(-90, 0, 90);
    const Vector3 endPosition(0.4f, 0, 120);
    const Quaternion endRotation = Quaternion::Euler(0, 30, 0);
    auto sequence = Sequence::Create();
    sequence
        ->Append(Tween::To([&] { return rotation; }, [&](Quaternion q) { rotation = q; }, endRotation, 1.0f))
        .Join(Tween::To([&] { return position; }, [&](Vector3 p) { position = p; }, endPosition, 1.0f));
    int frames = 0;
    // Move and rotation share the same second, so the loop must end after 60 default steps. The
    // rotation is compared by angle because its components carry rounding.
    while (sequence->IsActive() && !sequence->IsComplete()) {
        Step(1);
        ++frames;
    }
    EXPECT_EQ(frames, 60);
    EXPECT_EQ(position, endPosition);
    EXPECT_LT(Quaternion::Angle(rotation, endRotation), 0.01f);
}

TEST_F(SequenceTests, OnlyFreshTweensCanJoinAndOnlyBeforeTheSequenceRuns) {
    float x = 0;
    auto sequence = Sequence::Create();
    auto other = Sequence::Create();
    auto taken = Linear(x, 1, 1);
    other->Append(taken);
    auto started = Linear(x, 1, 1);
    started->Goto(0.1f);
    auto killed = Linear(x, 1, 1);
    killed->Kill();
    // A tween without an end leaves no time at which a following one could start, so it is
    // refused.
    auto endless = Linear(x, 1, 1);
    endless->SetLoops(-1);

    EXPECT_THROW(sequence->Append(nullptr), ArgumentNullError);
    EXPECT_THROW(sequence->Append(taken), ArgumentError);
    EXPECT_THROW(sequence->Append(started), ArgumentError);
    EXPECT_THROW(sequence->Append(killed), ArgumentError);
    EXPECT_THROW(sequence->Append(endless), ArgumentError);
    EXPECT_THROW(sequence->Append(sequence), ArgumentError);
    EXPECT_THROW(sequence->Insert(-1, Linear(x, 1, 1)), ArgumentOutOfRangeError);

    // A valid child and a single step put the sequence in motion. From then on even a fresh tween
    // or an interval is refused, with a different error type from the one for an unsuitable child.
    sequence->Append(Linear(x, 1, 1));
    Step(1);
    EXPECT_THROW(sequence->Append(Linear(x, 2, 1)), InvalidOperationError);
    EXPECT_THROW(sequence->AppendInterval(1), InvalidOperationError);
}

TEST_F(SequenceTests, NestedSequenceCannotContainItsParent) {
    auto outer = Sequence::Create();
    auto inner = std::make_shared<Sequence>();
    outer->Append(inner);
    // Accepting this would make each sequence part of the other, with no end to the nesting.
    EXPECT_THROW(inner->Append(outer), ArgumentError);
}

} // namespace
} // namespace vanta
