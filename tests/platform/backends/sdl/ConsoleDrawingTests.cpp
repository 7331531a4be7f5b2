// The developer console in the window: keys and typed text reach it through SDL's events and it
// is drawn over the top part of the frame while open.
#include "SdlFixture.h"

#include "platform/console/ConsoleOverlay.h"
#include "platform/console/DevConsole.h"
#include "platform/render/Camera.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace vanta::testing {
namespace {

void PushKey(SDL_Keycode key, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = scancode;
    SDL_PushEvent(&event);
}

void PushText(const std::string& text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, text.c_str(), sizeof(event.text.text));
    SDL_PushEvent(&event);
}

class ConsoleDrawingTest : public SdlFrontTest {
protected:
    ConsoleDrawingTest() {
        Console.Register("paint", "", [this](int number) { Painted.push_back(number); },
                         {{"number", [] {
                               return std::vector<std::string>{"1", "2"};
                           }}});
        Front->SetConsole(&Overlay);
        Camera& camera = engine->CreateObject("Camera").AddComponent<Camera>();
        camera.SetBackgroundColor(Sky);
    }
    ~ConsoleDrawingTest() override { Front->SetConsole(nullptr); }

    // Share of the pixels in rows [top, bottom) that are the plain sky colour.
    double SkyShare(const Image& image, int top, int bottom) const {
        int sky = 0, all = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < image.Width(); ++x, ++all) {
                sky += Near(ToRgb(image.GetPixel(x, y)), ToRgb(Sky), 3) ? 1 : 0;
            }
        }
        return static_cast<double>(sky) / all;
    }

    static constexpr Color Sky{0.9f, 0.9f, 0.6f};
    DevConsole Console;
    ConsoleOverlay Overlay{Console};
    std::vector<int> Painted;
};

TEST_F(ConsoleDrawingTest, BackquoteOpensItTypedLinesRunAndItCoversTheTopWhileOpen) {
    const Image closed = Shot();
    EXPECT_EQ(SkyShare(closed, 0, Height / 3), 1.0);

    PushKey(SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE);
    PushText("`"); // what the key also types
    PushText("pai");
    PushKey(SDLK_TAB);
    PushText("2");
    const Image open = Shot();
    EXPECT_TRUE(Overlay.IsOpen());
    EXPECT_EQ(Overlay.Line(), "paint 2");
    // The panel darkens the top; the bottom of the frame stays as it was.
    EXPECT_LT(SkyShare(open, 0, Height / 3), 0.05);
    EXPECT_EQ(SkyShare(open, Height * 2 / 3, Height), 1.0);
    // The typed line shows as light text at the bottom of the panel.
    int light = 0;
    const int lineTop = static_cast<int>(Height * 0.45f) - 40;
    for (int y = lineTop; y < lineTop + 40; ++y) {
        for (int x = 0; x < Width / 2; ++x) {
            Rgb c = ToRgb(open.GetPixel(x, y));
            light += c.r > 200 && c.g > 200 && c.b > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(light, 50);

    PushKey(SDLK_RETURN);
    PushKey(SDLK_UP);
    Shot();
    EXPECT_EQ(Painted, std::vector<int>{2});
    EXPECT_EQ(Overlay.Line(), "paint 2");
    EXPECT_EQ(Overlay.Output().front().Text, "> paint 2");

    PushKey(SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE);
    const Image again = Shot();
    EXPECT_FALSE(Overlay.IsOpen());
    EXPECT_EQ(SkyShare(again, 0, Height / 3), 1.0);
}

TEST_F(ConsoleDrawingTest, KeysDoNothingWhileItIsClosed) {
    PushText("paint 1");
    PushKey(SDLK_RETURN);
    Shot();
    EXPECT_TRUE(Painted.empty());
    EXPECT_EQ(Overlay.Line(), "");
}

} // namespace
} // namespace vanta::testing
