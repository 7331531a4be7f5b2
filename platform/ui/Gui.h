#pragma once
// Immediate-mode labels: components call Gui::Label from OnGUI, and a front that draws shows
// the labels of the current frame on top of everything else. Areas are in screen pixels from
// the top-left corner, y down, as immediate-mode layouts are written. A label's text starts at
// its area's top-left corner and breaks only at line breaks, running past a smaller area.
#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace vanta {

struct GuiStyle {
    // In pixels.
    int FontSize = 14;
    Color TextColor = Color::White();
};

struct GuiLabel {
    Rect Area;
    std::string Text;
    GuiStyle Style;
};

class Gui {
public:
    // Throws InvalidOperationError when no engine is running.
    static void Label(Rect area, std::string text, const GuiStyle& style = {});
    // The labels asked for during the current engine frame, in call order; the front that draws
    // them takes them, so none is shown twice.
    static std::vector<GuiLabel> TakeFrameLabels();
};

} // namespace vanta
