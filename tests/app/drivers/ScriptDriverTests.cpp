/*
 * Checks that script text is parsed into commands or refused with a message naming the line, and
 * that a driver plays those commands against a headless engine. The parser tests need no engine.
 * The driver tests share a fixture that builds a small scene with one button, hands the parsed
 * script to a driver and runs frames. What the script did is then read from a per-frame pointer
 * log, a click counter, the captured log lines and the driver's own error and finished state.
 */
#include "app/drivers/Script.h"
#include "app/drivers/ScriptDriver.h"

#include "platform/backends/null/NullFront.h"
#include "platform/console/DevConsole.h"
#include "platform/core/LineReader.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/host/PlatformHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RegisterUiComponents.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::vector<ScriptCommand> Parse(const std::string& text) {
    return Script::Parse(text);
}

TEST(ScriptTest, ReadsEveryCommandWithLfOrCrlfLineEnds) {
    // Both line ends must give the same commands: a carriage return left on the line would turn
    // the last word into "quit\r" and spoil paths and numbers.
    for (const char* lineEnd : {"\n", "\r\n"}) {
        std::string text;
        for (const char* line : {"# a comment", "", "  wait 1.5", "tap 10 20", "down 1 2", "move 3 4", "up",
                                 "drag 0 0 100 50 0.25", "press Canvas/Main Menu/Play", "pause", "resume",
                                 "console level \"2\"", "screenshot shots/one.png", "quit"}) {
            text += std::string(line) + lineEnd;
        }
        SCOPED_TRACE(text);
        auto commands = Parse(text);
        using K = ScriptCommand::Kind;
        // Fourteen lines go in; the comment and the blank line yield no command, which leaves
        // twelve.
        ASSERT_EQ(commands.size(), 12u);
        const K kinds[] = {K::Wait,  K::Tap,   K::Down,   K::Move,    K::Up,         K::Drag,
                           K::Press, K::Pause, K::Resume, K::Console, K::Screenshot, K::Quit};
        for (std::size_t i = 0; i < commands.size(); ++i) {
            EXPECT_EQ(commands[i].What, kinds[i]) << i;
        }
        EXPECT_EQ(commands[0].Line, 3);
        EXPECT_THAT(commands[0].Numbers, ElementsAre(1.5f));
        EXPECT_THAT(commands[5].Numbers, ElementsAre(0, 0, 100, 50, 0.25f));
        // The argument is the rest of the line taken whole: inner spaces and, for console, the
        // quotes are kept.
        EXPECT_EQ(commands[6].Text, "Canvas/Main Menu/Play");
        EXPECT_EQ(commands[9].Text, "level \"2\"");
        EXPECT_EQ(commands[10].Text, "shots/one.png");
    }
}

TEST(ScriptTest, BadLinesNameTheirLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"wait 1\n\njump 3\n", "script:3: unknown command 'jump'"},
        {"Tap 1 2", "script:1: unknown command 'Tap'"},
        {"# one\ntap 10\n", "script:2: tap takes 2 arguments, not 1 (tap X Y)"},
        {"up now", "script:1: up takes 0 arguments, not 1 (up)"},
        {"wait soon", "script:1: 'soon' is not a number (wait SECONDS)"},
        {"tap 1 inf", "script:1: 'inf' is not a number (tap X Y)"},
        {"wait -1", "script:1: wait needs seconds of zero or more, not '-1'"},
        {"drag 0 0 1 1 -2", "script:1: drag needs seconds of zero or more, not '-2'"},
        {"press   ", "script:1: press needs an argument (press PATH)"},
        {"screenshot", "script:1: screenshot needs an argument (screenshot FILE)"},
        {"wait 1\n" + std::string(Script::MaxLineBytes + 1, 'x'),
         "script:2: the line is longer than 65536 bytes"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        try {
            Parse(text);
            // Reached only if Parse did not throw; without it a script that is wrongly accepted
            // would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const vanta::LineError& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
    EXPECT_THROW(Script::Load("/nonexistent/script.txt"), vanta::IOError);
}

class ScriptDriverTest : public ::testing::Test {
protected:
    ScriptDriverTest() : Front(vanta::ScreenMetrics::Portrait(1080, 1920)) {
        vanta::EngineOptions options;
        // The engine is given a pointer to the front, so the front has to outlive the host.
        options.Front = &Front;
        Host = std::make_unique<vanta::PlatformHost>(options);
        Engine = &Host->Engine();
        Events = &Host->Events();
        vanta::ui::RegisterUiComponents(Engine->Components());
        // Records the pointer each frame, after the poll, as "frame:state x,y".
        _pointerLog = Engine->AddFrameHook(vanta::FrameStage::Physics, [this] {
            const auto& input = Engine->Input();
            // Down and up are asked before held, so a frame that also counts as held is logged as
            // the press or the release.
            std::string state = input.PointerDown()   ? "down"
                                : input.PointerUp()   ? "up"
                                : input.PointerHeld() ? "held"
                                                      : "";
            // A frame without pointer activity leaves no entry, so gaps in the frame numbers show
            // idle frames.
            if (!state.empty()) {
                Pointer.push_back(std::to_string(Engine->FrameCount()) + ":" + state + " " +
                                  std::to_string(static_cast<int>(input.PointerPosition().x)) + "," +
                                  std::to_string(static_cast<int>(input.PointerPosition().y)));
            }
        });
        // A canvas over the screen and a button 600 pixels above its centre.
        vanta::SceneObject& canvas = Engine->CreateObject("Canvas");
        canvas.AddComponent<vanta::ui::RectTransform>();
        canvas.AddComponent<vanta::ui::Canvas>();
        canvas.AddComponent<vanta::ui::CanvasScaler>();
        vanta::SceneObject& play = Engine->CreateObject("Play", &canvas.GetTransform());
        auto& rect = play.AddComponent<vanta::ui::RectTransform>();
        // On the 1080 by 1920 screen the centre is (540, 960), which puts the button's centre at
        // (540, 1560).
        rect.SetAnchoredPosition({0, 600});
        rect.SetSizeDelta({200, 100});
        play.AddComponent<vanta::ui::Image>();
        PlayButton = &play.AddComponent<vanta::ui::Button>();
        // Taps and press commands both end up in this one counter.
        PlayButton->OnClick.AddListener([this] { ++Clicks; });
    }

    void Start(const std::string& text, bool quitAtEnd = true) {
        ScriptDriver::Options options;
        // The engine was built with the default step too, so the driver turns seconds into the
        // same number of frames as the engine plays.
        options.FrameStep = vanta::EngineOptions{}.FrameStep;
        // The pointer is read here, so a test that wants a console must set it before calling
        // Start or Play.
        options.Console = Console;
        options.QuitAtEnd = quitAtEnd;
        // The new driver is constructed before the assignment destroys the previous one; a test
        // that must not have two at once resets Driver first.
        Driver = std::make_unique<ScriptDriver>(*Engine, Front, *Events, Parse(text), options);
    }
    // Plays the script until the engine quits or `seconds` of game time pass.
    void Play(const std::string& text, bool quitAtEnd = true, double seconds = 60) {
        Start(text, quitAtEnd);
        Engine->Run(vanta::TimeSpan::FromSeconds(seconds));
    }

    std::vector<std::string> Logged;
    // Declared after the vector it writes into and before the host, so it captures while the
    // engine is built and torn down.
    vanta::testing::LogCapture Log{vanta::testing::LogCapture::WithKindInto(Logged)};
    vanta::NullFront Front;
    std::unique_ptr<vanta::PlatformHost> Host;
    vanta::Engine* Engine = nullptr;
    vanta::ui::EventSystem* Events = nullptr;
    std::unique_ptr<ScriptDriver> Driver;
    vanta::DevConsole* Console = nullptr;
    vanta::ui::Button* PlayButton = nullptr;
    int Clicks = 0;
    std::vector<std::string> Pointer;

private:
    // Being the last member it is destroyed first, before the engine and the Pointer vector that
    // its callback uses.
    vanta::FrameHook _pointerLog;
};

TEST_F(ScriptDriverTest, InputStepsTakeOneFrameEachAndWaitsCountFrames) {
    // At 60 frames a second: 0.05 s is 3 frames; the drag moves in 3 steps.
    Play("down 10 20\nmove 30 40\nwait 0.05\nup\ndrag 0 0 90 0 0.05\nquit\n");
    // The first step shows in frame 2. The wait of 0.05 s holds the pointer for frames 4 to 6, and
    // the drag presses in frame 8, moves 90 / 3 = 30 pixels in each of frames 9 to 11 and releases
    // in frame 12.
    EXPECT_THAT(Pointer, ElementsAre("2:down 10,20", "3:held 30,40", "4:held 30,40", "5:held 30,40",
                                     "6:held 30,40", "7:up 30,40", "8:down 0,0", "9:held 30,0",
                                     "10:held 60,0", "11:held 90,0", "12:up 90,0"));
    // The quit costs no frame of its own: it takes effect in the frame of the last release.
    EXPECT_EQ(Engine->FrameCount(), 12);
    EXPECT_TRUE(Driver->Finished());
    EXPECT_FALSE(Driver->Error());
}

TEST_F(ScriptDriverTest, HugeDragsAndWaitsAreStepwise) {
    // Steps are made frame by frame, so a drag of years is no burden for the first seconds.
    Play("drag 0 0 100 0 1e9\n", true, 0.1);
    // Every frame but the first has one entry, so the drag is under way at once.
    ASSERT_EQ(Pointer.size(), static_cast<std::size_t>(Engine->FrameCount() - 1));
    // The drag has 1e9 * 60 = 6e10 steps, more than a 32-bit int holds. A few of them move the
    // pointer by far less than a pixel, which the log cuts to 0.
    EXPECT_EQ(Pointer.back(), std::to_string(Engine->FrameCount()) + ":held 0,0");
    EXPECT_FALSE(Driver->Finished());
}

TEST_F(ScriptDriverTest, TapsUseBottomLeftPixelsAndPressFindsButtons) {
    // The button's centre is 600 pixels above the screen's centre: y grows upwards.
    Play("wait 0.1\ntap 540 1560\ntap 540 360\npress Canvas/Play\npress Play\nquit\n");
    // The first tap hits. The second, at 960 - 600 = 360, would hit only if y grew downwards, so
    // it must miss. The two presses, by path and by bare name, make three.
    EXPECT_EQ(Clicks, 3);
    EXPECT_FALSE(Driver->Error());
}

TEST_F(ScriptDriverTest, FailingPressStopsTheRunNamingTheLine) {
    struct Case {
        std::string Script;
        std::string Error;
    };
    const Case cases[] = {
        {"wait 0.1\npress Missing\ntap 540 1560\n", "script:2: press Missing: There is no object 'Missing'."},
        {"press Canvas\n", "script:1: press Canvas: The object 'Canvas' has no button."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Script);
        // Quitting at the end is off, so that it is the error and not the end of the script that
        // asks for the quit.
        Start(c.Script, false);
        // Twenty frames are enough for the wait of 0.1 s, six frames, and for the lines after it.
        Engine->RunFrames(20);
        ASSERT_TRUE(Driver->Error());
        EXPECT_EQ(*Driver->Error(), c.Error);
        EXPECT_TRUE(Engine->QuitRequested());
        EXPECT_THAT(Logged, ::testing::Contains("Error: " + c.Error));
    }
    // The lines after the failing one never ran.
    EXPECT_EQ(Clicks, 0);
}

TEST_F(ScriptDriverTest, NotInteractableButtonIsRefused) {
    PlayButton->SetInteractable(false);
    Play("press Play\n");
    ASSERT_TRUE(Driver->Error());
    // A press on a disabled button is an error of the script rather than a click that silently
    // does nothing.
    EXPECT_EQ(*Driver->Error(), "script:1: press Play: The button on 'Play' is not interactable.");
}

TEST_F(ScriptDriverTest, ConsoleCommandsRunAndFailuresStopTheScript) {
    vanta::DevConsole console;
    std::vector<int> levels;
    console.Register("level", "", [&](int level) { levels.push_back(level); });
    Console = &console;
    Play("console level 2\nwait 0.1\nconsole level two\nconsole level 3\n");
    // The third line fails, so "level 3" on the fourth is never executed.
    EXPECT_THAT(levels, ElementsAre(2));
    ASSERT_TRUE(Driver->Error());
    EXPECT_EQ(*Driver->Error(), "script:3: console level two: the command failed");
    // The script's error says only that the command failed; the reason is in the console's own log
    // line.
    EXPECT_THAT(Logged, ::testing::Contains(HasSubstr("'two' is not an int for <arg1>")));
}

TEST_F(ScriptDriverTest, WithoutAConsoleTheCommandIsReportedAndTheScriptGoesOn) {
    Play("console level 2\nscreenshot shot.png\ntap 540 1560\n");
    EXPECT_FALSE(Driver->Error());
    // The tap on the third line still lands, so neither of the two lines before it stopped the
    // script.
    EXPECT_EQ(Clicks, 1);
    EXPECT_THAT(
        Logged,
        ::testing::Contains(
            "Warning: script:1: console level 2: the developer console is unavailable in this build"));
    EXPECT_THAT(Logged,
                ::testing::Contains(
                    "Log: script:2: screenshot shot.png: not written, the headless front renders nothing"));
    EXPECT_FALSE(std::filesystem::exists("shot.png"));
}

TEST_F(ScriptDriverTest, TheEndQuitsOnlyWhenAsked) {
    // The wait is over after about six frames, but the run has to go on for the whole second.
    Play("wait 0.1\n", false, 1);
    EXPECT_TRUE(Driver->Finished());
    EXPECT_FALSE(Engine->QuitRequested());
    // The small tolerance allows for rounding in the sum of the frame steps.
    EXPECT_GE(Engine->EngineTime(), 1 - 1e-3);

    Driver.reset();
    // The frame count runs on from the first run, so the second is measured from here.
    int before = Engine->FrameCount();
    Play("tap 10 10\n", true);
    // The first frame queues the tap, the next two play it, and the end comes in the last.
    EXPECT_EQ(Engine->FrameCount(), before + 3);
    EXPECT_TRUE(Engine->QuitRequested());
}

TEST_F(ScriptDriverTest, PauseAndResumeReachTheApplication) {
    std::vector<std::string> seen;
    // These events are reached through static functions and the handlers capture locals, so both
    // are removed before the test returns.
    auto paused = vanta::Application::Paused() +=
        [&] { seen.push_back("paused@" + std::to_string(Engine->FrameCount())); };
    auto resumed = vanta::Application::Resumed() +=
        [&] { seen.push_back("resumed@" + std::to_string(Engine->FrameCount())); };
    Play("pause\nwait 0.5\nresume\n");
    vanta::Application::Paused() -= paused;
    vanta::Application::Resumed() -= resumed;
    // The pause comes in frame 2, the wait of 0.5 s takes the 30 frames 3 to 32, and the resume
    // follows in frame 33.
    EXPECT_THAT(seen, ElementsAre("paused@2", "resumed@33"));
}

} // namespace
