/*
 * Enters the race components and enums in the component registry under text names. Each class is
 * paired with a string, and each enumerator with its own spelling, so text can be turned into a
 * type or value at run time. The calls are independent of each other, but the names must be in
 * place before data that uses them is read. UpgradeType's field reader, for one, looks its names
 * up in the registry.
 */
#include "game/race/RaceComponents.h"

#include "game/race/CameraHolder.h"
#include "game/race/CameraManager.h"
#include "game/race/Car.h"
#include "game/race/CarMovement.h"
#include "game/race/CarPart.h"
#include "game/race/CarSkin.h"
#include "game/race/CollectableItem.h"
#include "game/race/Finish.h"
#include "game/race/ItemsCollector.h"
#include "game/race/PlayerController.h"

void RegisterRaceComponents(vanta::ComponentRegistry& registry) {
    registry.Register<CarPart>("CarPart");
    registry.Register<Car>("Car");
    registry.Register<CarSkin>("CarSkin");
    registry.Register<CarMovement>("CarMovement");
    registry.Register<Finish>("Finish");
    registry.Register<CameraManager>("CameraManager");
    registry.Register<CameraHolder>("CameraHolder");
    registry.Register<CollectableItem>("CollectableItem");
    registry.Register<ItemsCollector>("ItemsCollector");
    registry.Register<PlayerController>("PlayerController");
    // These strings have to match the text in the data exactly, including spellings such as
    // "Bamper". Renaming an enumerator leaves the string as it is, so the two can be changed
    // separately.
    registry.RegisterEnum<PartType>({{"Bonnet", PartType::Bonnet},
                                     {"Bonnet2", PartType::Bonnet2},
                                     {"Bamper", PartType::Bamper},
                                     {"Bamper2", PartType::Bamper2},
                                     {"Body", PartType::Body},
                                     {"Headlights", PartType::Headlights},
                                     {"Headlights2", PartType::Headlights2},
                                     {"Spoiler", PartType::Spoiler},
                                     {"Wheel_LF", PartType::Wheel_LF},
                                     {"Wheel_LB", PartType::Wheel_LB},
                                     {"Wheel_RF", PartType::Wheel_RF},
                                     {"Wheel_RB", PartType::Wheel_RB},
                                     {"Painting1", PartType::Painting1},
                                     {"Painting2", PartType::Painting2},
                                     {"Painting3", PartType::Painting3},
                                     {"Painting4", PartType::Painting4}});
    // Single flags only. A combination has no name of its own: data gives it as a list, which the
    // UpgradeType reader joins bit by bit, or as the summed integer.
    registry.RegisterEnum<UpgradeType>({{"Color", UpgradeType::Color},
                                        {"Tune", UpgradeType::Tune},
                                        {"Dirt", UpgradeType::Dirt},
                                        {"BreakWheels", UpgradeType::BreakWheels},
                                        {"Crash", UpgradeType::Crash},
                                        {"RepairWheels", UpgradeType::RepairWheels}});
    registry.RegisterEnum<RaceState>(
        {{"Running", RaceState::Running}, {"Win", RaceState::Win}, {"Fail", RaceState::Fail}});
}
