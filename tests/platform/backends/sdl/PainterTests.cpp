// The two painters of the window front: the GL painter draws what the CPU painter draws, within
// a stated tolerance, and a GL painter that cannot start leaves the CPU painter drawing.
#include "SdlFixture.h"

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/VirtualCamera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cstdlib>

namespace vanta::testing {
namespace {

// A pixel differs when one of its channels is further apart than this; edges, where the two
// rasterisers round differently, and fog worked out per pixel rather than per piece account for
// the differing pixels, of which there may be this share.
constexpr int ChannelTolerance = 24;
constexpr double DifferingShare = 0.03;

// Share is the fraction of pixels that differ, from 0 to 1. Largest is the greatest channel
// distance seen, including distances within the tolerance.
struct Difference {
    double Share = 0;
    int Largest = 0;
};

// Both images must have the same size, because the loop runs over the first one's pixels and uses
// the same index in the second.
Difference Compare(const Image& a, const Image& b) {
    Difference result;
    std::size_t differing = 0;
    const auto& pa = a.Pixels();
    const auto& pb = b.Pixels();
    for (std::size_t i = 0; i < pa.size(); i += 4) {
        int largest = 0;
        // Pixels are four bytes each, and only the three colour channels count, not alpha.
        for (std::size_t c = 0; c < 3; ++c) {
            largest = std::max(largest, std::abs(int{pa[i + c]} - int{pb[i + c]}));
        }
        result.Largest = std::max(result.Largest, largest);
        // A pixel counts once, by its worst channel: a distance of 24 still agrees and 25 differs.
        differing += largest > ChannelTolerance ? 1 : 0;
    }
    result.Share = static_cast<double>(differing) / static_cast<double>(pa.size() / 4);
    return result;
}

class PainterTest : public SdlFrontTest {
protected:
    // Render settings are static and outlive a test, so they are reset on both sides. Without
    // that, the fog set in BuildScene would reach whichever test runs next.
    PainterTest() { RenderSettings::Reset(); }
    ~PainterTest() override { RenderSettings::Reset(); }

    // A road scene with every look the levels use: ground planes one over the other, lit shapes
    // in fog, emission, a see-through box, a textured box, a sprite and UI over it all.
    void BuildScene() {
        Image checks(8, 8);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // Squares of 4 pixels: (5, 0) gives 1 + 0, which is odd and yellow, while (5, 5)
                // gives 1 + 1, which is even and blue.
                checks.SetPixel(x, y, (x / 4 + y / 4) % 2 ? Color{1, 0.9f, 0.1f} : Color{0.1f, 0.2f, 0.9f});
            }
        }
        std::filesystem::create_directories(Assets / "sprites");
        // The file must be in the engine's assets directory before the textured box and the sprite
        // below ask for it by name, without its extension.
        checks.SavePng(Assets / "sprites" / "checks.png");

        SceneObject& eye = engine->CreateObject("Camera");
        // The camera sits above and behind the origin and looks down, its line of sight meeting
        // the ground at (0, 0, 4).
        eye.GetTransform().SetPositionAndRotation({0, 4, -8}, LookRotation(Vector3{0, -4, 12}));
        eye.AddComponent<Camera>().SetBackgroundColor({0.5f, 0.75f, 0.95f, 1});
        RenderSettings::SetFog(true);
        RenderSettings::SetFogMode(FogMode::Linear);
        RenderSettings::SetFogColor({0.8f, 0.85f, 0.9f, 1});
        RenderSettings::SetFogStartDistance(15);
        RenderSettings::SetFogEndDistance(90);
        RenderSettings::SetAmbientLight({0.45f, 0.45f, 0.5f, 1});
        MakeShape(PrimitiveShape::Plane, {0, 0, 40}, {6, 1, 10}, {0.3f, 0.6f, 0.25f});
        // The narrow plane lies only 0.01 above the wide one, so the two painters must agree on
        // which of two nearly equal depths is in front.
        MakeShape(PrimitiveShape::Plane, {0, 0.01f, 40}, {0.6f, 1, 10}, {0.22f, 0.22f, 0.25f});
        const PrimitiveShape shapes[] = {PrimitiveShape::Box, PrimitiveShape::Sphere,
                                         PrimitiveShape::Cylinder, PrimitiveShape::Cone,
                                         PrimitiveShape::Capsule};
        // Five columns and eight rows, with x from -3.2 to 3.2 and z from 2 to 30. Shape 7, for
        // example, is a cylinder at x = 0, z = 6. The near rows lie before the start of the fog
        // and the far ones inside it.
        for (int i = 0; i < 40; ++i) {
            const float x = static_cast<float>(i % 5) * 1.6f - 3.2f;
            const float z = static_cast<float>(i / 5) * 4.0f + 2;
            MakeShape(shapes[i % 5], {x, 0.6f, z}, {0.8f, 0.8f, 0.8f},
                      {1, static_cast<float>(i % 7) / 7, static_cast<float>(i % 3) / 3});
        }
        // MakeShape gives every shape a material of its own, so changing it here leaves the other
        // shapes alone.
        MakeShape(PrimitiveShape::Sphere, {-2.5f, 2.5f, 6}, {1, 1, 1}, {0.2f, 0.1f, 0.1f})
            .SharedMaterial()
            ->SetEmission({0.6f, 0.4f, 0});
        MakeShape(PrimitiveShape::Box, {1.5f, 1.5f, 3}, {1.5f, 1.5f, 1.5f}, {0.2f, 0.4f, 1, 0.5f});
        MakeShape(PrimitiveShape::Box, {-1.2f, 1.2f, 1}, {1.2f, 1.2f, 1.2f}, Color::White())
            .SharedMaterial()
            ->SetTexture("sprites/checks");
        SceneObject& picture = engine->CreateObject("Sprite");
        picture.GetTransform().SetPosition({2.8f, 2.2f, 8});
        picture.GetTransform().SetLocalScale({20, 20, 1});
        picture.AddComponent<SpriteRenderer>().SetSprite(
            RenderAssets::Current().LoadSprite("sprites/checks"));

        SceneObject& canvas = engine->CreateObject("Canvas");
        canvas.AddComponent<ui::RectTransform>();
        canvas.AddComponent<ui::Canvas>();
        canvas.AddComponent<ui::CanvasScaler>();
        // Adds a child of the canvas with its own rectangle, so the image and the text are laid
        // out by the canvas and not placed in the world.
        auto element = [&](Vector2 centre, Vector2 size) -> SceneObject& {
            SceneObject& object = engine->CreateObject("Element", &canvas.GetTransform());
            auto& rect = object.AddComponent<ui::RectTransform>();
            rect.SetAnchoredPosition(centre);
            rect.SetSizeDelta(size);
            return object;
        };
        element({-300, 800}, {300, 160}).AddComponent<ui::Image>().SetColor({0.9f, 0.2f, 0.2f, 0.8f});
        auto& text = element({200, 800}, {500, 120}).AddComponent<ui::Text>();
        text.SetText("Carvella 123");
        text.SetFontSize(60);
        text.SetColor(Color::White());
    }

    RenderAssets SharedAssets;
};

TEST_F(PainterTest, TheGlPainterDrawsWhatTheCpuPainterDrawsWithinTheTolerance) {
    SdlFront gl("gl", Width, Height, FramePainterChoice::Gl);
    ASSERT_TRUE(gl.DrawsWithGl()) << "no OpenGL ES 3.0 here: " << (Logged.empty() ? "" : Logged.back());
    EXPECT_FALSE(Front->DrawsWithGl()) << "offscreen, the CPU painter draws unless told otherwise";
    BuildScene();
    // One frame serves both pictures. A frame between the two screenshots could change the scene
    // and show up as a difference between painters.
    engine->Frame();
    const Image cpu = Front->Screenshot();
    const Image gpu = gl.Screenshot();
    // Compare relies on equal sizes, so a mismatch has to end the test here.
    ASSERT_EQ(gpu.Width(), cpu.Width());
    ASSERT_EQ(gpu.Height(), cpu.Height());

    // The scene covers most of the picture, so that agreeing means something.
    Image sky(Width, Height);
    // A flat picture in the colour of the corner pixel stands for an empty scene. Two painters
    // that both drew nothing but background would otherwise pass.
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            sky.SetPixel(x, y, cpu.GetPixel(0, 0));
        }
    }
    EXPECT_GT(Compare(cpu, sky).Share, 0.4);
    const Difference painters = Compare(cpu, gpu);
    EXPECT_LE(painters.Share, DifferingShare) << "largest channel difference " << painters.Largest;
    // The pictures are written to the working directory only when a check has failed, for
    // comparing by eye.
    if (::testing::Test::HasFailure()) {
        cpu.SavePng("painters_cpu.png");
        gpu.SavePng("painters_gl.png");
    }
}

TEST_F(PainterTest, AGlPainterThatCannotStartLeavesTheCpuPainterDrawingAndSaysSoOnce) {
    // A driver that is not there: SDL finds no GL library to open.
    ::setenv("SDL_VIDEO_GL_DRIVER", "/nonexistent/libGLESv2.so.2", 1);
    ::setenv("SDL_VIDEO_EGL_DRIVER", "/nonexistent/libEGL.so.1", 1);
    // Drops what the fixture's own front may have logged, so the count below covers only the
    // forced one.
    Logged.clear();
    // Optional, so that the front can be constructed inside the try block and still be used after
    // it.
    std::optional<SdlFront> forced;
    // The variables belong to the whole process, so they are removed on the failing path as well.
    // Left set, they would keep GL from starting in later tests.
    try {
        forced.emplace("forced", Width, Height, FramePainterChoice::Gl);
    } catch (...) {
        ::unsetenv("SDL_VIDEO_GL_DRIVER");
        ::unsetenv("SDL_VIDEO_EGL_DRIVER");
        throw;
    }
    ::unsetenv("SDL_VIDEO_GL_DRIVER");
    ::unsetenv("SDL_VIDEO_EGL_DRIVER");
    EXPECT_FALSE(forced->DrawsWithGl());
    // Only lines about the GL painter are counted, so other messages do not disturb the check.
    ASSERT_EQ(std::count_if(Logged.begin(), Logged.end(),
                            [](const std::string& line) {
                                return line.find("GL painter cannot start") != std::string::npos;
                            }),
              1);
    SceneObject& eye = engine->CreateObject("Camera");
    eye.AddComponent<Camera>().SetBackgroundColor({1, 0.5f, 0, 1});
    engine->Frame();
    // The scene has no shapes, so any pixel shows the background. Its green of 0.5 becomes 127.5
    // and rounds to 128, and reading it from the forced front shows that this front still draws.
    EXPECT_TRUE(Near(PixelAt(forced->Screenshot(), {10, 10}), {255, 128, 0}));
}

} // namespace
} // namespace vanta::testing
