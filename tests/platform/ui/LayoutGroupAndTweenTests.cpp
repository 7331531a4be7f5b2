/*
 * Covers two ways a UI element is changed by code: a grid that sets the places of its children,
 * and tweens that animate alpha and anchored position. Both build elements under a canvas and read
 * the results back from the elements, the grid after a frame or a direct ApplyLayout, the tweens
 * after stepping a manager installed for the test.
 */
#include "UiFixture.h"

#include "platform/tween/TweenManager.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/UiTweens.h"

namespace vanta::ui::testing {
namespace {

TEST_F(UiTest, AGridPlacesActiveChildrenInRowsFromTheTopLeft) {
    SceneObject& canvas = MakeCanvas("Canvas");
    // 450 wide: with 100-unit cells, 20 apart and 30 of left padding, three fit in a row.
    SceneObject& list = MakeElement(canvas, "List", {}, {450, 600});
    auto& grid = list.AddComponent<GridLayoutGroup>();
    grid.SetCellSize({100, 80});
    grid.SetSpacing({20, 10});
    grid.SetPadding({30, 40});
    std::vector<RectTransform*> tiles;
    for (int i = 0; i < 5; ++i) {
        tiles.push_back(
            MakeElement(list, "Tile" + std::to_string(i), {}, {1, 1}).GetComponent<RectTransform>());
    }
    // An inactive child takes no cell, so tile 2 moves up into the second column.
    tiles[1]->GetSceneObject().SetActive(false);
    engine->Frame();

    // The list's upper-left corner on the screen: centred 450x600 on a 1080x1920 canvas.
    const float left = 540 - 225, top = 960 + 300;
    auto expectCell = [&](int tile, int column, int row) {
        vanta::Rect r = tiles[static_cast<std::size_t>(tile)]->PixelRect();
        EXPECT_NEAR(r.x, left + 30 + column * 120, 1e-3f) << "tile " << tile;
        // Screen y grows upwards, so rows are measured down from the top edge. A row step is 80 +
        // 10, a column step 100 + 20.
        EXPECT_NEAR(r.YMax(), top - 40 - row * 90, 1e-3f) << "tile " << tile;
        EXPECT_NEAR(r.width, 100, 1e-3f);
        EXPECT_NEAR(r.height, 80, 1e-3f);
    };
    expectCell(0, 0, 0);
    expectCell(2, 1, 0);
    expectCell(3, 2, 0);
    expectCell(4, 0, 1);

    grid.SetColumnCount(2);
    // Applies the new column count at once, with no frame in between.
    grid.ApplyLayout();
    expectCell(2, 1, 0);
    expectCell(3, 0, 1);
    expectCell(4, 1, 1);
}

TEST_F(UiTest, UiTweensAnimateTheirElementAndLeaveItAloneOnceItIsGone) {
    TweenManager manager;
    ScopedInstall<TweenManager> scope(manager);
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& panel = MakeElement(canvas, "Panel", {}, {100, 100});
    auto& group = panel.AddComponent<CanvasGroup>();
    group.SetAlpha(0);
    auto& rect = *panel.GetComponent<RectTransform>();

    FadeTo(group, 1, 1)->SetEase(Ease::Linear);
    AnchorPosTo(rect, {200, 0}, 1)->SetEase(Ease::Linear);
    manager.Update(0.5f);
    EXPECT_NEAR(group.Alpha(), 0.5f, 1e-5f);
    EXPECT_NEAR(rect.AnchoredPosition().x, 100, 1e-3f);
    // FadeTo registers the group as its target, so this ends the fade and leaves the move of rect
    // running.
    EXPECT_EQ(manager.KillByTarget(&group), 1);

    Image& icon = MakeImage(canvas, "Icon", {}, {10, 10});
    FadeTo(icon, 0, 1);
    // The fade is still live when its icon goes, and the update below must pass over it.
    Destroy(icon.GetSceneObject());
    engine->Frame();
    EXPECT_NO_THROW(manager.Update(1));
}

} // namespace
} // namespace vanta::ui::testing
