/*
 * Numbers the usable children in order and turns each number into a cell, writing anchors, size
 * and position.
 */
#include "GridLayoutGroup.h"

#include "RectTransform.h"
#include "platform/engine/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace vanta::ui {

int GridLayoutGroup::Columns() const {
    if (_columnCount > 0) {
        return _columnCount;
    }
    auto* own = GetSceneObject().GetComponent<RectTransform>();
    float width = own ? own->Size().x - _padding.x : 0;
    float step = _cellSize.x + _spacing.x;
    // The last cell needs no spacing after it.
    int fits = step > 0 ? static_cast<int>(std::floor((width + _spacing.x) / step)) : 1;
    // A width of 320 with cells of 100 and spacing of 10 fits 330 / 110 = 3 columns.
    return std::max(fits, 1);
}

void GridLayoutGroup::ApplyLayout() {
    const int columns = Columns();
    int index = 0;
    for (const auto& child : GetSceneObject().Children()) {
        auto* rect = child->GetComponent<RectTransform>();
        // Skipped children take no index, so they leave no gap.
        if (!rect || !child->ActiveSelf() || child->IsDestroyRequested()) {
            continue;
        }
        const int column = index % columns, row = index / columns;
        const Vector2 pivot = rect->Pivot();
        rect->SetAnchorMin({0, 1});
        rect->SetAnchorMax({0, 1});
        rect->SetSizeDelta(_cellSize);
        // Rows go down as negative y. The pivot terms lead from the cell's corner to the pivot:
        // unpadded, a centred pivot in a 100-unit cell lands at (50, -50).
        rect->SetAnchoredPosition(
            {_padding.x + column * (_cellSize.x + _spacing.x) + pivot.x * _cellSize.x,
             -(_padding.y + row * (_cellSize.y + _spacing.y)) - (1 - pivot.y) * _cellSize.y});
        ++index;
    }
}

} // namespace vanta::ui
