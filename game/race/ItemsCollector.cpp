/*
 * Turns a trigger contact into changes on the car. Contacts without a CollectableItem are ignored;
 * for the others Apply notifies listeners, adds the points, carries out each flagged upgrade and
 * finally destroys the item if it asks for that.
 */
#include "game/race/ItemsCollector.h"

#include "platform/core/Errors.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

#include <string>

void ItemsCollector::OnTriggerEnter(vanta::Collider& other) {
    if (auto* item = other.GetSceneObject().GetComponent<CollectableItem>()) {
        Apply(*item);
    }
}

CarPart& ItemsCollector::PartAt(PartType type) const {
    const auto& parts = Car->Parts();
    const auto index = static_cast<std::int32_t>(type);
    // The enum value is used directly as list index, so Wheel_LF, value 8, needs a car with at
    // least nine parts.
    if (index < 0 || static_cast<std::size_t>(index) >= parts.size()) {
        throw vanta::IndexOutOfRangeError("The car has no part " + std::to_string(index) + "; it has " +
                                          std::to_string(parts.size()) + ".");
    }
    return *parts[index];
}

// A failing step skips the rest of the item, so a half-applied item is never destroyed.
void ItemsCollector::Apply(CollectableItem& item) {
    ItemCollected.Invoke(item);
    _collectedPoints += item.Points();
    const ::UpgradeType flags = item.UpgradeType();
    if (HasFlag(flags, UpgradeType::Color)) {
        for (PartType type : item.PartTypes()) {
            PartAt(type).SetColorIndex(item.ColorIndex());
        }
        // Colour effects belong to colour variants 1 and up.
        Car->PlayColorEffect(item.ColorIndex() - 1);
    }
    if (HasFlag(flags, UpgradeType::Tune)) {
        for (PartType type : item.PartTypes()) {
            PartAt(type).SetTuneIndex(item.TuneIndex());
        }
        Car->PlayTuneEffect();
    }
    // Has to follow the Color and Tune steps, since both clear dirt from the parts they touch; an
    // item with Color and Dirt set to true therefore ends up dirty.
    if (HasFlag(flags, UpgradeType::Dirt)) {
        for (PartType type : item.PartTypes()) {
            PartAt(type).SetDirtActive(item.BoolValue());
        }
        if (item.BoolValue()) {
            Car->PlayDirtEffect();
        }
    }
    if (HasFlag(flags, UpgradeType::BreakWheels)) {
        Car->BreakWheels();
    }
    // Follows the break step, so an item carrying both flags leaves the wheels repaired.
    if (HasFlag(flags, UpgradeType::RepairWheels)) {
        Car->RepairWheels();
    }
    if (HasFlag(flags, UpgradeType::Crash)) {
        Car->Crash();
    }
    if (item.DestroyOnCollect()) {
        vanta::Destroy(item.GetSceneObject());
    }
}
