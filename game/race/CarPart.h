#pragma once
// One part of the car: prepared look variants (tuning variants, each in several colours), of
// which exactly the current one is shown, and dirt, rust and broken overlays.
#include "game/race/TuneVariant.h"
#include "platform/core/Field.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

#include <cstdint>
#include <tuple>
#include <vector>

namespace vanta {
class SceneObject;
}

class CarPart : public vanta::Component {
public:
    // A new look comes clean: rust and dirt are hidden.
    void SetTuneIndex(int index);
    void SetColorIndex(int index);
    // Shows or hides the current variant's object; does nothing when the indexes name none.
    void SetCurrentObjectActivity(bool isActive);
    void SetRustActive(bool isActive);
    void SetDirtActive(bool isActive);
    void SetBrokenActive(bool isActive);
    // Hides every variant object, then shows the current one; overlays stay as they are.
    void SetDefaultState();

    int TuneIndex() const { return _tuneIndex; }
    int ColorIndex() const { return _colorIndex; }

private:
    static void SetOverlay(const vanta::Handle<vanta::SceneObject>& overlay, bool isActive);

    std::vector<TuneVariant> _tunes;
    vanta::Handle<vanta::SceneObject> _dirt;
    vanta::Handle<vanta::SceneObject> _rust;
    vanta::Handle<vanta::SceneObject> _broken;
    std::int32_t _tuneIndex = 0;
    std::int32_t _colorIndex = 0;

public:
    static constexpr auto Fields =
        std::tuple{vanta::Field("_tunes", &CarPart::_tunes), vanta::Field("_dirt", &CarPart::_dirt),
                   vanta::Field("_rust", &CarPart::_rust), vanta::Field("_broken", &CarPart::_broken)};
};
