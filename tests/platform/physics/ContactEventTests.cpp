/*
 * Checks which trigger and collision messages reach objects as their colliders meet, stay together
 * and part. A test places objects, runs a frame to take a physics step, then takes the lines the
 * contact logs have written, which also empties them. What is reported depends on the contacts of
 * the step before, so the frames of a test build on each other, and lines that are not taken would
 * turn up in a later check. The order of the lines is part of what is tested.
 */
#include "PhysicsFixture.h"

#include <gmock/gmock.h>

#include <functional>

namespace vanta::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(PhysicsTest, MovingTriggerBoxEntersStaysAndLeavesSphere) {
    Load("Track");
    SceneObject& car = *engine->Find("Car");
    EXPECT_THAT(TakeContacts(), IsEmpty());
    // The loaded scene holds a reference from the log to a collider on the same object. It must
    // resolve to that very component.
    EXPECT_EQ(engine->Find("Finish")->GetComponent<ContactLog>()->_watch.Get(),
              engine->Find("Finish")->GetComponent<BoxCollider>());

    // Box reaches from z-1 to z+1, the sphere from -0.5 to 0.5: they overlap for z in [-1.5, 1.5].
    car.GetTransform().SetPosition({0, 0, -1.4f});
    engine->Frame();
    EXPECT_THAT(TakeContacts(), ElementsAre("Car.TriggerEnter(Coin)", "Coin.TriggerEnter(Car)"));
    // From -1.4 to 1.4 the box jumps across the sphere, but it overlaps at both steps, so the
    // contact stays and is not ended and begun again.
    car.GetTransform().SetPosition({0, 0, 1.4f});
    engine->Frame();
    EXPECT_THAT(TakeContacts(), ElementsAre("Car.TriggerStay(Coin)", "Coin.TriggerStay(Car)"));
    // The box now starts at z = 0.6, beyond the sphere's edge at 0.5.
    car.GetTransform().SetPosition({0, 0, 1.6f});
    engine->Frame();
    EXPECT_THAT(TakeContacts(), ElementsAre("Car.TriggerExit(Coin)", "Coin.TriggerExit(Car)"));
    // An exit is reported once. With the contact forgotten, the next step has nothing to say.
    engine->Frame();
    EXPECT_THAT(TakeContacts(), IsEmpty());

    // Off to the side the same run makes no contact at all.
    car.GetTransform().SetPosition({1.1f, 0, 0});
    engine->Frame();
    EXPECT_THAT(TakeContacts(), IsEmpty());

    car.GetTransform().SetPosition({0, 0, 19.8f});
    engine->Frame();
    EXPECT_THAT(TakeContacts(), ElementsAre("Car.TriggerEnter(Finish)", "Finish.TriggerEnter(Car)"));
}

TEST_F(PhysicsTest, RotatedAndScaledBoxesUseTheirOwnAxes) {
    SceneObject& plank = Make("Plank", {0, 0, 0});
    plank.AddComponent<Rigidbody>().SetIsKinematic(true);
    auto& box = plank.AddComponent<BoxCollider>();
    box.SetIsTrigger(true);
    // Half the length is 2, so after a turn of 45 degrees each end lies 2 * 0.707 = 1.41 from the
    // centre along x and z. Half the thickness is just 0.1.
    box.SetSize({4, 1, 0.2f});
    plank.GetTransform().SetEulerAngles({0, 45, 0});
    SceneObject& ball = Make("Ball", {1.2f, 0, 1.2f});
    ball.AddComponent<SphereCollider>().SetRadius(0.1f);

    // (1.2, 0, 1.2) lies inside the rotated box's bounding box but well off the plank, which
    // now runs from (-1.4, 0, 1.4) to (1.4, 0, -1.4).
    engine->Frame();
    EXPECT_THAT(TakeContacts(), IsEmpty());
    // This point is on the plank's long axis, 1.70 from the centre and so within the half length
    // of 2. The earlier point was equally far out, but at a right angle to that axis.
    ball.GetTransform().SetPosition({1.2f, 0, -1.2f});
    engine->Frame();
    EXPECT_THAT(TakeContacts(), ElementsAre("Plank.TriggerEnter(Ball)", "Ball.TriggerEnter(Plank)"));

    // Doubling the plank's scale stretches it to reach a ball beyond its old end.
    ball.GetTransform().SetPosition({2.4f, 0, -2.4f});
    engine->Frame();
    // Moving the ball away ended the contact. Those exit lines are dropped so that the next check
    // sees only the new enter.
    TakeContacts();
    // The ball is 3.39 from the centre. The plank's half length grows from 2 to 4, so it now
    // reaches past the ball.
    plank.GetTransform().SetLocalScale({2, 1, 1});
    engine->Frame();
    EXPECT_THAT(TakeContacts(), ElementsAre("Plank.TriggerEnter(Ball)", "Ball.TriggerEnter(Plank)"));
}

// One way to take an item out of a contact. Act also gets the engine, because destroying an object
// or a component goes through it.
struct SwitchOff {
    const char* Name;
    std::function<void(Engine&, SceneObject&)> Act;
};

class ExitOnSwitchOff : public PhysicsTest, public ::testing::WithParamInterface<SwitchOff> {};

TEST_P(ExitOnSwitchOff, OtherSideHearsExitOnceAtOnce) {
    SceneObject& car = Make("Car", {0, 0, 0});
    car.AddComponent<Rigidbody>().SetIsKinematic(true);
    car.AddComponent<BoxCollider>().SetIsTrigger(true);
    SceneObject& item = Make("Item", {0, 0, 0.5f});
    item.AddComponent<SphereCollider>();
    engine->Frame();
    EXPECT_THAT(TakeContacts(), ElementsAre("Car.TriggerEnter(Item)", "Item.TriggerEnter(Car)"));

    // Act runs between two steps, while the contact from the last step is still on record.
    GetParam().Act(*engine, item);
    engine->Frame();
    // The lines are read after the frame, so an exit sent by Act itself and one sent by the step
    // are both in the list. Together they must come to exactly one.
    auto seen = TakeContacts();
    ASSERT_FALSE(seen.empty());
    // Only the car's line is required. Whether the item still hears its own exit may differ with
    // the way it was switched off.
    EXPECT_EQ(seen.front(), "Car.TriggerExit(Item)");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "Car.TriggerExit(Item)"), 1);
    // The world must forget the pair as well, or it would keep a contact with a collider that is
    // gone or inactive.
    EXPECT_EQ(world->ContactCount(), 0u);
    engine->Frame();
    EXPECT_THAT(TakeContacts(), IsEmpty());
}

// The last lambda turns Name into the test's name, so each Name must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Physics, ExitOnSwitchOff,
    ::testing::Values(SwitchOff{"Deactivated", [](Engine&, SceneObject& o) { o.SetActive(false); }},
                      SwitchOff{
                          "ColliderDisabled",
                          [](Engine&, SceneObject& o) { o.GetComponent<Collider>()->SetEnabled(false); }},
                      SwitchOff{"ObjectDestroyed", [](Engine& e, SceneObject& o) { e.Destroy(o); }},
                      SwitchOff{"ColliderDestroyed",
                                [](Engine& e, SceneObject& o) { e.Destroy(*o.GetComponent<Collider>()); }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PhysicsTest, DeactivatedColliderEntersAgainWhenBack) {
    SceneObject& car = Make("Car", {0, 0, 0});
    car.AddComponent<Rigidbody>().SetIsKinematic(true);
    car.AddComponent<BoxCollider>().SetIsTrigger(true);
    SceneObject& item = Make("Item", {0, 0, 0});
    item.AddComponent<SphereCollider>();
    engine->Frame();
    item.SetActive(false);
    // Drops the lines that switching off caused, so the next check is about the inactive item
    // alone.
    TakeContacts();
    engine->Frame();
    EXPECT_THAT(TakeContacts(), IsEmpty());
    item.SetActive(true);
    engine->Frame();
    // The item never moved, but its return counts as a new contact: the lines say enter, not stay.
    EXPECT_THAT(TakeContacts(), ElementsAre("Car.TriggerEnter(Item)", "Item.TriggerEnter(Car)"));
}

TEST_F(PhysicsTest, SolidPairsCollideOnlyWithAMovingBodyAndTriggersNeedAnyBody) {
    SceneObject& body = Make("Body", {0, 0, 0});
    auto& rigidbody = body.AddComponent<Rigidbody>();
    body.AddComponent<BoxCollider>();
    SceneObject& wall = Make("Wall", {0, 0, 0.9f});
    auto& wallBox = wall.AddComponent<BoxCollider>();

    // Neither collider is a trigger and the body is not kinematic, so the overlap is reported as a
    // collision.
    engine->Frame();
    EXPECT_THAT(TakeContacts(), ElementsAre("Body.CollisionEnter(Wall)", "Wall.CollisionEnter(Body)"));

    // A solid pair whose only body is kinematic does not collide: the contact ends.
    rigidbody.SetIsKinematic(true);
    engine->Frame();
    EXPECT_THAT(TakeContacts(), ElementsAre("Body.CollisionExit(Wall)", "Wall.CollisionExit(Body)"));

    // Making one side a trigger turns it into a trigger contact, which a kinematic body reports.
    wallBox.SetIsTrigger(true);
    engine->Frame();
    EXPECT_THAT(TakeContacts(), ElementsAre("Body.TriggerEnter(Wall)", "Wall.TriggerEnter(Body)"));

    // Without any body nothing reports.
    engine->Destroy(rigidbody);
    engine->Frame();
    // Whatever losing the body still reports is dropped here. The frame after it must be silent,
    // although the colliders still overlap.
    TakeContacts();
    engine->Frame();
    EXPECT_THAT(TakeContacts(), IsEmpty());
}

TEST_F(PhysicsTest, BodyOnParentHearsItsChildCollidersButTheyNeverTouchEachOther) {
    SceneObject& car = Make("Car", {0, 0, 0});
    car.AddComponent<Rigidbody>().SetIsKinematic(true);
    SceneObject& sensor = engine->CreateObject("Sensor", &car.GetTransform());
    // The children are created directly and not through Make, so the sensor gets its log by hand.
    // The bumper has none, which is why no line below starts with its name.
    sensor.AddComponent<ContactLog>();
    sensor.AddComponent<BoxCollider>().SetIsTrigger(true);
    SceneObject& bumper = engine->CreateObject("Bumper", &car.GetTransform());
    bumper.AddComponent<SphereCollider>();
    SceneObject& coin = Make("Coin", {0, 0, 0.8f});
    // The bumper is solid and its body is kinematic, so the pair reports only because the coin is
    // a trigger.
    coin.AddComponent<SphereCollider>().SetIsTrigger(true);

    engine->Frame();
    // Sensor and bumper share the car's body: no contact between them. Each child's contact with
    // the coin also reaches the body's object.
    EXPECT_THAT(TakeContacts(), ElementsAre("Sensor.TriggerEnter(Coin)", "Car.TriggerEnter(Coin)",
                                            "Coin.TriggerEnter(Sensor)", "Car.TriggerEnter(Coin)",
                                            "Coin.TriggerEnter(Bumper)"));
}

TEST_F(PhysicsTest, CallbackThatDestroysItsItemStillLetsTheStepFinish) {
    // The collector pattern: the car's trigger destroys each item it enters.
    struct Collector : Component {
        void OnTriggerEnter(Collider& other) override {
            ++collected;
            // This destroys the item while the step is still sending messages, so the step must
            // not touch the dead collider afterwards.
            GetSceneObject().GetEngine().Destroy(other.GetSceneObject());
        }
        int collected = 0;
    };
    SceneObject& car = Make("Car", {0, 0, 0});
    car.AddComponent<Rigidbody>().SetIsKinematic(true);
    car.AddComponent<BoxCollider>().SetIsTrigger(true);
    auto& collector = car.AddComponent<Collector>();
    // A and B both overlap the car from the start, so one is still waiting for its message when
    // the other is destroyed.
    Make("A", {0, 0, 0.2f}).AddComponent<SphereCollider>();
    Make("B", {0, 0, -0.2f}).AddComponent<SphereCollider>();
    engine->Frame();
    // A step that stopped after the first destruction would count 1.
    EXPECT_EQ(collector.collected, 2);
    EXPECT_EQ(world->ContactCount(), 0u);
    EXPECT_EQ(engine->Find("A"), nullptr);
    EXPECT_EQ(engine->Find("B"), nullptr);
}

TEST_F(PhysicsTest, ColliderAddedInACallbackAndOneMovedUnderABodyTakePartInTheNextStep) {
    // The car's trigger drops a new item where it enters one.
    struct Dropper : Component {
        void OnTriggerEnter(Collider& other) override {
            // Only the crate sets off a drop. Without this test the dropped item would drop
            // another when it enters, and so on with each step.
            if (other.Name() == "Crate") {
                SceneObject& dropped = GetSceneObject().GetEngine().CreateObject("Dropped");
                dropped.AddComponent<ContactLog>();
                dropped.AddComponent<SphereCollider>().SetIsTrigger(true);
            }
        }
    };
    SceneObject& car = Make("Car", {0, 0, 0});
    car.AddComponent<Rigidbody>().SetIsKinematic(true);
    car.AddComponent<BoxCollider>().SetIsTrigger(true);
    car.AddComponent<Dropper>();
    Make("Crate", {0, 0, 0.5f}).AddComponent<SphereCollider>();
    engine->Frame();
    // The new item appears where the car stands, yet it is missing here: a collider added during a
    // step is first looked at in the next one.
    EXPECT_THAT(TakeContacts(), ElementsAre("Car.TriggerEnter(Crate)", "Crate.TriggerEnter(Car)"));
    engine->Frame();
    EXPECT_THAT(TakeContacts(), ElementsAre("Car.TriggerStay(Crate)", "Crate.TriggerStay(Car)",
                                            "Car.TriggerEnter(Dropped)", "Dropped.TriggerEnter(Car)"));

    // Two bodiless triggers never report; under the car's body the loose one does.
    SceneObject& loose = Make("Loose", {5, 0, 0});
    loose.AddComponent<SphereCollider>().SetIsTrigger(true);
    SceneObject& far = Make("Far", {5, 0, 0});
    far.AddComponent<SphereCollider>().SetIsTrigger(true);
    engine->Frame();
    // Drops this frame's lines, mainly the stays of the contacts that already exist.
    TakeContacts();
    // The car stands at the origin, so Loose remains at x = 5 on top of Far. What changes is the
    // body it belongs to, and that alone starts the contact.
    loose.GetTransform().SetParent(&car.GetTransform());
    engine->Frame();
    // Older contacts come first, as stays. The new one reaches Loose and also the car as owner of
    // the body, while Far hears it once, under the name of the collider it touches.
    EXPECT_THAT(TakeContacts(),
                ElementsAre("Car.TriggerStay(Crate)", "Crate.TriggerStay(Car)", "Car.TriggerStay(Dropped)",
                            "Dropped.TriggerStay(Car)", "Loose.TriggerEnter(Far)", "Car.TriggerEnter(Far)",
                            "Far.TriggerEnter(Loose)"));
}

} // namespace
} // namespace vanta::testing
