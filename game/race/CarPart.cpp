/*
 * Shows one object per part, picked by tune index and then colour index, and toggles separate
 * overlays on top. Every look change goes through SetCurrentObjectActivity, which acts on whatever
 * the two indexes name at that moment.
 */
#include "game/race/CarPart.h"

#include "platform/engine/SceneObject.h"

void CarPart::SetCurrentObjectActivity(bool isActive) {
    if (_tuneIndex < 0 || static_cast<std::size_t>(_tuneIndex) >= _tunes.size()) {
        return;
    }
    const auto& colors = _tunes[_tuneIndex].Colors;
    if (_colorIndex < 0 || static_cast<std::size_t>(_colorIndex) >= colors.size()) {
        return;
    }
    if (vanta::SceneObject* object = colors[_colorIndex].Get()) {
        object->SetActive(isActive);
    }
}

void CarPart::SetColorIndex(int index) {
    // The old object must be hidden while the index still names it; after the assignment it could
    // no longer be found and would stay visible.
    SetCurrentObjectActivity(false);
    _colorIndex = index;
    SetCurrentObjectActivity(true);
    SetRustActive(false);
    SetDirtActive(false);
}

void CarPart::SetTuneIndex(int index) {
    SetCurrentObjectActivity(false);
    // The colour index is kept: going from tune 0, colour 2 to tune 1 shows _tunes[1].Colors[2],
    // so the new tune needs an object there.
    _tuneIndex = index;
    SetCurrentObjectActivity(true);
    SetRustActive(false);
    SetDirtActive(false);
}

void CarPart::SetOverlay(const vanta::Handle<vanta::SceneObject>& overlay, bool isActive) {
    if (vanta::SceneObject* object = overlay.Get()) {
        object->SetActive(isActive);
    }
}

void CarPart::SetRustActive(bool isActive) {
    SetOverlay(_rust, isActive);
}

void CarPart::SetDirtActive(bool isActive) {
    SetOverlay(_dirt, isActive);
}

void CarPart::SetBrokenActive(bool isActive) {
    SetOverlay(_broken, isActive);
}

void CarPart::SetDefaultState() {
    for (const TuneVariant& tune : _tunes) {
        for (const auto& color : tune.Colors) {
            if (vanta::SceneObject* object = color.Get()) {
                object->SetActive(false);
            }
        }
    }
    SetCurrentObjectActivity(true);
}
