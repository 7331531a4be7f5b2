/*
 * Checks how an animator changes between named states and poses child objects. The fixture loads
 * Finish and logs entered states through StateEntered, so a test sets triggers, steps frames, then
 * compares the current state and the order of entries. Setting a trigger only records it; the
 * change comes with a later frame.
 */
#include "AnimationFixture.h"

#include "platform/animation/Animator.h"

#include <gmock/gmock.h>

namespace vanta::testing {
namespace {

using ::testing::ElementsAre;

class AnimatorTest : public AnimationTest {
protected:
    AnimatorTest() {
        Load("Finish");
        animator = engine->Find("Finish")->GetComponent<Animator>();
        // The subscription is made after loading, and Idle turns up in the list only once Play
        // asks for it.
        animator->StateEntered += [this](const std::string& name) { entered.push_back(name); };
        flag = engine->Find("Finish/Flag") ? &engine->Find("Finish/Flag")->GetTransform() : nullptr;
    }
    Animator* animator = nullptr;
    Transform* flag = nullptr;
    std::vector<std::string> entered;
};

TEST_F(AnimatorTest, TriggerMovesToItsStateOnTheNextUpdateAndPoses) {
    ASSERT_NE(flag, nullptr);
    EXPECT_TRUE(animator->IsInState("Idle"));
    animator->SetTrigger("Win");
    EXPECT_TRUE(animator->IsInState("Idle"));
    engine->Frame();
    EXPECT_EQ(animator->CurrentStateName(), "Win");
    EXPECT_FALSE(animator->IsTriggerSet("Win"));
    EXPECT_TRUE(engine->Find("Finish/Confetti") != nullptr);

    // Half way through the state the flag is half way from where it was to the pose.
    engine->RunFrames(30);
    // The height runs from 2 to 4, so 3 is the midpoint, as 45 is of 0 to 90 degrees.
    EXPECT_NEAR(flag->LocalPosition().y, 3.0f, 0.02f);
    EXPECT_NEAR(flag->LocalEulerAngles().y, 45.0f, 0.5f);
    engine->RunFrames(40);
    EXPECT_EQ(flag->LocalPosition(), Vector3(0, 4, 0));
    EXPECT_NEAR(flag->LocalEulerAngles().y, 90.0f, 1e-3f);
    // Without a transition out the state holds.
    EXPECT_TRUE(animator->IsInState("Win"));
    EXPECT_THAT(entered, ElementsAre("Win"));
}

TEST_F(AnimatorTest, StateWithTimedTransitionMovesOnAfterItsDuration) {
    animator->SetTrigger("Fail");
    engine->Frame();
    EXPECT_TRUE(animator->IsInState("Fail"));
    engine->RunFrames(20);
    EXPECT_TRUE(animator->IsInState("Fail"));
    // This makes 32 frames after entry, against 20 above, so the timed change must fall between
    // those two counts.
    engine->RunFrames(12);
    EXPECT_TRUE(animator->IsInState("Rest"));
    EXPECT_EQ(flag->LocalScale(), Vector3(1, 0.5f, 1));
    EXPECT_THAT(entered, ElementsAre("Fail", "Rest"));
}

TEST_F(AnimatorTest, TriggersWaitUntilUsedOrReset) {
    animator->SetTrigger("Unknown");
    engine->RunFrames(3);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_TRUE(animator->IsTriggerSet("Unknown"));

    animator->SetTrigger("Win");
    animator->ResetTrigger("Win");
    engine->Frame();
    EXPECT_TRUE(animator->IsInState("Idle"));

    // Of two triggers set together the first listed transition wins; the other stays set and
    // fires on the next update.
    animator->SetTrigger("Fail");
    // Fail is set first and yet Win is taken, so the order of the calls does not decide.
    animator->SetTrigger("Win");
    engine->Frame();
    EXPECT_TRUE(animator->IsInState("Win"));
    engine->Frame();
    EXPECT_TRUE(animator->IsInState("Fail"));
    EXPECT_THROW(animator->Play("Nowhere"), ArgumentError);
    // Play switches at once: no frame runs before Idle is in the list.
    animator->Play("Idle");
    EXPECT_THAT(entered, ElementsAre("Win", "Fail", "Idle"));
}

} // namespace
} // namespace vanta::testing
