#pragma once
// The licence-agreement prompt, shown at every start until the player has opened the page once.
#include "game/ui/BaseUI.h"
#include "platform/core/Field.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"

#include <optional>
#include <tuple>

class EULA : public BaseUI {
public:
    void Start() override;
    void OnDestroy() override;
    void OpenEULA();

private:
    vanta::Handle<vanta::ui::Button> _eulaButton;
    std::optional<vanta::SubscriptionId> _eulaClick;

public:
    static constexpr auto Fields = std::tuple{vanta::Field("_eulaButton", &EULA::_eulaButton)};
};
