/*
 * Declares a component whose button listener lives from OnEnable to OnDisable and shows the linked
 * screen.
 */
#pragma once
// The control in a scene that opens the settings screen.
#include "platform/core/Field.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "ui/screens/SettingsUI.h"

#include <optional>
#include <tuple>

class SettingsUIOpener : public vanta::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    vanta::Handle<vanta::ui::Button> _button;
    vanta::Handle<SettingsUI> _settingsUI;
    // Identifies this component's own listener, so other listeners on the same button stay bound;
    // empty while disabled.
    std::optional<vanta::SubscriptionId> _click;

public:
    static constexpr auto Fields = std::tuple{vanta::Field("_button", &SettingsUIOpener::_button),
                                              vanta::Field("_settingsUI", &SettingsUIOpener::_settingsUI)};
};
