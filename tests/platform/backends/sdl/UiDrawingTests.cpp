/*
 * Draws canvas elements and immediate labels through the SDL front and checks the pixels that come
 * out. Tests build elements under one scaled canvas, call Shot() to run a frame and read it back,
 * then sample points found from the element's own pixel rectangle, so layout and drawing are
 * checked against each other. Plain Image is the pixel buffer here, while ui::Image is the element
 * on the canvas. Element positions count y upwards, but the label helpers count rows from the top.
 */
#include "SdlFixture.h"

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace vanta::testing {
namespace {

const Color Sky{0.2f, 0.4f, 0.8f, 1};

class UiDrawingTest : public SdlFrontTest {
protected:
    UiDrawingTest() {
        SceneObject& camera = engine->CreateObject("Camera");
        camera.AddComponent<Camera>().SetBackgroundColor(Sky);
        Canvas = &engine->CreateObject("Canvas");
        Canvas->AddComponent<ui::RectTransform>();
        Canvas->AddComponent<ui::Canvas>();
        Canvas->AddComponent<ui::CanvasScaler>();
    }
    // Placed by its centre, in units of a 1080x1920 canvas from the canvas centre.
    SceneObject& MakeElement(SceneObject& parent, Vector2 centre, Vector2 size) {
        // Created under the parent's transform, which makes it a later sibling of what is already
        // there; the drawing order follows from that.
        SceneObject& object = engine->CreateObject("Element", &parent.GetTransform());
        auto& rect = object.AddComponent<ui::RectTransform>();
        rect.SetAnchoredPosition(centre);
        rect.SetSizeDelta(size);
        return object;
    }
    // A null parent means the canvas itself. In the 540 x 960 window a canvas unit is half a
    // pixel, so a size of {400, 400} covers 200 x 200 pixels.
    ui::Image& MakeImage(Vector2 centre, Vector2 size, Color color, SceneObject* parent = nullptr) {
        auto& image = MakeElement(parent ? *parent : *Canvas, centre, size).AddComponent<ui::Image>();
        image.SetColor(color);
        return image;
    }
    // A point of a graphic's rectangle, as fractions of its width and height from the bottom left.
    static Vector2 Within(const ui::Graphic& graphic, float fx, float fy) {
        // Tests read this after Shot(), so it belongs to the frame they sample. An image of {300,
        // 200} at {-200, 400} spans x 95 to 245 and y 630 to 730. Fractions above 1 are allowed
        // and land outside: 1.1 across gives x = 260.
        Rect r = graphic.PixelRect();
        return {r.x + r.width * fx, r.y + r.height * fy};
    }

    SceneObject* Canvas = nullptr;
};

TEST_F(UiDrawingTest, ImageAndTextDrawInTheirRectanglesOverTheSky) {
    ui::Image& image = MakeImage({-200, 400}, {300, 200}, {1, 1, 0});
    auto& text = MakeElement(*Canvas, {0, -300}, {800, 120}).AddComponent<ui::Text>();
    text.SetText("Carvella 123");
    text.SetFontSize(60);
    text.SetColor(Color::White());
    Image shot = Shot();

    EXPECT_TRUE(Near(PixelAt(shot, Within(image, 0.5f, 0.5f)), {255, 255, 0}));
    EXPECT_TRUE(Near(PixelAt(shot, Within(image, 0.05f, 0.95f)), {255, 255, 0}));
    EXPECT_TRUE(Near(PixelAt(shot, Within(image, 1.1f, 0.5f)), ToRgb(Sky)));
    Rect area = text.PixelRect();
    int lit = 0;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.YMax()); ++y) {
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.XMax()); ++x) {
            Rgb c = PixelAt(shot, {static_cast<float>(x), static_cast<float>(y)});
            // The sky is (51, 102, 204), so its blue alone passes 200; red and green are what tell
            // letters from background. Half-covered edge pixels may miss the limit, so the test
            // asks for a minimum and not an exact count.
            lit += c.r > 200 && c.g > 200 && c.b > 200;
        }
    }
    EXPECT_GT(lit, 100);
}

TEST_F(UiDrawingTest, LaterSiblingsCoverEarlierOnes) {
    ui::Image& under = MakeImage({0, 0}, {400, 400}, {1, 0, 0});
    // Half the size on the same centre, so it covers fractions 0.25 to 0.75 of the one below; the
    // sample at 0.1 stays outside it.
    MakeImage({0, 0}, {200, 200}, {0, 1, 0});
    Image shot = Shot();
    EXPECT_TRUE(Near(PixelAt(shot, Within(under, 0.5f, 0.5f)), {0, 255, 0}));
    EXPECT_TRUE(Near(PixelAt(shot, Within(under, 0.1f, 0.1f)), {255, 0, 0}));
}

TEST_F(UiDrawingTest, CanvasGroupAlphaBlendsItsImagesWithWhatIsBehind) {
    // The group carries no graphic of its own, so the blend seen below can only come from its
    // alpha reaching the child.
    SceneObject& group = MakeElement(*Canvas, {0, 0}, {1080, 1920});
    group.AddComponent<ui::CanvasGroup>().SetAlpha(0.5f);
    ui::Image& image = MakeImage({0, 0}, {400, 400}, {1, 1, 1}, &group);
    // Half way from (51, 102, 204) to white is about (153, 179, 230); the tolerance of 3 leaves
    // room for rounding.
    Rgb expected = ToRgb(Color::Lerp(Sky, Color::White(), 0.5f));
    Image shot = Shot();
    Rgb seen = PixelAt(shot, Within(image, 0.5f, 0.5f));
    EXPECT_TRUE(Near(seen, expected, 3)) << Describe(seen);
}

TEST_F(UiDrawingTest, FilledImagesShowOnlyTheirFill) {
    // Inside and Outside are fractions of the image for Within: a point the fill must cover and
    // one it must leave to the sky.
    struct Case {
        ui::FillMethod Method;
        float Amount;
        Vector2 Inside, Outside;
    };
    // Horizontal fills from the left and Vertical from the bottom. Three quarters of a clockwise
    // turn from the top leaves just the top left quarter empty.
    const Case cases[] = {
        {ui::FillMethod::Horizontal, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
        {ui::FillMethod::Vertical, 0.5f, {0.5f, 0.25f}, {0.5f, 0.75f}},
        // A quarter turn clockwise from the top is the top-right quarter.
        {ui::FillMethod::Radial360, 0.25f, {0.75f, 0.75f}, {0.25f, 0.75f}},
        {ui::FillMethod::Radial360, 0.75f, {0.25f, 0.25f}, {0.25f, 0.75f}},
    };
    ui::Image& image = MakeImage({0, 0}, {600, 600}, {1, 0, 0});
    image.SetType(ui::ImageType::Filled);
    // The same image is changed between shots, so a new method or amount has to show in the very
    // next frame.
    for (const Case& c : cases) {
        image.SetFillMethod(c.Method);
        image.SetFillAmount(c.Amount);
        Image shot = Shot();
        Rgb inside = PixelAt(shot, Within(image, c.Inside.x, c.Inside.y));
        Rgb outside = PixelAt(shot, Within(image, c.Outside.x, c.Outside.y));
        EXPECT_TRUE(Near(inside, {255, 0, 0})) << static_cast<int>(c.Method) << " " << Describe(inside);
        EXPECT_TRUE(Near(outside, ToRgb(Sky))) << static_cast<int>(c.Method) << " " << Describe(outside);
    }
}

TEST_F(UiDrawingTest, SpriteImagesDrawTheirTextureTinted) {
    // One red and one blue pixel stretched over the image. Samples at 0.1 and 0.9 keep away from
    // the middle, where scaling may mix the two.
    auto texture = std::make_shared<vanta::Image>(2, 1);
    texture->SetPixel(0, 0, {1, 0, 0});
    texture->SetPixel(1, 0, {0, 0, 1});
    ui::Image& image = MakeImage({0, 0}, {400, 200}, {1, 1, 1});
    image.SetSprite(std::make_shared<Sprite>("two", texture));
    Image shot = Shot();
    EXPECT_TRUE(Near(PixelAt(shot, Within(image, 0.1f, 0.5f)), {255, 0, 0}));
    EXPECT_TRUE(Near(PixelAt(shot, Within(image, 0.9f, 0.5f)), {0, 0, 255}));

    image.SetColor({1, 1, 1, 0.5f});
    shot = Shot();
    Rgb faded = PixelAt(shot, Within(image, 0.1f, 0.5f));
    // Half red over the sky gives about (153, 51, 102).
    EXPECT_TRUE(Near(faded, ToRgb(Color::Lerp(Sky, {1, 0, 0}, 0.5f)), 3)) << Describe(faded);
}

TEST_F(UiDrawingTest, ResizingChangesTheScreenshotAndTheUiFollows) {
    ui::Image& image = MakeImage({300, -500}, {200, 200}, {1, 1, 0});
    Shot();
    Rect before = image.PixelRect();
    // The new window has a different aspect ratio, 0.6 instead of 0.5625, so the test checks that
    // the image shrinks and not by how much.
    Front->Resize(300, 500);
    Image shot = Shot();
    EXPECT_EQ(shot.Width(), 300);
    EXPECT_EQ(shot.Height(), 500);
    EXPECT_EQ(Screen::Width(), 300);
    EXPECT_EQ(Screen::Height(), 500);
    EXPECT_LT(image.PixelRect().width, before.width);
    EXPECT_TRUE(Near(PixelAt(shot, Within(image, 0.5f, 0.5f)), {255, 255, 0}));
}

// White pixels in [x0, x1) x [y0, y1), rows from the top, as label areas are measured.
int WhiteIn(const Image& image, int x0, int y0, int x1, int y1) {
    int white = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Color c = image.GetPixel(x, y);
            // The backgrounds in these tests are pure red, so the red channel says nothing; only
            // green and blue separate white letters from them.
            white += c.g > 0.8f && c.b > 0.8f;
        }
    }
    return white;
}

class LabelDrawer : public Component {
public:
    // The label has to be asked for again in each frame. Its area runs from 10 to 410 across and
    // 10 to 110 down, the same block that the test counts.
    void OnGUI() override { Gui::Label({10, 10, 400, 100}, "FPS: 60", {48, Color::White()}); }
};

TEST_F(UiDrawingTest, GuiLabelsDrawOnTopOfTheUiOnlyInTheFramesThatAskForThem) {
    MakeImage({0, 0}, {1080, 1920}, {1, 0, 0});
    engine->CreateObject("Counter").AddComponent<LabelDrawer>();
    Image shot = Shot();
    auto whiteInLabel = [&](const Image& image) { return WhiteIn(image, 10, 10, 410, 110); };
    EXPECT_GT(whiteInLabel(shot), 100);
    EXPECT_TRUE(Near(ToRgb(shot.GetPixel(Width / 2, Height / 2)), {255, 0, 0}));

    Destroy(*FindObjectOfType<LabelDrawer>());
    // This frame carries out the destruction; Shot() then runs another one in which nothing asks
    // for the label.
    engine->Frame();
    EXPECT_EQ(whiteInLabel(Shot()), 0);
}

class NarrowLabelDrawer : public Component {
public:
    void OnGUI() override { Gui::Label({0, 0, 10, 10}, "FPS:60", {60, Color::White()}); }
};

// The frame counter lays its label out in a 10 x 10 area: the text runs on along one line.
TEST_F(UiDrawingTest, AGuiLabelRunsPastANarrowAreaOnOneLine) {
    MakeImage({0, 0}, {1080, 1920}, {1, 0, 0});
    engine->CreateObject("Counter").AddComponent<NarrowLabelDrawer>();
    Image shot = Shot();
    // White far to the right of the 10 pixel area shows that the text ran on, and none in the rows
    // below shows that it did not wrap.
    EXPECT_GT(WhiteIn(shot, 100, 0, 200, 80), 50);
    EXPECT_EQ(WhiteIn(shot, 0, 120, 60, 400), 0);
}

} // namespace
} // namespace vanta::testing
