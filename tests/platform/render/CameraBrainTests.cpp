#include "RenderFixture.h"

#include "platform/render/CameraBrain.h"

#include <gmock/gmock.h>

namespace vanta::testing {
namespace {

class CameraBrainTest : public RenderTest {
protected:
    CameraBrainTest() {
        SceneObject& main = engine->CreateObject("MainCamera");
        camera = &main.AddComponent<Camera>();
        brain = &main.AddComponent<CameraBrain>();
    }
    VirtualCamera& Virtual(const std::string& name, int priority, Vector3 position, bool active = true) {
        SceneObject& object = engine->CreateObject(name);
        object.GetTransform().SetPosition(position);
        auto& virtualCamera = object.AddComponent<VirtualCamera>();
        virtualCamera.SetPriority(priority);
        object.SetActive(active);
        return virtualCamera;
    }
    Vector3 CameraPosition() const { return camera->GetTransform().Position(); }

    Camera* camera;
    CameraBrain* brain;
};

TEST_F(CameraBrainTest, ShowsHighestPriorityThenMostRecentlyActivated) {
    EXPECT_EQ(CameraBrain::FindLiveCamera(), nullptr);
    VirtualCamera& intro = Virtual("Intro", 10, {0, 5, -10});
    VirtualCamera& race = Virtual("Race", 10, {0, 3, -6}, false);
    VirtualCamera& low = Virtual("Low", 5, {9, 9, 9});
    engine->Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), &intro);
    EXPECT_EQ(CameraPosition(), Vector3(0, 5, -10));

    // The switch the level makes: activate the race camera, deactivate the intro one. Both
    // orders of the two calls end on the race camera.
    race.GetSceneObject().SetActive(true);
    engine->Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), &race);
    intro.GetSceneObject().SetActive(false);
    engine->Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), &race);
    EXPECT_EQ(CameraPosition(), Vector3(0, 3, -6));

    // Re-activating the intro camera makes it the most recent of the tie.
    intro.GetSceneObject().SetActive(true);
    engine->Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), &intro);

    // A higher priority wins over recency; with the others gone the low one is shown.
    low.SetPriority(20);
    engine->Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), &low);
    low.SetPriority(5);
    intro.SetEnabled(false);
    race.GetSceneObject().SetActive(false);
    engine->Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), &low);
    EXPECT_EQ(CameraPosition(), Vector3(9, 9, 9));
}

TEST_F(CameraBrainTest, FollowsWithOffsetAndLooksAtTarget) {
    SceneObject& car = engine->CreateObject("Car");
    car.GetTransform().SetPosition({1, 0, 20});
    VirtualCamera& chase = Virtual("Chase", 10, {});
    chase.SetFollow(&car.GetTransform());
    chase.SetFollowOffset({0, 3, -6});
    chase.SetLookAt(&car.GetTransform());
    chase.SetLookAtOffset({0, 0, 4});
    chase.SetFieldOfView(50);
    engine->Frame();
    EXPECT_EQ(CameraPosition(), Vector3(1, 3, 14));
    Vector3 forward = camera->GetTransform().Forward();
    Vector3 wanted = Vector3(0, -3, 10).Normalized();
    EXPECT_NEAR(forward.x, wanted.x, 1e-5f);
    EXPECT_NEAR(forward.y, wanted.y, 1e-5f);
    EXPECT_NEAR(forward.z, wanted.z, 1e-5f);
    EXPECT_NEAR(camera->GetTransform().Up().y, std::sqrt(1 - wanted.y * wanted.y), 1e-5f);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 50);

    // The look-at point projects to the middle of the screen.
    Vector3 onScreen = camera->WorldToScreenPoint({1, 0, 24}, {1080, 1920});
    EXPECT_NEAR(onScreen.x, 540, 1e-2f);
    EXPECT_NEAR(onScreen.y, 960, 1e-2f);
    EXPECT_GT(onScreen.z, 0);

    car.GetTransform().SetPosition({-1, 0, 30});
    engine->Frame();
    EXPECT_EQ(CameraPosition(), Vector3(-1, 3, 24));
}

TEST_F(CameraBrainTest, BlendsBetweenCamerasOverDefaultBlend) {
    brain->SetDefaultBlend(1.0f);
    VirtualCamera& first = Virtual("First", 10, {0, 0, 0});
    VirtualCamera& second = Virtual("Second", 20, {10, 0, 0}, false);
    engine->Frame();
    EXPECT_EQ(CameraPosition(), Vector3(0, 0, 0));
    EXPECT_FALSE(brain->IsBlending());

    second.GetSceneObject().SetActive(true);
    engine->RunFrames(30);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_NEAR(CameraPosition().x, 5, 0.01f);
    // A frame step is a whole number of ticks, a hair under 1/60 s: one more frame ends it.
    engine->RunFrames(31);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(CameraPosition(), Vector3(10, 0, 0));
    EXPECT_EQ(brain->ActiveVirtualCamera(), &second);
    EXPECT_EQ(first.GetTransform().Position(), Vector3(0, 0, 0));
}

} // namespace
} // namespace vanta::testing
