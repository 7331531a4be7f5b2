/*
 * Checks how a car part picks the one variant object to show from its tune and colour, and how a
 * car drives its parts, wheel spin, tweens and effects. The part tests work on a small scene with
 * single parts; the car tests load a whole car and reach its parts by path. Both judge the outcome
 * by the active flags of scene objects, with Shown turning a part's children into one string. Each
 * test gets its scene from SetUp before it looks anything up.
 */
#include "RaceFixture.h"

#include "game/race/Car.h"
#include "game/race/CarMovement.h"
#include "game/race/CarPart.h"

namespace {

// The names of the variant objects of a part that are shown, in child order.
std::string Shown(vanta::SceneObject& part) {
    std::string shown;
    for (const auto& child : part.Children()) {
        // The prefix test takes in both naming schemes, T1C3 and Tune0_White, and leaves out the
        // overlays Rust, Dirt and Broken. ActiveSelf is the object's own flag, so a hidden parent
        // does not matter.
        if (child->Name().rfind("T", 0) == 0 && child->ActiveSelf()) {
            // Joining every active name means that a leftover variant makes the result "T0C0
            // T1C3", and the comparison with a single name fails.
            shown += (shown.empty() ? "" : " ") + child->Name();
        }
    }
    return shown;
}

class CarPartTest : public RaceTest {
protected:
    void SetUp() override { Load("PartVariants"); }
    CarPart& PartComponent() { return Get<CarPart>("Part"); }
    vanta::SceneObject& PartObject() { return Object("Part"); }
};

TEST_F(CarPartTest, NewColourSwapsTheShownObjectAndComesClean) {
    PartComponent().SetTuneIndex(1);
    Object("Part/Rust").SetActive(true);
    Object("Part/Dirt").SetActive(true);
    // Colour 3 joins the tune set earlier, giving T1C3, and also switches off both overlays.
    PartComponent().SetColorIndex(3);
    EXPECT_EQ(Shown(PartObject()), "T1C3");
    EXPECT_FALSE(Object("Part/Rust").ActiveSelf());
    EXPECT_FALSE(Object("Part/Dirt").ActiveSelf());
}

TEST_F(CarPartTest, TuneBeyondTheVariantsShowsNothingButIsKept) {
    PartComponent().SetColorIndex(2);
    PartComponent().SetTuneIndex(5);
    EXPECT_EQ(Shown(PartObject()), "");
    // The index is stored even though no object matches it, and the colour survives too: going
    // back to tune 1 shows T1C2 without setting the colour again.
    EXPECT_EQ(PartComponent().TuneIndex(), 5);
    PartComponent().SetTuneIndex(1);
    EXPECT_EQ(Shown(PartObject()), "T1C2");
}

TEST_F(CarPartTest, DefaultStateShowsOnlyTheCurrentVariantAndKeepsOverlays) {
    for (const char* name : {"Part/T0C1", "Part/T2C3", "Part/T1C0"}) {
        Object(name).SetActive(true);
    }
    Object("Part/Dirt").SetActive(true);
    // Both indexes are still 0, so T0C0 is left and the three variants switched on by hand go off.
    // Unlike a colour change, this does not clear the dirt.
    PartComponent().SetDefaultState();
    EXPECT_EQ(Shown(PartObject()), "T0C0");
    EXPECT_TRUE(Object("Part/Dirt").ActiveSelf());
}

TEST_F(CarPartTest, PartWithoutVariantsOrOverlaysIgnoresEveryCall) {
    CarPart& bare = Get<CarPart>("Bare");
    bare.SetColorIndex(2);
    bare.SetTuneIndex(1);
    bare.SetDirtActive(true);
    bare.SetRustActive(true);
    bare.SetBrokenActive(true);
    bare.SetDefaultState();
    // Even with no objects to switch, the part remembers the indexes it was given.
    EXPECT_EQ(bare.ColorIndex(), 2);
    EXPECT_EQ(bare.TuneIndex(), 1);
}

class CarTest : public RaceTest {
protected:
    void SetUp() override { Load("Garage"); }
    Car& TheCar() { return Get<Car>("PlayerCar/Body"); }
    vanta::SceneObject& Part(const std::string& name) {
        return Object("PlayerCar/Body/Model/Chassis/Parts/" + name);
    }
};

TEST_F(CarTest, EveryPartStartsAtTheFirstVariantInTheFirstColour) {
    // Stops the test if parts are missing; an empty list would otherwise pass the loop unchecked.
    ASSERT_EQ(TheCar().Parts().size(), 16u);
    for (const auto& part : TheCar().Parts()) {
        EXPECT_EQ(Shown(part->GetSceneObject()), "Tune0_White") << part->GetSceneObject().Name();
    }
}

TEST_F(CarTest, WheelsSpinWithTheForwardSpeed) {
    CarMovement& movement = Get<CarMovement>("PlayerCar");
    // At speed 1.4474511 a wheel makes one full turn a second. Speed 12 is about 8.29 turns, or
    // roughly 2985 degrees a second.
    for (auto [speed, degrees] :
         {std::pair{1.4474511f, 360.0f}, std::pair{12.0f, 12.0f / 1.4474511f * 360}, std::pair{0.0f, 0.0f}}) {
        movement.SetSpeed(speed);
        EXPECT_FLOAT_EQ(TheCar().WheelSpeed(), degrees) << speed;
    }
    movement.SetSpeed(1.4474511f);
    vanta::Transform& wheel = Part("Wheel_LF").GetTransform();
    const vanta::Quaternion before = wheel.LocalRotation();
    Engine->RunFrames(15);
    // A quarter second at 360 degrees a second: a quarter turn backwards about the wheel's own axle.
    const float turn = -360.0f * 15 * Engine->DeltaTime();
    // Multiplying on the right applies the turn in the wheel's own axes, so the result does not
    // depend on how the wheel is mounted.
    const vanta::Quaternion expected = before * vanta::Quaternion::AngleAxis(turn, vanta::Vector3::Forward());
    EXPECT_LT(vanta::Quaternion::Angle(wheel.LocalRotation(), expected), 0.1f);
    movement.SetSpeed(0);
    // Taken after the stop, since the wheel should hold the angle it has reached rather than
    // return to its first one.
    const vanta::Quaternion stopped = wheel.LocalRotation();
    Engine->RunFrames(10);
    EXPECT_LT(vanta::Quaternion::Angle(wheel.LocalRotation(), stopped), 0.01f);
}

TEST_F(CarTest, RepairingAfterBreakingHidesTheOverlaysAndParksTheTweensAtTheirStart) {
    auto& animation = Get<vanta::TweenAnimation>("PlayerCar/Body");
    auto& chassis = Object("PlayerCar/Body/Model/Chassis").GetTransform();
    const vanta::Quaternion rest = chassis.LocalRotation();
    TheCar().BreakWheels();
    Seconds(0.1f);
    for (const char* wheel : {"Wheel_LF", "Wheel_LB", "Wheel_RF", "Wheel_RB"}) {
        EXPECT_TRUE(
            Object("PlayerCar/Body/Model/Chassis/Parts/" + std::string(wheel) + "/Broken").ActiveSelf());
    }
    // Proves that the tweens really moved the chassis; without it the return to rest below would
    // pass even if nothing had played.
    EXPECT_GT(vanta::Quaternion::Angle(chassis.LocalRotation(), rest), 0.5f);
    TheCar().RepairWheels();
    Seconds(0.2f);
    for (const char* wheel : {"Wheel_LF", "Wheel_LB", "Wheel_RF", "Wheel_RB"}) {
        EXPECT_FALSE(
            Object("PlayerCar/Body/Model/Chassis/Parts/" + std::string(wheel) + "/Broken").ActiveSelf());
    }
    EXPECT_LT(vanta::Quaternion::Angle(chassis.LocalRotation(), rest), 0.01f);
    for (const auto& tween : animation.Tweens()) {
        // Only tweens with this id are checked, as the same component also holds others, such as
        // the crash tweens. Elapsed 0 means they were rewound, not merely paused.
        if (tween->Id() == Car::WheelsBrokenTweenId) {
            EXPECT_FALSE(tween->IsPlaying());
            EXPECT_FLOAT_EQ(tween->Elapsed(), 0);
        }
    }
}

TEST_F(CarTest, CrashShowsTheCrashEffectsAndPlaysTheCrashTweens) {
    TheCar().Crash();
    EXPECT_TRUE(Object("PlayerCar/Body/Model/Effects/CrashEffects").ActiveSelf());
    int playing = 0;
    for (const auto& tween : Get<vanta::TweenAnimation>("PlayerCar/Body").Tweens()) {
        // The condition adds 1 for each crash tween that is playing, so one that failed to start
        // lowers the count.
        playing += tween->Id() == Car::CrashTweenId && tween->IsPlaying();
    }
    EXPECT_EQ(playing, 2);
}

TEST_F(CarTest, ColourEffectsAreNumberedFromZeroForColourOne) {
    TheCar().PlayColorEffect(0);
    EXPECT_TRUE(Get<vanta::ParticleSystem>("PlayerCar/Body/Model/Effects/ColorEffect1").IsPlaying());
    EXPECT_FALSE(Get<vanta::ParticleSystem>("PlayerCar/Body/Model/Effects/ColorEffect2").IsPlaying());
    // Index 0 plays ColorEffect1, so an index is one less than the number in the name. Index 3 is
    // already past the end, and a bad index throws instead of being ignored.
    EXPECT_THROW(TheCar().PlayColorEffect(3), vanta::IndexOutOfRangeError);
    EXPECT_THROW(TheCar().PlayColorEffect(-1), vanta::IndexOutOfRangeError);
}

} // namespace
