/*
 * Paints the open console over the top part of the frame, working from the bottom of the panel
 * upwards: typed line with its cursor, separator, candidates, then output from newest to oldest.
 * One running y carries the layout; each part first moves it up by its own height and then draws
 * from there, so the order of the steps is the order on screen.
 */
#include "ConsolePainter.h"

#include "platform/console/ConsoleOverlay.h"

#include <algorithm>
#include <string>

namespace vanta {

namespace {

// The share of the frame's height the console covers.
constexpr float PanelShare = 0.45f;
constexpr SDL_Color Background{12, 14, 24, 215};
constexpr SDL_Color Separator{90, 100, 130, 255};
constexpr SDL_Color Typed{255, 255, 255, 255};
constexpr SDL_Color Offered{120, 210, 255, 255};

// Plain logs, and any value not listed, get the light grey at the end.
SDL_Color ColorOf(LogType type) {
    switch (type) {
    case LogType::Warning:
        return {255, 210, 90, 255};
    case LogType::Error:
    case LogType::Assert:
    case LogType::Exception:
        return {255, 115, 115, 255};
    case LogType::Log:
        break;
    }
    return {215, 218, 225, 255};
}

std::string Join(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& word : words) {
        joined += (joined.empty() ? "" : "   ") + word;
    }
    return joined;
}

} // namespace

void ConsolePainter::Draw(const ConsoleOverlay& overlay, int width, int height) {
    if (!overlay.IsOpen()) {
        return;
    }
    // Text scales with the frame but stays at least 12: a height of 1080 gives size 24, padding 12
    // and a panel 486 high.
    const int size = std::max(12, height / 45);
    const float pad = static_cast<float>(size) / 2;
    const float panelHeight = static_cast<float>(height) * PanelShare;
    const float textWidth = std::max(1.0f, static_cast<float>(width) - 2 * pad);
    const float lineHeight = static_cast<float>(std::max(size, _text.Measure("Ag", size, 0).y));

    _surface.Fill({0, 0, static_cast<float>(width), panelHeight}, Background);

    // The typed line sits at the bottom of the panel, under a separator.
    float y = panelHeight - pad - lineHeight;
    const std::string prompt = "> ";
    _text.Draw(prompt + overlay.Line(), size, {pad, y, textWidth * 4, lineHeight}, {}, Typed);
    // The cursor stands after the measured width of the prompt and the text before it, so it
    // follows the real glyph widths.
    const float cursorX =
        pad +
        static_cast<float>(_text.Measure(prompt + overlay.Line().substr(0, overlay.Cursor()), size, 0).x);
    _surface.Fill(
        {cursorX, y + lineHeight * 0.1f, std::max(2.0f, static_cast<float>(size) / 8), lineHeight * 0.8f},
        Typed);
    y -= pad / 2;
    _surface.Fill({pad, y, textWidth, 1}, Separator);

    if (!overlay.Candidates().empty()) {
        const std::string offered = Join(overlay.Candidates());
        // Measured at the panel's text width, so a list that wraps pushes the output up by its
        // full height.
        const float h = static_cast<float>(_text.Measure(offered, size, static_cast<int>(textWidth)).y);
        y -= h + pad / 2;
        _text.Draw(offered, size, {pad, y, textWidth, h}, {}, Offered);
    }
    // Newest output just above, older lines upwards until the panel is full.
    const auto& output = overlay.Output();
    // The check comes before an entry is placed, so the topmost one may reach past the top of the
    // frame.
    for (auto line = output.rbegin(); line != output.rend() && y > pad; ++line) {
        // An entry takes at least one line, so empty text still moves y up.
        const float h = std::max(
            lineHeight, static_cast<float>(_text.Measure(line->Text, size, static_cast<int>(textWidth)).y));
        y -= h;
        _text.Draw(line->Text, size, {pad, y, textWidth, h}, {}, ColorOf(line->Type));
    }
}

} // namespace vanta
