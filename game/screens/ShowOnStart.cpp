/*
 * Shows the listed screens in list order, skipping null handles.
 */
#include "game/screens/ShowOnStart.h"

void ShowOnStart::Start() {
    for (const auto& screen : _screens) {
        if (BaseUI* shown = screen.Get()) {
            shown->Show();
        }
    }
}
