/*
 * Drives a ConsoleOverlay with typed text and key presses and checks its line, cursor, candidates
 * and output. Text enters through OnText and keys through OnKey. Enter hands the line to the
 * DevConsole behind the overlay, whose handlers append to Ran, so Ran shows what really executed.
 * Messages sent to ConsoleLog turn up in the overlay's output as well. Text is taken only while
 * the overlay is open, so the fixture opens it before each test body runs.
 */
#include "platform/console/ConsoleOverlay.h"

#include "platform/core/ConsoleLog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

namespace vanta {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The command names matter to the completion test: "level" is itself a prefix of "levelup", while
// "MtlSet" shares its first letter with no other command. "MtlSet" and "level" also supply value
// lists for their argument; "levelup" takes none.
class ConsoleOverlayTest : public ::testing::Test {
protected:
    ConsoleOverlayTest() {
        // Detaches the log from its stream while the fixture lives. The setting belongs to
        // ConsoleLog and outlasts this object, so the destructor has to put std::cerr back for the
        // tests that follow.
        ConsoleLog::SetOutput(nullptr);
        Console.Register("MtlSet", "",
                         [this](int number) { Ran.push_back("MtlSet " + std::to_string(number)); },
                         {{"number", [] {
                               return std::vector<std::string>{"1", "2", "3", "4"};
                           }}});
        Console.Register("level", "", [this](const std::string& id) { Ran.push_back("level " + id); },
                         {{"levelIdStr", [] {
                               return std::vector<std::string>{"1", "2", "3"};
                           }}});
        Console.Register("levelup", "", [this] { Ran.push_back("levelup"); });
        Overlay.SetOpen(true);
    }
    ~ConsoleOverlayTest() override { ConsoleLog::SetOutput(&std::cerr); }

    void Type(const std::string& text) { Overlay.OnText(text); }
    void Press(ConsoleKey key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            Overlay.OnKey(key);
        }
    }
    std::vector<std::string> OutputTexts() const {
        std::vector<std::string> texts;
        for (const auto& line : Overlay.Output()) {
            texts.push_back(line.Text);
        }
        return texts;
    }

    // Overlay is built from Console, so Console must be declared first; it is then also destroyed
    // after the overlay.
    DevConsole Console;
    ConsoleOverlay Overlay{Console};
    std::vector<std::string> Ran;
};

TEST_F(ConsoleOverlayTest, TheToggleKeyOpensAndClosesAndOtherKeysPassWhileClosed) {
    Overlay.SetOpen(false);
    EXPECT_FALSE(Overlay.OnKey(ConsoleKey::Enter));
    Type("MtlSet 2");
    EXPECT_EQ(Overlay.Line(), "");
    EXPECT_TRUE(Overlay.OnKey(ConsoleKey::Toggle));
    EXPECT_TRUE(Overlay.IsOpen());
    // The key's own character arrives as typed text on some fronts.
    Type("`MtlSet 2`");
    EXPECT_EQ(Overlay.Line(), "MtlSet 2");
    EXPECT_TRUE(Overlay.OnKey(ConsoleKey::Toggle));
    EXPECT_FALSE(Overlay.IsOpen());
    // Reopens the overlay so that Escape has something to close.
    Press(ConsoleKey::Toggle);
    Press(ConsoleKey::Escape);
    EXPECT_FALSE(Overlay.IsOpen());
    EXPECT_THAT(Ran, IsEmpty());
}

TEST_F(ConsoleOverlayTest, EditingMovesByCharactersAndInsertsAtTheCursor) {
    Type("lvel 2");
    Press(ConsoleKey::Home);
    // The cursor is now at 1, between "l" and "v", so the inserted "e" gives "level 2" and leaves
    // the cursor at 2, just after it.
    Press(ConsoleKey::Right);
    Type("e");
    EXPECT_EQ(Overlay.Line(), "level 2");
    EXPECT_EQ(Overlay.Cursor(), 2u);
    Press(ConsoleKey::End);
    Press(ConsoleKey::Backspace);
    Type("3");
    Press(ConsoleKey::Home);
    Press(ConsoleKey::Delete);
    EXPECT_EQ(Overlay.Line(), "evel 3");
    // A two-byte character is stepped over and deleted whole.
    Overlay.SetOpen(true);
    Press(ConsoleKey::End);
    Type("é");
    Press(ConsoleKey::Left);
    // The cursor counts bytes although it moves by characters: "evel 3" plus the accented letter
    // is 8 bytes, and a single Left goes from 8 to 6.
    EXPECT_EQ(Overlay.Cursor(), Overlay.Line().size() - 2);
    Press(ConsoleKey::Delete);
    EXPECT_EQ(Overlay.Line(), "evel 3");
    // Tab and DEL arriving as text are control characters and must not enter the line; only the
    // matching keys act.
    Type("\t\x7f");
    EXPECT_EQ(Overlay.Line(), "evel 3");
    // The line has six characters, so the surplus presses, and the Left after them, check that
    // editing stops at the start.
    Press(ConsoleKey::Backspace, 20);
    Press(ConsoleKey::Left);
    EXPECT_EQ(Overlay.Line(), "");
    EXPECT_EQ(Overlay.Cursor(), 0u);
}

TEST_F(ConsoleOverlayTest, EnterRunsTheLineAndShowsItWithTheConsoleOutput) {
    Type("MtlSet 3");
    Press(ConsoleKey::Enter);
    Type("MtlSet x");
    Press(ConsoleKey::Enter);
    Press(ConsoleKey::Enter); // a blank line runs nothing
    ConsoleLog::LogWarning("two\nlines");

    EXPECT_THAT(Ran, ElementsAre("MtlSet 3"));
    EXPECT_EQ(Overlay.Line(), "");
    auto output = OutputTexts();
    // Two echoes, at least one error line and the two lines of the warning make five. A command
    // that succeeds adds only its echo here, which is why the second echo sits at index 1.
    ASSERT_GE(output.size(), 5u);
    EXPECT_EQ(output[0], "> MtlSet 3");
    EXPECT_EQ(output[1], "> MtlSet x");
    EXPECT_EQ(Overlay.Output()[2].Type, LogType::Error); // the console's own complaint
    // A message with a line break is split into one output line per part, and the last part still
    // carries the message's type.
    EXPECT_THAT(std::vector<std::string>(output.end() - 2, output.end()), ElementsAre("two", "lines"));
    EXPECT_EQ(Overlay.Output().back().Type, LogType::Warning);
}

TEST_F(ConsoleOverlayTest, TabCompletesOneCandidateAndOffersSeveral) {
    struct Case {
        const char* typed;
        const char* line;
        std::vector<std::string> offered;
    };
    const std::vector<Case> cases = {
        {"Mt", "MtlSet ", {}},                  // one command fits
        {"lev", "level", {"level", "levelup"}}, // common prefix, both offered
        {"level ", "level ", {"1", "2", "3"}},  // the argument's completion list
        {"MtlSet 4", "MtlSet 4 ", {}},          // a complete value
        {"MtlSet 9", "MtlSet 9", {}},           // nothing fits: unchanged
        {"nothing", "nothing", {}},
    };
    for (const Case& c : cases) {
        Overlay.SetOpen(true);
        // Completion works at the cursor, so the line left by the previous case is erased from its
        // end first; 30 presses are more than the longest one needs.
        Press(ConsoleKey::End);
        Press(ConsoleKey::Backspace, 30);
        Type(c.typed);
        Press(ConsoleKey::Tab);
        EXPECT_EQ(Overlay.Line(), c.line) << c.typed;
        EXPECT_EQ(Overlay.Cursor(), Overlay.Line().size()) << c.typed;
        EXPECT_EQ(Overlay.Candidates(), c.offered) << c.typed;
    }
    // Text after the cursor stays where it is.
    Press(ConsoleKey::Backspace, 30);
    // With the cursor after "M", completion inserts "MtlSet " with its own trailing space in front
    // of the existing " 2", hence two spaces in the result.
    Type("M 2");
    Press(ConsoleKey::Home);
    Press(ConsoleKey::Right);
    Press(ConsoleKey::Tab);
    EXPECT_EQ(Overlay.Line(), "MtlSet  2");
    Type("x");
    EXPECT_THAT(Overlay.Candidates(), IsEmpty());
}

TEST_F(ConsoleOverlayTest, UpAndDownWalkTheHistoryAndComeBackToTheDraft) {
    // The history ends up as "level 1", "MtlSet 2", "level 3".
    for (const char* line : {"level 1", "MtlSet 2", "MtlSet 2", "level 3"}) {
        Type(line);
        Press(ConsoleKey::Enter);
    }
    Type("lev");
    Press(ConsoleKey::Up);
    EXPECT_EQ(Overlay.Line(), "level 3");
    Press(ConsoleKey::Up);
    EXPECT_EQ(Overlay.Line(), "MtlSet 2"); // a repeated line is kept once
    // Five presses run past the oldest entry, where Up stays put; the cursor goes to the end of
    // the recalled line.
    Press(ConsoleKey::Up, 5);
    EXPECT_EQ(Overlay.Line(), "level 1");
    EXPECT_EQ(Overlay.Cursor(), 7u);
    Press(ConsoleKey::Down);
    EXPECT_EQ(Overlay.Line(), "MtlSet 2");
    // Going down past "level 3" restores the unfinished "lev" and stops there.
    Press(ConsoleKey::Down, 5);
    EXPECT_EQ(Overlay.Line(), "lev");
    Press(ConsoleKey::Up);
    Press(ConsoleKey::Enter);
    EXPECT_EQ(Ran.back(), "level 3");
    Press(ConsoleKey::Up);
    EXPECT_EQ(Overlay.Line(), "level 3");
}

TEST_F(ConsoleOverlayTest, WhatItKeepsIsBounded) {
    Type(std::string(3000, 'a'));
    EXPECT_EQ(Overlay.Line().size(), ConsoleOverlay::MaxLineBytes);
    Type("b");
    EXPECT_EQ(Overlay.Line().size(), ConsoleOverlay::MaxLineBytes);
    // The messages run from 0 to MaxOutputLines + 9. As the newest is still last at full size, the
    // oldest ones were dropped.
    for (std::size_t i = 0; i < ConsoleOverlay::MaxOutputLines + 10; ++i) {
        ConsoleLog::Log("line " + std::to_string(i));
    }
    EXPECT_EQ(Overlay.Output().size(), ConsoleOverlay::MaxOutputLines);
    EXPECT_EQ(Overlay.Output().back().Text, "line " + std::to_string(ConsoleOverlay::MaxOutputLines + 9));
    Overlay.SetOpen(true);
    for (std::size_t i = 0; i < ConsoleOverlay::MaxHistory + 5; ++i) {
        Press(ConsoleKey::End);
        Press(ConsoleKey::Backspace, 2000);
        // "levelup" takes no argument, so these lines fail to run, yet they still enter the
        // history. The number keeps them distinct, since a repeated line would be stored once.
        Type("levelup " + std::to_string(i));
        Press(ConsoleKey::Enter);
    }
    // Entries 0 to MaxHistory + 4 were entered, so the first five are gone and 5 is the oldest
    // left. Reaching it relies on MaxHistory being no more than 1000.
    Press(ConsoleKey::Up, 1000);
    EXPECT_EQ(Overlay.Line(), "levelup 5");
}

} // namespace
} // namespace vanta
