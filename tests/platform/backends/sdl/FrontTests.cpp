/*
 * Feeds made-up SDL events to the front and checks what the engine makes of them. The helpers put
 * mouse, finger and window events on SDL's queue, where they wait until engine->Frame() handles
 * them; the tests then read Input, the Application events or the quit flag. The last two tests
 * cover screenshots and the display check.
 */
#include "SdlFixture.h"

#include "platform/engine/Application.h"

#include <SDL.h>

#include <filesystem>
#include <unistd.h>

namespace vanta::testing {
namespace {

// SDL copies the event into its queue, so a local one is enough. A which of 0 stands for a real
// mouse, while SDL_TOUCH_MOUSEID marks an event that SDL derived from a touch.
void PushMouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.which = which;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

void PushMotion(int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
}

// SDL gives finger positions as fractions of the window from the top left, not in pixels.
void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    SDL_PushEvent(&event);
}

void PushWindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    SDL_PushEvent(&event);
}

using SdlInputTest = SdlFrontTest;

TEST_F(SdlInputTest, LeftButtonIsThePointerWithYUpFromTheBottom) {
    PushMouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    engine->Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // SDL counts y down from the top and Input counts it up from the bottom: 960 - 200 = 760.
    EXPECT_EQ(Input::MousePosition(), Vector2(100, Height - 200));

    PushMotion(150, 260);
    engine->Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), Vector2(150, Height - 260));

    PushMouse(SDL_MOUSEBUTTONUP, 150, 260);
    engine->Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(SdlInputTest, ClickWithinOneFrameIsDownThenUpOnTheNext) {
    PushMouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    PushMouse(SDL_MOUSEBUTTONUP, 10, 10);
    engine->Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Nothing is pushed between the two frames. The release was held back from the first one,
    // since otherwise a quick click would never be seen as down.
    engine->Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(SdlInputTest, FingerDrivesThePointerAndItsMouseEchoIsIgnored) {
    PushFinger(SDL_FINGERDOWN, 5, 0.5f, 0.25f);
    PushMouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID);
    engine->Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // For the finger this is (270, 720). Had the echo counted, the pointer would be near the top
    // left corner instead.
    EXPECT_EQ(Input::MousePosition(), Vector2(Width * 0.5f, Height * 0.75f));
    ASSERT_EQ(Input::TouchCount(), 1);

    // The echo's release and a second finger change nothing.
    PushMouse(SDL_MOUSEBUTTONUP, 1, 1, SDL_TOUCH_MOUSEID);
    PushFinger(SDL_FINGERDOWN, 6, 0.9f, 0.9f);
    PushFinger(SDL_FINGERMOTION, 5, 0.25f, 0.5f);
    engine->Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    // The pointer follows finger 5 by its id to (135, 480); finger 6 would have put it at (486,
    // 96).
    EXPECT_EQ(Input::MousePosition(), Vector2(Width * 0.25f, Height * 0.5f));

    PushFinger(SDL_FINGERUP, 5, 0.25f, 0.5f);
    engine->Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(SdlInputTest, FocusChangesPauseAndResumeAndClosingQuits) {
    int paused = 0, resumed = 0;
    auto p = Application::Paused() += [&] { ++paused; };
    auto r = Application::Resumed() += [&] { ++resumed; };
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    engine->Frame();
    EXPECT_EQ(paused, 1);
    // Lost and regained within one frame leaves the game paused only as long as it was.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    engine->Frame();
    EXPECT_EQ(resumed, 1);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    engine->Frame();
    // The pair cancels out within the frame, so neither handler runs and both counts stay at 1.
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(resumed, 1);
    // The handlers capture this test's local counters by reference, so they must be removed before
    // the function returns.
    Application::Paused() -= p;
    Application::Resumed() -= r;

    EXPECT_FALSE(engine->QuitRequested());
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    engine->Frame();
    EXPECT_TRUE(engine->QuitRequested());
}

TEST_F(SdlFrontTest, ScreenshotFileIsThePngOfTheFrameShown) {
    engine->Frame();
    auto file =
        std::filesystem::temp_directory_path() / ("vanta_sdl_shot_" + std::to_string(::getpid()) + ".png");
    Front->Screenshot(file);
    Image read = Image::LoadPng(file);
    // Removed ahead of the assertions, so a failed ASSERT_EQ does not leave the file behind.
    std::filesystem::remove(file);
    Image shown = Front->Screenshot();
    ASSERT_EQ(read.Width(), Width);
    ASSERT_EQ(read.Height(), Height);
    // No frame runs between the two screenshots, so the file and the image in memory must agree
    // pixel for pixel.
    EXPECT_EQ(read.Pixels(), shown.Pixels());
    EXPECT_THROW(Front->Screenshot("/nonexistent-dir/shot.png"), IOError);
}

TEST_F(SdlFrontTest, OffscreenDriverIsNotADisplay) {
    // The fixture's constructor has set SDL_VIDEODRIVER to offscreen, which is the driver meant
    // here.
    EXPECT_FALSE(SdlFront::DisplayAvailable());
}

} // namespace
} // namespace vanta::testing
