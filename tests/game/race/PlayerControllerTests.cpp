/*
 * Checks the damping step on its own, then takes the Garage car through a race: start, steering by
 * pointer, finish, crash, cancellation and closing glide. StartMovement and PlayFinal return tasks
 * that advance as engine frames run, so a test keeps the task, runs frames and compares its status
 * with the car's state. The race is ended by driving into the finish or by calling the trigger
 * handlers directly. The tokens come from the fixture's Scene source, and cancelling it ends a
 * pending task with a cancellation error.
 */
#include "RaceFixture.h"

#include "game/race/CarMovement.h"
#include "game/race/ItemsCollector.h"
#include "game/race/PlayerController.h"
#include "game/race/SmoothDamp.h"
#include "platform/animation/Animator.h"
#include "platform/core/Errors.h"
#include "platform/physics/Collider.h"
#include "sdk/tasks/ZeloTasks.h"

#include <cmath>

namespace {

using korvane::tessel::zelotasks::IZeloTaskPtr;
using korvane::tessel::zelotasks::ZeloTaskStatus;

// Rethrows the task's error to learn its type, since a status alone would not tell a cancellation
// from another failure. A task without an error, or with a different one, gives false.
bool IsCancellation(const IZeloTaskPtr<>& task) {
    try {
        task->ThrowIfError();
    } catch (const vanta::OperationCanceledError&) {
        return true;
    } catch (...) {
    }
    return false;
}

TEST(SmoothDampStep, FollowsTheDampedStepFormula) {
    struct Case {
        float current, target, velocity, smoothTime, deltaTime;
    };
    // The cases cover a start from rest, two speeds that point away from the target, and a smooth
    // time of zero.
    for (const Case& c : {Case{0, 1, 0, 0.2f, 1 / 60.0f}, Case{0.5f, -1.2f, 2, 0.2f, 1 / 60.0f},
                          Case{1, 1.2f, -3, 0.3f, 0.05f}, Case{0, 1, 0, 0, 1 / 60.0f}}) {
        // The reference is worked out in double. The floor of 0.0001 keeps omega finite when
        // smoothTime is 0: it becomes 20000 instead of a division by zero.
        double s = std::max<double>(c.smoothTime, 0.0001), omega = 2 / s, k = omega * c.deltaTime;
        double e = 1 / (1 + k + 0.48 * k * k + 0.235 * k * k * k);
        double change = c.current - c.target, temp = (c.velocity + omega * change) * c.deltaTime;
        double v = (c.velocity - omega * temp) * e, result = c.target + (change + temp) * e;
        // A step that would pass the target ends on it with no speed left. A target equal to the
        // current value falls under the second condition, so it counts as a downward move.
        if ((c.target - c.current > 0 && result > c.target) ||
            (c.target - c.current <= 0 && result <= c.target)) {
            result = c.target;
            v = 0;
        }
        // SmoothDamp writes the new speed back through this argument, so the case's value is
        // copied first.
        float velocity = c.velocity;
        EXPECT_NEAR(SmoothDamp(c.current, c.target, velocity, c.smoothTime, c.deltaTime), result, 1e-5)
            << c.current;
        EXPECT_NEAR(velocity, v, 1e-3) << c.current;
    }
}

TEST(SmoothDampStep, NeverOvershootsTheTarget) {
    float velocity = 100;
    // Here omega is 10 and temp is (100 - 10) * 0.1 = 9, so the free step would land near 3.95,
    // well past 1. Both the position and the speed are clamped.
    EXPECT_EQ(SmoothDamp(0, 1, velocity, 0.2f, 0.1f), 1.0f);
    EXPECT_EQ(velocity, 0.0f);
    // Already on the target but moving down: the free step would end below 1, so the position is
    // held and the speed dropped.
    velocity = -5;
    EXPECT_EQ(SmoothDamp(1, 1, velocity, 0.2f, 1 / 60.0f), 1.0f);
    EXPECT_EQ(velocity, 0.0f);
}

class PlayerControllerTest : public RaceTest {
protected:
    void SetUp() override {
        Load("Garage");
        // The tests count on these numbers: speed 12 covers 6 units in half a second, and with
        // sensitivity 1 a drag across half the screen moves the target by 1.
        Configs->GameConfigs.ControlSensitivity = 1;
        Configs->GameConfigs.PlayerSpeed = 12;
        Configs->GameConfigs.PointsToFail = 6;
    }
    PlayerController& Controller() { return Get<PlayerController>("PlayerCar"); }
    ItemsCollector& Collector() { return Get<ItemsCollector>("PlayerCar/Collector"); }
    void Collect(const std::string& item) { Collector().OnTriggerEnter(Get<vanta::Collider>(item)); }
    // Reports the collector's collider to the finish line directly, which ends the race without
    // driving there.
    void EnterFinish() {
        Get<ColliderHelper>("Finish/Line").OnTriggerEnter(Get<vanta::Collider>("PlayerCar/Collector"));
    }
};

TEST_F(PlayerControllerTest, NormalizedPointerRunsFromMinusOneToOneAcrossTheScreen) {
    // The fixture's screen is 1080 wide, so 810 gives 810 / 1080 * 2 - 1 = 0.5.
    for (auto [x, normalized] : {std::pair{0.0f, -1.0f}, std::pair{540.0f, 0.0f}, std::pair{1080.0f, 1.0f},
                                 std::pair{810.0f, 0.5f}}) {
        EXPECT_FLOAT_EQ(PlayerController::ConvertToNormalized(x), normalized) << x;
    }
}

TEST_F(PlayerControllerTest, RaceRunsUntilTheFinishAndThenStopsTheCar) {
    auto race = Controller().StartMovement(Scene.Token());
    EXPECT_EQ(Get<CarMovement>("PlayerCar").Speed(), 12);
    EXPECT_TRUE(Controller().IsControlActive());
    Seconds(0.5f);
    EXPECT_EQ(race->Status(), ZeloTaskStatus::Pending);
    // Thirty frames at speed 12 cover about 6 units. The tolerance is a little more than the 0.2
    // units of a single frame.
    EXPECT_NEAR(Object("PlayerCar").GetTransform().Position().z, 6, 0.3);
    // The finish stands at z 20: the real trigger ends the race.
    Seconds(1.5f);
    EXPECT_EQ(race->Status(), ZeloTaskStatus::Resolved);
    EXPECT_EQ(Controller().RaceState(), RaceState::Win);
    EXPECT_EQ(Get<CarMovement>("PlayerCar").Speed(), 0);
    EXPECT_FALSE(Controller().IsControlActive());
}

TEST_F(PlayerControllerTest, DragMovesTheTargetByTheNormalizedDistanceWithinItsLimits) {
    auto race = Controller().StartMovement(Scene.Token());
    Front.Down({540, 960}).Move({1080, 960});
    Engine->RunFrames(2);
    EXPECT_FLOAT_EQ(Controller().TargetX(), 1);
    // This drag is worth 2, which would take the target from 1 to 3; it is held at 1.2.
    Front.Up().Down({0, 960}).Move({1080, 960}).Up();
    Engine->RunFrames(4);
    EXPECT_FLOAT_EQ(Controller().TargetX(), 1.2f);
    // Two drags are needed to reach the other limit: the first goes from 1.2 to -0.8, the second
    // would give -2.8 and is held at -1.2.
    Front.Down({1080, 960}).Move({0, 960}).Up().Down({1080, 960}).Move({0, 960}).Up();
    Engine->RunFrames(6);
    EXPECT_FLOAT_EQ(Controller().TargetX(), -1.2f);
    Seconds(1.5f);
    EXPECT_NEAR(Object("PlayerCar").GetTransform().Position().x, -1.2, 0.01);
}

TEST_F(PlayerControllerTest, CarGlidesTowardsTheTargetAndTheBodyTurnsWithTheSideSpeed) {
    auto race = Controller().StartMovement(Scene.Token());
    Front.Down({540, 960}).Move({810, 960}).Up();
    Engine->RunFrames(3);
    Engine->RunFrames(3);
    vanta::Transform& car = Object("PlayerCar").GetTransform();
    const float x = car.Position().x;
    EXPECT_GT(x, 0);
    EXPECT_LT(x, 0.5f);
    // The body's turn follows the sideways speed, so it can be read back from two frames.
    const float before = car.Position().x;
    Engine->Frame();
    const float after = car.Position().x;
    const vanta::Quaternion body = Object("PlayerCar/Body").GetTransform().Rotation();
    // Euler(-90, 0, 90) is the body's rest pose. The turn is measured against it here, and at the
    // end of the test, with the sideways speed gone, the body must be back in it.
    EXPECT_GT(vanta::Quaternion::Angle(body, vanta::Quaternion::Euler(-90, 0, 90)), 0.5f);
    // The sideways speed is the distance moved in one frame over its duration. The bound is 2.5
    // degrees for each unit of that speed, with half as much again as margin.
    EXPECT_LT(vanta::Quaternion::Angle(body, vanta::Quaternion::Euler(-90, 0, 90)),
              std::fabs((after - before) / Engine->DeltaTime()) * 2.5f * 1.5f);
    Seconds(2);
    EXPECT_NEAR(car.Position().x, 0.5, 1e-3);
    EXPECT_LT(vanta::Quaternion::Angle(Object("PlayerCar/Body").GetTransform().Rotation(),
                                       vanta::Quaternion::Euler(-90, 0, 90)),
              0.1f);
}

TEST_F(PlayerControllerTest, PressThatBeganBeforeTheRaceDoesNotSteer) {
    Front.Down({540, 960});
    Engine->Frame();
    auto race = Controller().StartMovement(Scene.Token());
    // Had the earlier press counted, this move would have put the target at 1.
    Front.Move({1080, 960});
    Engine->RunFrames(2);
    EXPECT_FLOAT_EQ(Controller().TargetX(), 0);
    Front.Up().Down({540, 960}).Move({810, 960});
    Engine->RunFrames(3);
    EXPECT_FLOAT_EQ(Controller().TargetX(), 0.5f);
}

TEST_F(PlayerControllerTest, OnlyAPureCrashItemFailsTheRace) {
    auto race = Controller().StartMovement(Scene.Token());
    Collect("MudCrash");
    EXPECT_EQ(Controller().RaceState(), RaceState::Running);
    Collect("Crash");
    EXPECT_EQ(Controller().RaceState(), RaceState::Fail);
    // RaceState changes inside the trigger call, but the waiting task needs a frame to notice it
    // and stop the car.
    Engine->Frame();
    EXPECT_EQ(race->Status(), ZeloTaskStatus::Resolved);
    EXPECT_EQ(Get<CarMovement>("PlayerCar").Speed(), 0);
}

TEST_F(PlayerControllerTest, LaterOfCrashAndFinishInOneFrameDecides) {
    auto race = Controller().StartMovement(Scene.Token());
    // No frame runs between the two events, so the race has not yet acted on the first and the
    // last state written stands.
    Collect("Crash");
    EnterFinish();
    EXPECT_EQ(Controller().RaceState(), RaceState::Win);
    Controller().FailRace();
    EXPECT_EQ(Controller().RaceState(), RaceState::Fail);
}

TEST_F(PlayerControllerTest, CancellingTheRaceLeavesTheCarAsItWas) {
    auto race = Controller().StartMovement(Scene.Token());
    Seconds(0.3f);
    Scene.Cancel();
    // The task is cancelled within the Cancel call, with no frame run. The steps that stop the car
    // at a normal end are skipped, hence the speed of 12 and the active control below.
    EXPECT_TRUE(IsCancellation(race));
    EXPECT_EQ(Get<CarMovement>("PlayerCar").Speed(), 12);
    EXPECT_TRUE(Controller().IsControlActive());
    EXPECT_EQ(Controller().RaceState(), RaceState::Running);
}

TEST_F(PlayerControllerTest, FinalEndingIsChosenByThePointsMissed) {
    struct Case {
        int possible;
        const char* state;
    };
    // 5 points collected, PointsToFail 6.
    for (const Case& c : {Case{10, "Win"}, Case{11, "Fail"}, Case{4, "Win"}}) {
        // Load requires an empty log, so the line from the previous case has to go first. Loading
        // again also gives a collector with no points.
        Logged.clear();
        Load("Garage");
        Collect("Paint_1");
        // Leaves only what PlayFinal itself logs for the comparison below.
        Logged.clear();
        auto final = Controller().PlayFinal(c.possible, Scene.Token());
        Engine->Frame();
        EXPECT_EQ(Get<vanta::Animator>("Finish").CurrentStateName(), c.state) << c.possible;
        EXPECT_EQ(Logged, std::vector<std::string>{"Log: Possible: " + std::to_string(c.possible) +
                                                   ", Collected: 5, PointsToFail: 6"});
    }
}

TEST_F(PlayerControllerTest, ClosingGlideTakesTheBodyToTheFinalPoseInOneSecond) {
    auto final = Controller().PlayFinal(5, Scene.Token());
    const vanta::Transform& pose =
        Object("Finish").GetTransform().Find("FinalPose")->GetSceneObject().GetTransform();
    Seconds(0.5f);
    EXPECT_EQ(final->Status(), ZeloTaskStatus::Pending);
    // The two waits make 63 frames, just over the one second of the glide.
    Seconds(0.55f);
    EXPECT_EQ(final->Status(), ZeloTaskStatus::Resolved);
    const vanta::Transform& body = Object("PlayerCar/Body").GetTransform();
    EXPECT_LT(vanta::Vector3::Distance(body.Position(), pose.Position()), 1e-3);
    EXPECT_LT(vanta::Quaternion::Angle(body.Rotation(), pose.Rotation()), 0.1f);
    EXPECT_FALSE(pose.GetSceneObject().ActiveSelf());
}

TEST_F(PlayerControllerTest, CancellingTheGlideStopsTheBodyWhereItStands) {
    auto final = Controller().PlayFinal(5, Scene.Token());
    Seconds(0.5f);
    Scene.Cancel();
    EXPECT_TRUE(IsCancellation(final));
    // Kept as a value rather than a reference, because a reference would follow the body and the
    // comparison after the wait could not fail.
    const vanta::Vector3 stopped = Object("PlayerCar/Body").GetTransform().Position();
    Seconds(1);
    EXPECT_EQ(Object("PlayerCar/Body").GetTransform().Position(), stopped);
    EXPECT_GT(vanta::Vector3::Distance(stopped, vanta::Vector3{0, 0, 27}), 1);
}

} // namespace

namespace {

// Loads through the engine instead of the fixture's Load, so nothing is registered or injected.
// The error must arrive in the returned task, already rejected before another frame runs, rather
// than be thrown by StartMovement, and the car must not have begun to move.
TEST_F(RaceTest, RaceWithoutInjectionFailsWithAClearError) {
    Engine->LoadScene("Garage");
    Engine->Frame();
    auto race = Get<PlayerController>("PlayerCar").StartMovement({});
    EXPECT_EQ(race->Status(), ZeloTaskStatus::Rejected);
    EXPECT_THROW(race->ThrowIfError(), vanta::InvalidOperationError);
    EXPECT_EQ(Get<CarMovement>("PlayerCar").Speed(), 0);
}

} // namespace
