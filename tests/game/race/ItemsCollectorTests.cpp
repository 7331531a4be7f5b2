/*
 * Runs pickups against the Garage scene and checks what they do to the car's parts, effects and
 * score, and whether the item itself stays. Collect hands an item's collider straight to the
 * collector's trigger handler, so no driving or physics contact is needed. The other helpers then
 * read the outcome back from the scene: active children of a part, overlays, playing effects. Each
 * test starts from a freshly loaded scene, which the lookups depend on, because Object and Get
 * throw for a path they cannot find.
 */
#include "RaceFixture.h"

#include "game/race/Car.h"
#include "game/race/CollectableItem.h"
#include "game/race/ItemsCollector.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"

namespace {

const std::vector<std::string> BodyParts = {"Body", "Bonnet", "Bonnet2", "Bamper", "Bamper2", "Spoiler"};
const std::vector<std::string> Wheels = {"Wheel_LF", "Wheel_LB", "Wheel_RF", "Wheel_RB"};

class ItemsCollectorTest : public RaceTest {
protected:
    void SetUp() override { Load("Garage"); }

    ItemsCollector& Collector() { return Get<ItemsCollector>("PlayerCar/Collector"); }
    // Drives the collector through the item as the physics step would.
    void Collect(const std::string& item) { Collector().OnTriggerEnter(Get<vanta::Collider>(item)); }
    std::string PartPath(const std::string& part) { return "PlayerCar/Body/Model/Chassis/Parts/" + part; }
    // Joins the names of the part's active Tune children with a space. A part that wrongly showed
    // two variants would give two names, so comparing with a single name also proves that the old
    // variant was switched off.
    std::string Shown(const std::string& part) {
        std::string shown;
        for (const auto& child : Object(PartPath(part)).Children()) {
            // A search from position 0 backwards can match only at the start of the name, which
            // keeps overlays such as Rust and Dirt out of the result.
            if (child->Name().rfind("Tune", 0) == 0 && child->ActiveSelf()) {
                shown += (shown.empty() ? "" : " ") + child->Name();
            }
        }
        return shown;
    }
    bool Overlay(const std::string& part, const std::string& overlay) {
        return Object(PartPath(part) + "/" + overlay).ActiveSelf();
    }
    // The car's effects that are playing, in a fixed order.
    std::vector<std::string> PlayingEffects() {
        std::vector<std::string> playing;
        for (const char* effect :
             {"ColorEffect1", "ColorEffect2", "ColorEffect3", "TuneEffect", "DirtEffect"}) {
            if (Get<vanta::ParticleSystem>("PlayerCar/Body/Model/Effects/" + std::string(effect))
                    .IsPlaying()) {
                playing.push_back(effect);
            }
        }
        // CrashEffects is read by its active flag rather than through IsPlaying, and it comes last
        // in the list.
        if (Object("PlayerCar/Body/Model/Effects/CrashEffects").ActiveSelf()) {
            playing.push_back("CrashEffects");
        }
        return playing;
    }
    // Runs a frame before looking, so that a removal taking effect during the frame is seen. The
    // call therefore moves the engine on; check anything that a frame may change before it.
    bool Gone(const std::string& item) {
        Engine->Frame();
        return Engine->Find(item) == nullptr;
    }
};

TEST_F(ItemsCollectorTest, RepaintHidesRustAndPlaysTheEffectOfItsColour) {
    // Without rust at the start, its absence after the repaint would prove nothing.
    ASSERT_TRUE(Overlay("Body", "Rust"));
    Collect("Paint_2");
    for (const std::string& part : BodyParts) {
        EXPECT_EQ(Shown(part), "Tune0_Blue") << part;
    }
    EXPECT_FALSE(Overlay("Body", "Rust"));
    // Headlights is not among BodyParts and keeps its white variant: the repaint does not spread
    // to the whole car.
    EXPECT_EQ(Shown("Headlights"), "Tune0_White");
    EXPECT_EQ(PlayingEffects(), std::vector<std::string>{"ColorEffect2"});
    EXPECT_EQ(Collector().CollectedPoints(), 5);
    EXPECT_TRUE(Gone("Paint_2"));
}

TEST_F(ItemsCollectorTest, ColourAndTuneTogetherFitTheTuneInTheColour) {
    Collect("PaintAndTune");
    EXPECT_EQ(Shown("Body"), "Tune1_Blue");
    EXPECT_EQ(Shown("Bonnet"), "Tune1_Blue");
    EXPECT_FALSE(Overlay("Body", "Rust"));
    EXPECT_FALSE(Overlay("Bonnet", "Dirt"));
    EXPECT_EQ(Shown("Spoiler"), "Tune0_White");
    EXPECT_EQ(PlayingEffects(), (std::vector<std::string>{"ColorEffect2", "TuneEffect"}));
}

TEST_F(ItemsCollectorTest, DirtGoesOnWithItsEffectAndWashesOffWithout) {
    Collect("DirtOn");
    EXPECT_TRUE(Overlay("Body", "Dirt"));
    EXPECT_TRUE(Overlay("Wheel_RB", "Dirt"));
    EXPECT_EQ(PlayingEffects(), std::vector<std::string>{"DirtEffect"});
    EXPECT_EQ(Collector().CollectedPoints(), -5);
    // Stopped by hand, so that the empty list after Wash can only mean that washing starts no
    // effect.
    Get<vanta::ParticleSystem>("PlayerCar/Body/Model/Effects/DirtEffect").Stop();
    Seconds(1);
    Collect("Wash");
    EXPECT_FALSE(Overlay("Body", "Dirt"));
    EXPECT_FALSE(Overlay("Wheel_RB", "Dirt"));
    EXPECT_TRUE(PlayingEffects().empty());
    // The score runs on from the -5 above, so Wash is worth 5.
    EXPECT_EQ(Collector().CollectedPoints(), 0);
}

TEST_F(ItemsCollectorTest, WheelFlagsRunInTheirFixedOrder) {
    struct Case {
        std::vector<std::string> items;
        bool broken;
    };
    // The cases share one car and build on each other: RepairWheels starts from the wheels the
    // first case broke. BreakAndRepair starts from whole wheels and must leave them whole, which
    // holds only if the break is applied before the repair.
    for (const Case& c :
         {Case{{"BreakWheels"}, true}, Case{{"RepairWheels"}, false}, Case{{"BreakAndRepair"}, false}}) {
        for (const std::string& item : c.items) {
            Collect(item);
        }
        for (const std::string& wheel : Wheels) {
            EXPECT_EQ(Overlay(wheel, "Broken"), c.broken) << c.items.front() << " " << wheel;
        }
    }
}

TEST_F(ItemsCollectorTest, CrashPlaysTheCrashEffects) {
    for (const char* item : {"Crash", "MudCrash"}) {
        // Switched off before each item, or the second would pass on the flag left by the first.
        Object("PlayerCar/Body/Model/Effects/CrashEffects").SetActive(false);
        Collect(item);
        EXPECT_TRUE(Object("PlayerCar/Body/Model/Effects/CrashEffects").ActiveSelf()) << item;
    }
    EXPECT_TRUE(Overlay("Body", "Dirt"));
}

TEST_F(ItemsCollectorTest, TuneWithoutPartsOnlyPlaysTheEffect) {
    Collect("EmptyTune");
    for (const auto& part : Get<Car>("PlayerCar/Body").Parts()) {
        EXPECT_EQ(part->TuneIndex(), 0) << part->GetSceneObject().Name();
    }
    EXPECT_EQ(PlayingEffects(), std::vector<std::string>{"TuneEffect"});
}

TEST_F(ItemsCollectorTest, IndexErrorsSkipTheRestOfTheItem) {
    // The car has no part at index 16: Body (listed first) is repainted, then the handling stops.
    EXPECT_THROW(Collect("UnknownPart"), vanta::IndexOutOfRangeError);
    EXPECT_EQ(Shown("Body"), "Tune0_Red");
    // The effect and the removal of the item come after the parts in the handling, so neither has
    // happened when the error ends it.
    EXPECT_TRUE(PlayingEffects().empty());
    EXPECT_FALSE(Gone("UnknownPart"));
    // Colour 0 has no effect: the parts are repainted first.
    Get<CarPart>(PartPath("Body")).SetColorIndex(3);
    EXPECT_THROW(Collect("ColourZero"), vanta::IndexOutOfRangeError);
    EXPECT_EQ(Shown("Body"), "Tune0_White");
    EXPECT_FALSE(Gone("ColourZero"));
}

TEST_F(ItemsCollectorTest, ItemsCountTheirPointsAndSubscribersSeeTheScoreBefore) {
    std::vector<std::pair<std::string, int>> seen;
    Collector().ItemCollected += [&](CollectableItem& item) {
        seen.emplace_back(item.GetSceneObject().Name(), Collector().CollectedPoints());
    };
    Collect("Cone");
    Collect("Paint_1");
    Collect("Fountain");
    Collect("Fountain");
    // The event is raised before the points are added: Paint_1 sees 0 and makes it 5, the first
    // Fountain sees 5 and makes it 0, the second sees 0 and leaves -5. Cone raises no event.
    EXPECT_EQ(seen,
              (std::vector<std::pair<std::string, int>>{{"Paint_1", 0}, {"Fountain", 5}, {"Fountain", 0}}));
    EXPECT_EQ(Collector().CollectedPoints(), -5);
    EXPECT_FALSE(Gone("Fountain"));
}

} // namespace
