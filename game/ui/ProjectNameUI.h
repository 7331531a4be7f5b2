#pragma once
// A text that shows the application's product name.
#include "game/ui/BaseUI.h"
#include "platform/core/Field.h"
#include "platform/engine/Object.h"
#include "platform/ui/Text.h"

#include <tuple>

class ProjectNameUI : public BaseUI {
public:
    void Awake() override;

private:
    vanta::Handle<vanta::ui::Text> _text;

public:
    static constexpr auto Fields = std::tuple{vanta::Field("_text", &ProjectNameUI::_text)};
};
