#pragma once
// An on/off switch: a click while interactable flips it. Its graphic (a check mark) is shown
// only while it is on; OnValueChanged receives the new state.
#include "Graphic.h"
#include "PointerHandlers.h"
#include "Selectable.h"
#include "UiEvent.h"
#include "platform/core/Field.h"
#include "platform/engine/Object.h"

#include <tuple>

namespace vanta::ui {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    UiEvent<bool> OnValueChanged;

    bool IsOn() const { return _isOn; }
    // Raises OnValueChanged when the state changes.
    void SetIsOn(bool on);
    // For showing a stored state without acting on it.
    void SetIsOnWithoutNotify(bool on);
    Graphic* GetGraphic() const { return _graphic.Get(); }
    void SetGraphic(Graphic* graphic);

    void Awake() override;
    void OnPointerClick(PointerEventData& eventData) override;

private:
    void ShowState();
    bool _isOn = true;
    Handle<Graphic> _graphic;

public:
    static constexpr auto Fields =
        std::make_tuple(Field("interactable", &Toggle::_interactable), Field("isOn", &Toggle::_isOn),
                        Field("graphic", &Toggle::_graphic));
};

} // namespace vanta::ui
