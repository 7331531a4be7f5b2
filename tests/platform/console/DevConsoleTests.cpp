/*
 * Tests how the developer console turns a typed line into a call of a registered handler. The
 * fixture registers commands with different parameter types, whose handlers note what they
 * received in Ran, while the captured log is sorted into Errors and Lines. Tests execute lines and
 * compare these lists: a good line runs its handler, a bad one logs an error and runs nothing.
 * Help, completion and the rules of registration are checked on the same commands.
 */
#include "platform/console/DevConsole.h"

#include "platform/core/Errors.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>

namespace vanta {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class DevConsoleTest : public ::testing::Test {
protected:
    DevConsoleTest() {
        // Parameter types come from the handler's signature. The list behind it gives the
        // parameters their names and, where wanted, a function that supplies completions; a bool
        // gets false and true without one.
        Console.Register("fps", "Shows or hides the frame rate.",
                         [this](bool on) { Ran.push_back(std::string("fps ") + (on ? "on" : "off")); },
                         {{"on"}});
        Console.Register("MtlSet", "Switches the material set.",
                         [this](int number) { Ran.push_back("MtlSet " + std::to_string(number)); },
                         {{"number", [] {
                               return std::vector<std::string>{"1", "2", "3", "4"};
                           }}});
        // The candidates are suggestions and not a check: "level abc" runs although abc is not
        // among them.
        Console.Register("level", "Loads a level.",
                         [this](const std::string& id) { Ran.push_back("level [" + id + "]"); },
                         {{"levelIdStr", [] {
                               return std::vector<std::string>{"1", "2", "3", "12"};
                           }}});
        // Has neither a description nor parameter names, so its usage falls back to <arg1:float>
        // <arg2:int> and its help line ends there.
        Console.Register("speed", "", [this](float factor, int laps) {
            Ran.push_back("speed " + std::to_string(factor) + " " + std::to_string(laps));
        });
        Console.Register("HideUI", "Hides the interface.", [this] { Ran.push_back("HideUI"); });
    }

    // The lists stand before Log and Console, whose callbacks write to them. Members are destroyed
    // in reverse order of declaration, so the lists outlive those callbacks.
    std::vector<std::string> Ran, Lines, Errors;
    vanta::testing::LogCapture Log{[this](const std::string& message, LogType type) {
        (type == LogType::Error ? Errors : Lines).push_back(message);
    }};
    DevConsole Console;
};

TEST_F(DevConsoleTest, ParsesTypedArguments) {
    struct Case {
        std::string Line;
        std::string Ran;
    };
    // A bool may be written in capitals or as 1 or 0, and an int may carry a sign. Quotes keep
    // spaces inside one argument, and an empty pair is an empty argument, not a missing one.
    // std::to_string prints six decimals, so 1.5 comes back as 1.500000 and -2e1 as -20.000000.
    const Case cases[] = {
        {"fps true", "fps on"},
        {"fps FALSE", "fps off"},
        {"fps 1", "fps on"},
        {"fps 0", "fps off"},
        {"MtlSet -3", "MtlSet -3"},
        {"MtlSet +4", "MtlSet 4"},
        {"  MtlSet   2  ", "MtlSet 2"},
        {"level abc", "level [abc]"},
        {"level \"two words\"", "level [two words]"},
        {"level \"say \\\"hi\\\"\"", "level [say \"hi\"]"},
        {"level \"\"", "level []"},
        {"speed 1.5 3", "speed 1.500000 3"},
        {"speed -2e1 0", "speed -20.000000 0"},
        {"HideUI", "HideUI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        Ran.clear();
        EXPECT_TRUE(Console.Execute(c.Line));
        EXPECT_THAT(Ran, ElementsAre(c.Ran));
    }
    EXPECT_THAT(Errors, IsEmpty());
}

TEST_F(DevConsoleTest, BadLinesAreLoggedAndRunNothing) {
    struct Case {
        std::string Line;
        std::string Error;
    };
    // Command names are matched with their case, unlike bools, so FPS is unknown. A number must
    // use up its whole word and fit its type: 2.5 and 0x10 are no ints, 99999999999 is too large
    // for one, and 1e99 is too large for a float.
    const Case cases[] = {
        {"jump", "Unknown console command 'jump'"},
        {"FPS true", "Unknown console command 'FPS'"},
        {"fps", "fps: takes 1 argument, not 0. Usage: fps <on:bool>"},
        {"fps true false", "takes 1 argument, not 2"},
        {"HideUI now", "HideUI: takes 0 arguments, not 1"},
        {"fps maybe", "fps: 'maybe' is not a bool for <on>. Usage: fps <on:bool>"},
        {"MtlSet 2.5", "'2.5' is not an int for <number>"},
        {"MtlSet 99999999999", "'99999999999' is not an int"},
        {"MtlSet 0x10", "'0x10' is not an int"},
        {"speed fast 1", "'fast' is not a float for <arg1>. Usage: speed <arg1:float> <arg2:int>"},
        {"speed nan 1", "'nan' is not a float"},
        {"speed 1e99 1", "'1e99' is not a float"},
        {"level \"open", "quote that is not closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        Errors.clear();
        EXPECT_FALSE(Console.Execute(c.Line));
        // An ASSERT, because the next line reads Errors[0].
        ASSERT_EQ(Errors.size(), 1u);
        EXPECT_THAT(Errors[0], HasSubstr(c.Error));
    }
    // Ran is not cleared in the loop, so this one check covers all the bad lines.
    EXPECT_THAT(Ran, IsEmpty());
    // A blank line names no command and counts as success.
    EXPECT_TRUE(Console.Execute("   "));
    EXPECT_THAT(Ran, IsEmpty());
}

TEST_F(DevConsoleTest, HandlerErrorsAreLoggedAsFailures) {
    // The exception does not leave Execute: it turns into a false result and a logged error made
    // of the command's name and the exception's text.
    Console.Register("boom", "", [] { throw InvalidOperationError("no level loaded"); });
    EXPECT_FALSE(Console.Execute("boom"));
    EXPECT_THAT(Errors, ElementsAre("boom failed: no level loaded"));
}

TEST_F(DevConsoleTest, RegistrationRulesAndReplacement) {
    // Refused are an empty name, a name with a space, which a typed line could not address, the
    // built-in help, and two parameter names for a handler with one parameter.
    EXPECT_THROW(Console.Register("", "", [] {}), ArgumentError);
    EXPECT_THROW(Console.Register("two words", "", [] {}), ArgumentError);
    EXPECT_THROW(Console.Register("help", "", [] {}), ArgumentError);
    EXPECT_THROW(Console.Register("x", "", [](int) {}, {{"a"}, {"b"}}), ArgumentError);

    // Registering a known name replaces the parameter names along with the handler, so the usage
    // below no longer says <on:bool>.
    Console.Register("fps", "Replaced.", [this](int rate) { Ran.push_back("rate " + std::to_string(rate)); });
    EXPECT_TRUE(Console.Execute("fps 30"));
    EXPECT_THAT(Ran, ElementsAre("rate 30"));
    EXPECT_EQ(Console.Usage("fps"), "fps <arg1:int>");

    EXPECT_TRUE(Console.Unregister("fps"));
    EXPECT_FALSE(Console.Unregister("fps"));
    EXPECT_FALSE(Console.HasCommand("fps"));
    // For a removed command Execute only returns false, while Usage throws.
    EXPECT_FALSE(Console.Execute("fps 30"));
    EXPECT_THROW(Console.Usage("fps"), KeyNotFoundError);
}

TEST_F(DevConsoleTest, HandlerMayUnregisterItself) {
    // The command removes its own entry while its handler runs, so Execute must keep the handler
    // alive until the call returns.
    Console.Register("once", "", [this] {
        Ran.push_back("once");
        Console.Unregister("once");
    });
    EXPECT_TRUE(Console.Execute("once"));
    EXPECT_FALSE(Console.Execute("once"));
    EXPECT_THAT(Ran, ElementsAre("once"));
}

TEST_F(DevConsoleTest, HelpListsUsageAndDescriptions) {
    // Names are ordered by character code, which puts capitals before small letters.
    EXPECT_THAT(Console.CommandNames(), ElementsAre("HideUI", "MtlSet", "fps", "help", "level", "speed"));
    std::string help = Console.HelpText();
    EXPECT_THAT(help, HasSubstr("MtlSet <number:int> - Switches the material set.\n"));
    EXPECT_THAT(help, HasSubstr("level <levelIdStr:string> - Loads a level.\n"));
    EXPECT_THAT(help, HasSubstr("speed <arg1:float> <arg2:int>\n"));

    EXPECT_TRUE(Console.Execute("help"));
    ASSERT_EQ(Lines.size(), 1u);
    // The help is logged as a single message without its last line end, which is added back here
    // for the comparison.
    EXPECT_EQ(Lines[0] + "\n", help);
    EXPECT_TRUE(Console.Execute("help fps"));
    EXPECT_EQ(Lines.back(), "fps <on:bool> - Shows or hides the frame rate.");
    EXPECT_FALSE(Console.Execute("help jump"));
    EXPECT_THAT(Errors, ElementsAre(HasSubstr("no console command 'jump'")));
}

TEST_F(DevConsoleTest, CompletesNamesAndArguments) {
    struct Case {
        std::string Partial;
        std::vector<std::string> Candidates;
    };
    // The last word is the one completed, and a trailing space begins a new, empty word: "MtlSet"
    // completes the name, "MtlSet " lists the numbers. Candidates are kept by prefix, so 1 leaves
    // 1 and 12, also behind an opening quote. Nothing is offered past the last parameter, for a
    // parameter without suggestions or for an unknown command.
    const Case cases[] = {
        {"", {"HideUI", "MtlSet", "fps", "help", "level", "speed"}},
        {"l", {"level"}},
        {"  M", {"MtlSet"}},
        {"MtlSet", {"MtlSet"}},
        {"MtlSet ", {"1", "2", "3", "4"}},
        {"MtlSet 3", {"3"}},
        {"MtlSet 9", {}},
        {"MtlSet 2 ", {}},
        {"level 1", {"1", "12"}},
        {"level \"1", {"1", "12"}},
        {"fps ", {"false", "true"}},
        {"fps t", {"true"}},
        {"speed ", {}},
        {"jump ", {}},
        {"help f", {"fps"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.Partial + "'");
        EXPECT_EQ(Console.Complete(c.Partial), c.Candidates);
    }
}

TEST(DevConsoleInstall, CurrentIsTheInstalledConsole) {
    // Holds only while no console is installed in the process, so other tests must not leave one
    // behind.
    EXPECT_THROW(DevConsole::Current(), InvalidOperationError);
    DevConsole console;
    {
        ScopedInstall<DevConsole> scope(console);
        EXPECT_EQ(&DevConsole::Current(), &console);
    }
    EXPECT_EQ(Installed<DevConsole>::Get(), nullptr);
}

} // namespace
} // namespace vanta
