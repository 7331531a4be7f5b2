#pragma once
// Places the active children of its element in a grid of equal cells, left to right and top
// to bottom from the upper-left corner, inside the padding. Children keep their pivots; their
// anchors move to the upper-left corner and their size becomes the cell size. Runs at every
// late update, so tiles added or removed during a frame are placed before it is drawn.
#include "platform/core/Field.h"
#include "platform/core/Math.h"
#include "platform/engine/Component.h"

#include <tuple>

namespace vanta::ui {

class GridLayoutGroup : public Component {
public:
    Vector2 CellSize() const { return _cellSize; }
    void SetCellSize(Vector2 size) { _cellSize = size; }
    Vector2 Spacing() const { return _spacing; }
    void SetSpacing(Vector2 spacing) { _spacing = spacing; }
    // Left and top padding, in canvas units.
    Vector2 Padding() const { return _padding; }
    void SetPadding(Vector2 padding) { _padding = padding; }
    // Cells per row; 0 fits as many as the element's width holds (at least one).
    int ColumnCount() const { return _columnCount; }
    void SetColumnCount(int columns) { _columnCount = columns < 0 ? 0 : columns; }

    void ApplyLayout();
    void LateUpdate() override { ApplyLayout(); }

private:
    int Columns() const;
    Vector2 _cellSize{100, 100};
    Vector2 _spacing;
    Vector2 _padding;
    int _columnCount = 0;

public:
    static constexpr auto Fields = std::make_tuple(
        Field("cellSize", &GridLayoutGroup::_cellSize), Field("spacing", &GridLayoutGroup::_spacing),
        Field("padding", &GridLayoutGroup::_padding), Field("columnCount", &GridLayoutGroup::_columnCount));
};

} // namespace vanta::ui
