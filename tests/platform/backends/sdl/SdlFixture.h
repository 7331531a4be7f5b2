#pragma once
// An engine on the SDL front with the offscreen video driver, and a few ways to read pixels
// back from its screenshots.
#include "platform/backends/sdl/SdlFront.h"
#include "platform/engine/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace vanta::testing {

struct Rgb {
    int r, g, b;
};

inline Rgb ToRgb(Color c) {
    auto channel = [](float v) { return static_cast<int>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

// The pixel at a point given in the engine's screen coordinates (origin bottom-left).
inline Rgb PixelAt(const Image& image, Vector2 screen) {
    int x = static_cast<int>(screen.x);
    int y = image.Height() - 1 - static_cast<int>(screen.y);
    Color c = image.GetPixel(x, y);
    return ToRgb(c);
}

inline bool Near(Rgb a, Rgb b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline std::string Describe(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class SdlFrontTest : public ::testing::Test {
protected:
    static constexpr int Width = 540;
    static constexpr int Height = 960;

    SdlFrontTest() {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Assets = std::filesystem::temp_directory_path() /
                 ("vanta_sdl_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(Assets);
        Front = std::make_unique<SdlFront>("test", Width, Height);
        EngineOptions options;
        options.AssetsDirectory = Assets;
        options.Front = Front.get();
        engine = std::make_unique<Engine>(options);
    }
    ~SdlFrontTest() override {
        engine.reset();
        Front.reset();
        std::filesystem::remove_all(Assets);
    }

    // A shape of one colour, placed and sized.
    MeshRenderer& MakeShape(PrimitiveShape shape, Vector3 position, Vector3 scale, Color color) {
        SceneObject& object = engine->CreateObject("Shape");
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetLocalScale(scale);
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetShape(shape);
        renderer.SetSharedMaterial(std::make_shared<Material>("m", color));
        return renderer;
    }
    // Runs a frame and returns what the window shows.
    Image Shot() {
        engine->Frame();
        return Front->Screenshot();
    }

    std::vector<std::string> Logged;
    LogCapture Log{LogCapture::Into(Logged)};
    std::filesystem::path Assets;
    std::unique_ptr<SdlFront> Front;
    std::unique_ptr<Engine> engine;
};

} // namespace vanta::testing
