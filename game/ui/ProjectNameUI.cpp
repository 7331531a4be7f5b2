/*
 * Writes the text once, as the component wakes.
 */
#include "game/ui/ProjectNameUI.h"

#include "platform/engine/Application.h"

void ProjectNameUI::Awake() {
    _text->SetText(vanta::Application::ProductName());
}
