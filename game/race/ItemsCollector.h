#pragma once
// The car's trigger volume: applies every item it drives through to the car and keeps the score.
#include "game/race/Car.h"
#include "game/race/CollectableItem.h"
#include "platform/core/Event.h"
#include "platform/core/Field.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/physics/Collider.h"

#include <cstdint>
#include <tuple>

class ItemsCollector : public vanta::Component {
public:
    vanta::Handle<::Car> Car;
    // Raised before the item's points are added.
    vanta::Event<CollectableItem&> ItemCollected;

    int CollectedPoints() const { return _collectedPoints; }

    void OnTriggerEnter(vanta::Collider& other) override;

private:
    void Apply(CollectableItem& item);
    CarPart& PartAt(PartType type) const;

    std::int32_t _collectedPoints = 0;

public:
    static constexpr auto Fields = std::tuple{vanta::Field("Car", &ItemsCollector::Car)};
};
