#pragma once
// Shows the scene's always-visible widgets once the scene has been injected.
#include "game/ui/BaseUI.h"
#include "platform/core/Field.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

#include <tuple>
#include <vector>

class ShowOnStart : public vanta::Component {
public:
    void Start() override;

private:
    std::vector<vanta::Handle<BaseUI>> _screens;

public:
    static constexpr auto Fields = std::tuple{vanta::Field("_screens", &ShowOnStart::_screens)};
};
