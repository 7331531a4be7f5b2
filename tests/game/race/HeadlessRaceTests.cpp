#include "RaceFixture.h"

#include "game/race/CameraManager.h"
#include "game/race/CarMovement.h"
#include "game/race/CollectableItem.h"
#include "game/race/ItemsCollector.h"
#include "game/race/PlayerController.h"
#include "platform/animation/Animator.h"
#include "platform/render/CameraBrain.h"
#include "sdk/tasks/ZeloTasks.h"

namespace {

using korvane::tessel::zelotasks::ZeloTaskStatus;

// A whole race on the test track, as the level flow runs it: intro camera, race, final camera
// and closing glide, with the player's drags scripted on the null front.
class HeadlessRaceTest : public RaceTest {
protected:
    void SetUp() override {
        Load("RaceTest");
        for (CollectableItem* item : Engine->FindObjectsOfType<CollectableItem>()) {
            if (item->Points() >= 1) {
                PossiblePoints += item->Points();
            }
        }
    }
    std::string Shown(const std::string& part) {
        std::string shown;
        for (const auto& child : Object("PlayerCar/Body/Model/Chassis/Parts/" + part).Children()) {
            if (child->Name().rfind("Tune", 0) == 0 && child->ActiveSelf()) {
                shown += (shown.empty() ? "" : " ") + child->Name();
            }
        }
        return shown;
    }
    bool Dirty(const std::string& part) {
        return Object("PlayerCar/Body/Model/Chassis/Parts/" + part + "/Dirt").ActiveSelf();
    }
    // Drags from the middle of the screen to screenX, past the first items.
    void DragTo(float screenX) {
        Front.Wait(50).Down({540, 900});
        for (int step = 1; step <= 10; ++step) {
            Front.Move({540 + (screenX - 540) * step / 10.0f, 900});
        }
        Front.Up();
    }
    // Runs frames until the task has finished, for at most the given seconds.
    void RunUntilDone(const korvane::tessel::zelotasks::IZeloTaskPtr<>& task, float seconds) {
        for (int frame = 0; frame < seconds * 60 && task->Status() == ZeloTaskStatus::Pending; ++frame) {
            Engine->Frame();
        }
    }

    int PossiblePoints = 0;
};

TEST_F(HeadlessRaceTest, SteeringRightCollectsTheGoodItemsAndWins) {
    auto& cameras = Get<CameraManager>("Cameras");
    cameras.SwitchToMain();
    // Configured sensitivity 1.2: three quarters of half the screen moves the target to 0.9.
    DragTo(945);
    auto race = Get<PlayerController>("PlayerCar").StartMovement(Scene.Token());
    RunUntilDone(race, 8);
    ASSERT_EQ(race->Status(), ZeloTaskStatus::Resolved);
    auto& controller = Get<PlayerController>("PlayerCar");
    EXPECT_EQ(controller.RaceState(), RaceState::Win);
    EXPECT_NEAR(Object("PlayerCar").GetTransform().Position().x, 0.9, 0.01);
    EXPECT_NEAR(Object("PlayerCar").GetTransform().Position().z, 58.6, 0.5);
    EXPECT_EQ(Get<CarMovement>("PlayerCar").Speed(), 0);

    // Paint 2, tune and wash were driven through; the mud and the barrel were passed by.
    EXPECT_EQ(PossiblePoints, 15);
    EXPECT_EQ(Get<ItemsCollector>("PlayerCar/Collector").CollectedPoints(), 15);
    EXPECT_EQ(Shown("Body"), "Tune0_Blue");
    EXPECT_EQ(Shown("Bonnet"), "Tune1_Blue");
    EXPECT_EQ(Shown("Headlights"), "Tune1_White");
    EXPECT_EQ(Shown("Wheel_LF"), "Tune0_White");
    EXPECT_FALSE(Dirty("Body"));
    EXPECT_FALSE(Object("PlayerCar/Body/Model/Effects/CrashEffects").ActiveSelf());
    EXPECT_NE(Engine->Find("Barrel"), nullptr);

    cameras.SwitchToFinal();
    auto final = controller.PlayFinal(PossiblePoints, Scene.Token());
    RunUntilDone(final, 2);
    ASSERT_EQ(final->Status(), ZeloTaskStatus::Resolved);
    EXPECT_EQ(Get<vanta::Animator>("Finish").CurrentStateName(), "Win");
    const vanta::Transform& pose =
        Object("Finish").GetTransform().Find("FinalPose")->GetSceneObject().GetTransform();
    EXPECT_LT(vanta::Vector3::Distance(Object("PlayerCar/Body").GetTransform().Position(), pose.Position()),
              1e-3);
    EXPECT_EQ(Get<vanta::CameraBrain>("Cameras/Brain").ActiveVirtualCamera(),
              &Get<vanta::VirtualCamera>("Cameras/Final"));
    EXPECT_TRUE(std::find(Logged.begin(), Logged.end(),
                          "Log: Possible: 15, Collected: 15, PointsToFail: 15") != Logged.end());
}

TEST_F(HeadlessRaceTest, SteeringLeftRunsThroughTheMudIntoTheBarrel) {
    DragTo(135);
    auto race = Get<PlayerController>("PlayerCar").StartMovement(Scene.Token());
    RunUntilDone(race, 8);
    ASSERT_EQ(race->Status(), ZeloTaskStatus::Resolved);
    EXPECT_EQ(Get<PlayerController>("PlayerCar").RaceState(), RaceState::Fail);
    // The barrel stands at z 40: the race ends there, far from the finish.
    EXPECT_NEAR(Object("PlayerCar").GetTransform().Position().z, 38.6, 0.5);
    EXPECT_EQ(Get<ItemsCollector>("PlayerCar/Collector").CollectedPoints(), 0);
    EXPECT_TRUE(Dirty("Body"));
    EXPECT_TRUE(Object("PlayerCar/Body/Model/Effects/CrashEffects").ActiveSelf());
    EXPECT_EQ(Get<vanta::Animator>("Finish").CurrentStateName(), "Idle");
}

} // namespace
