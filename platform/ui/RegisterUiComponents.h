#pragma once
// Makes the UI components and their enumerations known to scene and template files.
namespace vanta {
class ComponentRegistry;
}

namespace vanta::ui {

void RegisterUiComponents(ComponentRegistry& registry);

} // namespace vanta::ui
