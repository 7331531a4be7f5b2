/*
 * Checks tweens that are described by data, grouped by id and started, restarted or paused through
 * one component. The fixture loads Car and keeps pointers to the car, its wheel and the component;
 * tests then let time pass with Seconds and compare local poses with values on the way and at the
 * end. One test builds its own definition to check colours.
 */
#include "AnimationFixture.h"

#include "platform/animation/TweenAnimation.h"
#include "platform/render/MeshRenderer.h"

#include <gmock/gmock.h>

namespace vanta::testing {
namespace {

// Compares axis by axis, so a failure shows which one is off. The tight default suits values at
// rest; samples taken while a tween runs pass a wider tolerance.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TweenAnimationTest : public AnimationTest {
protected:
    TweenAnimationTest() {
        Load("Car");
        car = engine->Find("Car");
        wheel = &engine->Find("Car/Wheel")->GetTransform();
        animation = car->GetComponent<TweenAnimation>();
    }
    SceneObject* car = nullptr;
    Transform* wheel = nullptr;
    TweenAnimation* animation = nullptr;
};

TEST_F(TweenAnimationTest, WaitsPausedUntilItsIdIsPlayed) {
    ASSERT_EQ(animation->Tweens().size(), 4u);
    Seconds(1);
    EXPECT_EQ(wheel->LocalPosition(), Vector3(1, 0.5f, 0));
    EXPECT_EQ(car->GetTransform().LocalScale(), Vector3::One());
    // The one set to play at once has been shaking all along.
    EXPECT_TRUE(animation->Tweens()[3]->IsPlaying());

    // The result is the number of tweens with that id: here the wheel's move and its turn. An
    // unknown id gives 0 and does not throw.
    EXPECT_EQ(animation->Play("WheelsBroken"), 2);
    Seconds(0.25f);
    // The wheel drops from 0.5 to 0.2, so 0.35 is half way after 0.25 s. The next check, at 0.75
    // s, is past the end.
    ExpectNear(wheel->LocalPosition(), {1, 0.35f, 0}, 0.01f);
    Seconds(0.5f);
    ExpectNear(wheel->LocalPosition(), {1, 0.2f, 0});
    EXPECT_NEAR(wheel->LocalEulerAngles().z, 30, 1e-3f);
    // Only that id moved.
    EXPECT_EQ(car->GetTransform().LocalScale(), Vector3::One());
    EXPECT_EQ(animation->Play("NoSuchId"), 0);
}

TEST_F(TweenAnimationTest, RestartThenPauseLeavesTheObjectAtItsStart) {
    animation->Play("WheelsBroken");
    Seconds(0.25f);
    EXPECT_LT(wheel->LocalPosition().y, 0.45f);

    EXPECT_EQ(animation->Restart("WheelsBroken"), 2);
    EXPECT_EQ(animation->Pause("WheelsBroken"), 2);
    // No time passes between Restart and this check, so the start pose must be put back by the
    // calls themselves and not by the next update.
    ExpectNear(wheel->LocalPosition(), {1, 0.5f, 0});
    EXPECT_NEAR(wheel->LocalEulerAngles().z, 0, 1e-3f);
    Seconds(1);
    ExpectNear(wheel->LocalPosition(), {1, 0.5f, 0});

    // And a completed run can be restarted and paused the same way.
    animation->Play("WheelsBroken");
    Seconds(1);
    ExpectNear(wheel->LocalPosition(), {1, 0.2f, 0});
    animation->Restart("WheelsBroken");
    animation->Pause("WheelsBroken");
    Seconds(0.5f);
    ExpectNear(wheel->LocalPosition(), {1, 0.5f, 0});
}

TEST_F(TweenAnimationTest, DelayAndEaseComeFromTheData) {
    animation->Play("Crash");
    Seconds(0.4f);
    EXPECT_EQ(car->GetTransform().LocalScale(), Vector3::One());
    Seconds(0.6f); // half way through an in-out curve: half the change
    ExpectNear(car->GetTransform().LocalScale(), {1.5f, 1.5f, 1.5f}, 0.02f);
    // That is 1.6 s in all. The scale was still 1 at 0.4 s because of the delay, passed 1.5 at 1.0
    // s and has now reached 2.
    Seconds(0.6f);
    ExpectNear(car->GetTransform().LocalScale(), {2, 2, 2});
}

TEST_F(TweenAnimationTest, ColourTweenRecoloursOnlyItsOwnRenderer) {
    auto shared = std::make_shared<Material>("Body", Color::White());
    SceneObject& left = engine->CreateObject("Left");
    left.AddComponent<MeshRenderer>().SetSharedMaterial(shared);
    SceneObject& right = engine->CreateObject("Right");
    right.AddComponent<MeshRenderer>().SetSharedMaterial(shared);
    TweenDefinition blush;
    blush.Id = "Blush";
    blush.Type = TweenAnimationType::Color;
    blush.EndColor = Color(1, 0, 0);
    blush.Duration = 0.5f;
    auto& animation = left.AddComponent<TweenAnimation>(std::vector<TweenDefinition>{blush});
    engine->Frame();
    Seconds(1);
    // Left now holds a material other than the shared one: its own is red while the shared one
    // stays white and right still points to it.
    EXPECT_EQ(left.GetComponent<MeshRenderer>()->SharedMaterial()->MainColor(), Color(1, 0, 0));
    EXPECT_EQ(shared->MainColor(), Color::White());
    EXPECT_EQ(right.GetComponent<MeshRenderer>()->SharedMaterial(), shared);
    EXPECT_EQ(animation.Tweens().size(), 1u);
}

TEST_F(TweenAnimationTest, DestroyedTargetStopsItsTweens) {
    animation->Play("WheelsBroken");
    engine->Destroy(*car);
    // Destroying is complete only after a frame has run, so the lookup comes after it.
    engine->Frame();
    EXPECT_EQ(engine->Find("Car"), nullptr);
    Seconds(1);
    // Zero also covers the shaking tween, which plays without being asked.
    EXPECT_EQ(Tweens.ActiveCount(), 0u);
}

} // namespace
} // namespace vanta::testing
