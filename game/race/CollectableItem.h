/*
 * Holds the settings of one track item as read-only data. ItemsCollector reads them on contact:
 * the upgrade flags decide which of the other values are used.
 */
#pragma once
// An item on the track: which car parts it affects, how, and its points.
#include "game/race/PartType.h"
#include "game/race/UpgradeType.h"
#include "platform/core/Field.h"
#include "platform/engine/Component.h"

#include <cstdint>
#include <tuple>
#include <vector>

class CollectableItem : public vanta::Component {
public:
    const std::vector<::PartType>& PartTypes() const { return _partTypes; }
    ::UpgradeType UpgradeType() const { return _upgradeType; }
    // Used only with the Color flag. The particle effect played is this index minus one, so colour
    // 1 plays effect 0.
    int ColorIndex() const { return _colorIndex; }
    int TuneIndex() const { return _tuneIndex; }
    // Used only with the Dirt flag: true puts dirt on the listed parts, false takes it off.
    bool BoolValue() const { return _boolValue; }
    bool DestroyOnCollect() const { return _destroyOnCollect; }
    // Added to the collected total whatever the flags are; a negative value lowers it.
    int Points() const { return _points; }

private:
    std::vector<::PartType> _partTypes;
    ::UpgradeType _upgradeType{};
    std::int32_t _colorIndex = 0;
    std::int32_t _tuneIndex = 0;
    bool _boolValue = false;
    bool _destroyOnCollect = true;
    std::int32_t _points = 0;

public:
    static constexpr auto Fields =
        std::tuple{vanta::Field("_partTypes", &CollectableItem::_partTypes),
                   vanta::Field("_upgradeType", &CollectableItem::_upgradeType),
                   vanta::Field("_colorIndex", &CollectableItem::_colorIndex),
                   vanta::Field("_tuneIndex", &CollectableItem::_tuneIndex),
                   vanta::Field("_boolValue", &CollectableItem::_boolValue),
                   vanta::Field("_destroyOnCollect", &CollectableItem::_destroyOnCollect),
                   vanta::Field("_points", &CollectableItem::_points)};
};
