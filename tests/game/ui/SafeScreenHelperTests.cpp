#include "tests/game/ui/UiBaseFixture.h"

#include "game/ui/SafeScreenHelper.h"
#include "game/ui/ScreenToUICoordinatesHelper.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace {

using vanta::Vector2;

vanta::ScreenMetrics Screen(int width, int height, vanta::Rect safe,
                            vanta::ScreenOrientation orientation = vanta::ScreenOrientation::Portrait) {
    vanta::ScreenMetrics metrics = vanta::ScreenMetrics::Portrait(width, height);
    metrics.SafeArea = safe;
    metrics.Orientation = orientation;
    return metrics;
}

// The shared values outlive a test; every test starts from and returns to the same screen.
class SafeScreenTest : public UiBaseTest {
protected:
    ~SafeScreenTest() override {
        SafeScreenHelper::SetAllCanvasCamera(nullptr);
        SafeScreenHelper::SetAllReferenceResolutions({1080, 1920});
        Front.SetScreen(vanta::ScreenMetrics::Portrait(1080, 1920));
        Engine->Frame();
        SafeScreenHelper::CheckScreenChanges(true);
    }
    void SetScreen(const vanta::ScreenMetrics& metrics) {
        Front.SetScreen(metrics);
        Engine->Frame();
    }
};

TEST_F(SafeScreenTest, SafeAreaRectangleIsAnchoredToTheScreensSafeArea) {
    Front.SetScreen(Screen(1080, 1920, {0, 60, 1080, 1780}));
    Load("Canvases");
    auto& safe = Get<vanta::ui::RectTransform>("Main/Safe");
    EXPECT_FLOAT_EQ(safe.AnchorMin().x, 0);
    EXPECT_FLOAT_EQ(safe.AnchorMin().y, 60.0f / 1920);
    EXPECT_FLOAT_EQ(safe.AnchorMax().x, 1);
    EXPECT_FLOAT_EQ(safe.AnchorMax().y, 1840.0f / 1920);
}

TEST_F(SafeScreenTest, ResolutionChangeOffMobileRaisesOnceAndTellsLandscape) {
    Load("Canvases");
    int raised = 0;
    auto id = SafeScreenHelper::onResolutionChange += [&] { ++raised; };
    SetScreen(Screen(1920, 1080, {0, 0, 1920, 1080}));
    SetScreen(Screen(1920, 1080, {0, 0, 1920, 1080}));
    SafeScreenHelper::onResolutionChange -= id;
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(SafeScreenHelper::IsLandscape());
}

TEST_F(SafeScreenTest, OnMobileAnOrientationChangeIsRaisedOnceAndASafeAreaResizeRefitsEveryCanvas) {
    Load("Canvases");
    int raised = 0;
    auto id = SafeScreenHelper::onOrientationChange += [&] { ++raised; };
    Front.SetScreen(Screen(1920, 1080, {100, 0, 1720, 1080}, vanta::ScreenOrientation::LandscapeLeft));
    Engine->Frame();
    SafeScreenHelper::CheckScreenChanges(true);
    SafeScreenHelper::CheckScreenChanges(true);
    SafeScreenHelper::onOrientationChange -= id;
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(SafeScreenHelper::IsLandscape());
    for (const char* path : {"Main/Safe", "Overlay/Safe"}) {
        auto& safe = Get<vanta::ui::RectTransform>(path);
        EXPECT_FLOAT_EQ(safe.AnchorMin().x, 100.0f / 1920) << path;
        EXPECT_FLOAT_EQ(safe.AnchorMax().x, 1820.0f / 1920) << path;
    }
}

TEST_F(SafeScreenTest, CanvasCameraGoesOnlyToCanvasesWithoutOne) {
    Load("Canvases");
    auto& uiCamera = Get<vanta::Camera>("UiCamera");
    SafeScreenHelper::SetAllCanvasCamera(&uiCamera);
    EXPECT_EQ(Get<vanta::ui::Canvas>("Main").WorldCamera(), &uiCamera);
    EXPECT_EQ(Get<vanta::ui::Canvas>("Overlay").WorldCamera(), &Get<vanta::Camera>("OtherCamera"));
}

TEST_F(SafeScreenTest, ReferenceResolutionIsWantedOnEveryScaler) {
    Load("Canvases");
    // Creation applies the wanted resolution over the scene's own.
    EXPECT_EQ(Get<vanta::ui::CanvasScaler>("Main").ReferenceResolution(), (Vector2{1080, 1920}));
    SafeScreenHelper::SetAllReferenceResolutions({750, 1334});
    EXPECT_EQ(Get<vanta::ui::CanvasScaler>("Main").ReferenceResolution(), (Vector2{750, 1334}));
    EXPECT_EQ(Get<vanta::ui::CanvasScaler>("Overlay").ReferenceResolution(), (Vector2{750, 1334}));
    EXPECT_EQ(SafeScreenHelper::GetReferenceResolution(), (Vector2{750, 1334}));
}

TEST_F(SafeScreenTest, SizesComeFromTheFirstCanvasAndTheFirstSafeArea) {
    Front.SetScreen(Screen(1080, 1920, {0, 100, 1080, 1720}));
    Load("Canvases");
    EXPECT_EQ(SafeScreenHelper::CanvasSize(), (Vector2{1080, 1920}));
    EXPECT_EQ(SafeScreenHelper::SafeAreaSize(), (Vector2{1080, 1720}));
    EXPECT_EQ(SafeScreenHelper::Helpers().size(), 3u);
    Engine->LoadScene("Screens");
    Engine->Frame();
    EXPECT_TRUE(SafeScreenHelper::Helpers().empty());
    EXPECT_THROW(SafeScreenHelper::CanvasSize(), vanta::InvalidOperationError);
}

TEST_F(UiBaseTest, ScreenAndCanvasPositionsConvertBothWays) {
    Front.SetScreen(vanta::ScreenMetrics::Portrait(540, 960));
    Load("Canvases");
    // The scaler halves the canvas's pixels, so the canvas is 1080 x 1920 units on a 540 x 960 screen.
    const auto& canvas = Get<vanta::ui::Canvas>("Main");
    EXPECT_EQ(ScreenToUICoordinatesHelper::ScreenToUIPosition(canvas, {270, 960}), (Vector2{540, 1920}));
    EXPECT_EQ(ScreenToUICoordinatesHelper::UIToScreenPosition(canvas, {540, 1920}), (Vector2{270, 960}));
}

} // namespace
