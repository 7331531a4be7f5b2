#pragma once
// A control that raises OnClick when clicked while interactable.
#include "PointerHandlers.h"
#include "Selectable.h"
#include "UiEvent.h"
#include "platform/core/Field.h"

#include <tuple>

namespace vanta::ui {

class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> OnClick;

    void OnPointerClick(PointerEventData& eventData) override;

public:
    static constexpr auto Fields = std::make_tuple(Field("interactable", &Button::_interactable));
};

} // namespace vanta::ui
