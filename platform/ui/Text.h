/*
 * Stores a string with its font size and alignment, on top of the colour and raycast flag it takes
 * from Graphic.
 */
#pragma once
// A line or block of text drawn inside the element's rectangle.
#include "Graphic.h"
#include "platform/core/Field.h"
#include "platform/core/Math.h"

#include <string>
#include <tuple>

namespace vanta::ui {

// Values run row by row, so value / 3 is the row from the top and value % 3 the column from the
// left: MiddleRight is 5, row 1, column 2.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};

class Text : public Graphic {
public:
    // Replaces the starting colour that Graphic gives.
    Text() { _color = Color::Black(); }

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    // In canvas units.
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size; }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }

private:
    std::string _text;
    int _fontSize = 40;
    TextAnchor _alignment = TextAnchor::UpperLeft;

public:
    // Stands below the private members because a static member's initialiser sees only names
    // declared before it.
    static constexpr auto Fields = std::make_tuple(
        Field("text", &Text::_text), Field("fontSize", &Text::_fontSize), Field("color", &Text::_color),
        Field("alignment", &Text::_alignment), Field("raycastTarget", &Text::_raycastTarget));
};

} // namespace vanta::ui
