/*
 * Ties one button to one screen through two named fields; the click subscription lasts from
 * enabling to disabling.
 */
#pragma once
// A control in a scene that shows a screen when pressed.
#include "game/ui/BaseUI.h"
#include "platform/core/Field.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"

#include <optional>
#include <tuple>

class ScreenOpener : public vanta::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    vanta::Handle<vanta::ui::Button> _button;
    // Held as the base type, so the virtual Show runs the concrete screen's override if it has
    // one.
    vanta::Handle<BaseUI> _screen;
    std::optional<vanta::SubscriptionId> _click;

public:
    static constexpr auto Fields = std::tuple{vanta::Field("_button", &ScreenOpener::_button),
                                              vanta::Field("_screen", &ScreenOpener::_screen)};
};
