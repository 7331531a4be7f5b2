/*
 * Checks how anchors, pivots, offsets and canvas scale become pixel rectangles, and how the fields
 * of a scene file reach its components. The layout cases build their elements in code and read the
 * rectangles directly, while the scene cases write JSON, load it and run a frame first. Rectangles
 * are in screen pixels with y upwards, whereas positions and sizes are set in canvas units. Load
 * problems are read from the fixture's log and not caught as exceptions.
 */
#include "UiFixture.h"

#include "platform/engine/SceneLoadError.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <gmock/gmock.h>

namespace vanta::ui::testing {
namespace {

using ::testing::HasSubstr;

// Compares each side within a thousandth of a pixel, since scaling leaves small rounding
// differences.
void ExpectRect(const vanta::Rect& actual, const vanta::Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// A screen size and the canvas scale expected for it: 540 pixels over 1080 reference units give
// 0.5.
struct ScreenCase {
    int Width, Height;
    float Scale;
};
// GoogleTest finds this by argument-dependent lookup and prints the size in place of raw bytes, so
// it has to stay in the namespace of ScreenCase.
void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.Width << "x" << c.Height;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one UiTest already has.
class LayoutTest : public UiTest, public ::testing::WithParamInterface<ScreenCase> {};

// The same layout at the reference size and at half of it: pixels follow the scale, while
// stretched elements keep their margins in canvas units.
TEST_P(LayoutTest, AnchorsPivotsAndScaleGivePixelRectangles) {
    const ScreenCase screen = GetParam();
    SetScreen(screen.Width, screen.Height);
    SceneObject& canvas = MakeCanvas("Canvas");

    // With the anchors on opposite corners the size is added to the parent's, so the panel is 1080
    // - 100 = 980 by 1920 - 200 = 1720 units.
    SceneObject& panel = MakeElement(canvas, "Panel", {}, {-100, -200});
    auto& panelRect = *panel.GetComponent<RectTransform>();
    panelRect.SetAnchorMin({0, 0});
    panelRect.SetAnchorMax({1, 1});

    SceneObject& corner = MakeElement(panel, "Corner", {-20, -30}, {200, 100});
    auto& cornerRect = *corner.GetComponent<RectTransform>();
    // Anchor and pivot both sit at the top right, so the position is the offset between the two
    // corners. The panel's corner is at 50 + 980 = 1030 and 100 + 1720 = 1820.
    cornerRect.SetAnchorMin({1, 1});
    cornerRect.SetAnchorMax({1, 1});
    cornerRect.SetPivot({1, 1});

    SceneObject& bar = MakeElement(panel, "Bar", {0, 40}, {-40, 80});
    auto& barRect = *bar.GetComponent<RectTransform>();
    // Stretched across but not up: the width is 980 - 40 = 940, while the height is the plain 80.
    // The pivot on the lower edge makes the 40 the gap below the bar.
    barRect.SetAnchorMin({0, 0});
    barRect.SetAnchorMax({1, 0});
    barRect.SetPivot({0.5f, 0});

    SceneObject& badge = MakeElement(corner, "Badge", {10, 0}, {20, 20});
    badge.GetTransform().SetLocalScale({2, 2, 1});

    const float s = screen.Scale;
    EXPECT_FLOAT_EQ(canvas.GetComponent<Canvas>()->ScaleFactor(), s);
    ExpectRect(canvas.GetComponent<RectTransform>()->PixelRect(), {0, 0, 1080 * s, 1920 * s});
    // Size stays in canvas units, so it is 1080 on both screens.
    EXPECT_NEAR(canvas.GetComponent<RectTransform>()->Size().x, 1080, 1e-3f);
    // 50 and 100 units of margin on each side.
    ExpectRect(panelRect.PixelRect(), {50 * s, 100 * s, 980 * s, 1720 * s});
    EXPECT_NEAR(panelRect.Size().y, 1720, 1e-3f);
    // Its top-right corner 20 and 30 units in from the panel's.
    ExpectRect(cornerRect.PixelRect(), {(1030 - 20 - 200) * s, (1820 - 30 - 100) * s, 200 * s, 100 * s});
    // Stretched along the bottom, 40 units up and 20 in from each side.
    ExpectRect(barRect.PixelRect(), {70 * s, 140 * s, 940 * s, 80 * s});
    // Twice its size about its centre, which sits 10 units right of the corner's centre.
    const float badgeCentreX = (1030 - 20 - 100 + 10) * s, badgeCentreY = (1820 - 30 - 50) * s;
    ExpectRect(badge.GetComponent<RectTransform>()->PixelRect(),
               {badgeCentreX - 20 * s, badgeCentreY - 20 * s, 40 * s, 40 * s});
}

// The second screen is half the reference both ways, so width and height agree on the scale
// however they are weighted.
INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest,
                         ::testing::Values(ScreenCase{1080, 1920, 1.0f}, ScreenCase{540, 960, 0.5f}));

TEST(CanvasScalerTest, BlendsWidthAndHeightOnALogScale) {
    struct Case {
        Vector2 Screen;
        float Match;
        float Scale;
    };
    const Case cases[] = {
        {{2160, 1920}, 0, 2},           // by width
        {{2160, 1920}, 1, 1},           // by height
        {{2160, 1920}, 0.5f, 1.41421f}, // halfway in log terms: sqrt(2 * 1)
        {{540, 3840}, 0.5f, 1},         // half as wide, twice as tall
    };
    // Expected values follow from a default reference of 1080x1920. The last case has ratios of
    // 0.5 and 2, whose logarithms cancel out to a scale of 1; a plain average would give 1.25.
    CanvasScaler scaler;
    for (const Case& c : cases) {
        scaler.SetMatchWidthOrHeight(c.Match);
        EXPECT_NEAR(scaler.ScaleFactorFor(c.Screen), c.Scale, 1e-4f)
            << c.Screen.x << "x" << c.Screen.y << " " << c.Match;
    }
    EXPECT_THROW(scaler.SetReferenceResolution({0, 1920}), ArgumentOutOfRangeError);
}

TEST_F(UiTest, ScenesSetUiFieldsByNameAndLoadSprites) {
    // Qualified because plain Image in this namespace is the UI component, not a block of pixels
    // to save.
    vanta::Image dot(2, 2);
    dot.Fill(Color::White());
    std::filesystem::create_directories(Assets / "icons");
    dot.SavePng(Assets / "icons" / "dot.png");
    // Some references point ahead: the canvas names a camera listed after it, so objects must
    // exist before references are resolved. "Canvas/Label#Text" is an object path followed by a
    // component type. The sprite is named by its path below the assets folder, without an
    // extension.
    WriteScene("Menu", R"({ "objects": [
      { "name": "Canvas", "components": [
          { "type": "RectTransform" },
          { "type": "Canvas", "fields": { "renderMode": "ScreenSpaceCamera", "sortingOrder": 3, "worldCamera": "Camera" } },
          { "type": "CanvasScaler", "fields": { "referenceResolution": [540, 960], "matchWidthOrHeight": 1 } },
          { "type": "CanvasGroup", "fields": { "alpha": 0.5, "interactable": false } } ],
        "children": [
          { "name": "Play", "components": [
              { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                                     "anchoredPosition": [10, 20], "sizeDelta": [100, 50] } },
              { "type": "Image", "fields": { "sprite": "icons/dot", "color": "#FF0000", "type": "Filled",
                                             "fillMethod": "Radial360", "fillAmount": 0.25 } },
              { "type": "Button", "fields": { "interactable": false } } ] },
          { "name": "Label", "components": [
              { "type": "RectTransform" },
              { "type": "Text", "fields": { "text": "Play", "fontSize": 64, "alignment": "MiddleCenter" } } ] },
          { "name": "Sound", "components": [
              { "type": "RectTransform" },
              { "type": "Toggle", "fields": { "isOn": false, "graphic": "Canvas/Label#Text" } } ] } ] },
      { "name": "Camera" } ] })");
    engine->LoadScene("Menu");
    engine->Frame();
    // Stops here on any load error, because the lines below dereference what the scene should
    // hold.
    ASSERT_TRUE(Logged.empty()) << Logged.front();

    SceneObject& canvasObject = *engine->Find("Canvas");
    auto& canvas = *canvasObject.GetComponent<Canvas>();
    EXPECT_EQ(canvas.GetRenderMode(), RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas.SortingOrder(), 3);
    EXPECT_EQ(canvas.WorldCamera(), &engine->Find("Camera")->GetTransform());
    // Matching by height alone gives 1920 / 960 = 2, which also doubles the button's position and
    // size below.
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 2.0f);

    SceneObject& play = *engine->Find("Canvas/Play");
    ExpectRect(play.GetComponent<RectTransform>()->PixelRect(), {20, 40, 200, 100});
    auto& image = *play.GetComponent<ui::Image>();
    ASSERT_NE(image.GetSprite(), nullptr);
    EXPECT_EQ(image.SpriteName(), "icons/dot");
    EXPECT_EQ(image.GetSprite()->Width(), 2);
    // Six hex digits carry no alpha, and the colour comes out opaque.
    EXPECT_EQ(image.GetColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(image.Type(), ImageType::Filled);
    EXPECT_EQ(image.GetFillMethod(), FillMethod::Radial360);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.25f);
    EXPECT_FALSE(play.GetComponent<Button>()->Interactable());

    auto& text = *engine->Find("Canvas/Label")->GetComponent<Text>();
    EXPECT_EQ(text.GetText(), "Play");
    EXPECT_EQ(text.FontSize(), 64);
    EXPECT_EQ(text.Alignment(), TextAnchor::MiddleCenter);
    // A toggle that starts off hides its graphic.
    auto& toggle = *engine->Find("Canvas/Sound")->GetComponent<Toggle>();
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_EQ(toggle.GetGraphic(), &text);
    EXPECT_FALSE(text.Enabled());

    // The button has no group of its own, so these values come from the one on the canvas. The
    // scene leaves raycast blocking out, and it stays on.
    GroupState groups = CanvasGroup::Combined(play);
    EXPECT_FLOAT_EQ(groups.Alpha, 0.5f);
    EXPECT_FALSE(groups.Interactable);
    EXPECT_TRUE(groups.BlocksRaycasts);
}

TEST_F(UiTest, AMissingSpriteIsALoadErrorNamingTheField) {
    WriteScene("Broken", R"({ "objects": [ { "name": "Canvas", "components": [ { "type": "Canvas" } ],
        "children": [ { "name": "Icon", "components": [ { "type": "Image", "fields": { "sprite": "icons/none" } } ] } ] } ] })");
    engine->LoadScene("Broken");
    engine->Frame();
    // Must be an assertion that stops the test, since front() on an empty list is undefined.
    ASSERT_FALSE(Logged.empty());
    // The message has to give the object's path, the field and the missing sprite, so that the
    // scene can be corrected from the log alone.
    EXPECT_THAT(Logged.front(), HasSubstr("Canvas/Icon"));
    EXPECT_THAT(Logged.front(), HasSubstr("sprite"));
    EXPECT_THAT(Logged.front(), HasSubstr("icons/none"));
}

} // namespace
} // namespace vanta::ui::testing
