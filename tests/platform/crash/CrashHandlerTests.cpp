// Reports written by a dying process: each fatal signal and std::terminate in a child that really
// dies, and an error report written in place.
#include "platform/core/Errors.h"
#include "platform/core/LineReader.h"
#include "platform/crash/CrashHandler.h"
#include "platform/crash/CrashReport.h"
#include "platform/crash/CrashReportFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>

// Outside the anonymous namespace, so that the exported symbol names it in a stack.
namespace crash_test {
// Kept out of line so that it has a stack frame of its own, whose name a test looks for in the
// report. It has returned by the time the report is written, so the stack must have been taken
// when the FatalError was made.
[[gnu::noinline]] std::exception_ptr MakeFatalError(const std::string& message) {
    return std::make_exception_ptr(vanta::FatalError(message));
}
} // namespace crash_test

namespace vanta {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Gives a test its own report directory, named by process id and test name and emptied before use,
// so that runs side by side do not see each other's reports.
class CrashHandlerTest : public ::testing::Test {
protected:
    CrashHandlerTest()
        : _dir(std::filesystem::temp_directory_path() /
               ("vanta_crash_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(_dir);
    }
    ~CrashHandlerTest() override {
        // The handler belongs to the whole process, and tests that call Prepare outside a child
        // would leave it to the tests after them. It is taken out before the directory it writes
        // to is removed.
        CrashHandler::Uninstall();
        std::filesystem::remove_all(_dir);
    }

    // The one report in the directory, read back.
    CrashReport OnlyReport() const {
        const auto reports = CrashReportFolder(_dir).Reports();
        EXPECT_EQ(reports.size(), 1u);
        // An unfinished file would mean that a report was begun and not completed.
        EXPECT_TRUE(CrashReportFolder(_dir).Unfinished().empty());
        // The EXPECTs above do not end the function, so an empty list needs its own way out before
        // front() is called.
        if (reports.empty()) {
            return {};
        }
        return CrashReport::Parse(CrashReportFolder::Read(reports.front()));
    }
    // Installs the handler as the game does, with context and more log lines than are kept.
    void Prepare() const {
        CrashHandler::Install(_dir);
        CrashHandler::SetContext("version", "1.2.3");
        CrashHandler::SetContext("level", "1");
        // Sets the same key again: the later value replaces the first, and the reports show 2.
        CrashHandler::SetContext("level", "2");
        for (int i = 0; i < 25; ++i) {
            CrashHandler::AddLogLine("[Error] line " + std::to_string(i) + (i == 24 ? "\nsecond\tpart" : ""));
        }
    }

    std::filesystem::path _dir;
};

// Runs `die` in a child process after preparing it; the child's wait status.
template <typename Prepare> int StatusOfChild(Prepare prepare, const std::function<void()>& die) {
    // The child starts as a copy of the test process and so uses the same _dir, where the parent
    // later finds its report. The preparation runs in the child alone, which leaves the parent
    // without a handler.
    const pid_t child = fork();
    if (child == 0) {
        prepare();
        die();
        // Reached only if `die` returns. The child then ends with an ordinary exit status, which
        // fails the callers' checks for a signal, and _exit keeps it from running the exit
        // handlers copied from the parent.
        _exit(99);
    }
    int status = 0;
    // Returns once the child has ended, so a report is not read while it is still being written.
    waitpid(child, &status, 0);
    return status;
}

void WriteToAnUnmappedAddress() {
    // volatile makes the compiler treat the address as unknown and carry out the store. Address 16
    // lies in the lowest page, which is not normally mapped.
    volatile std::uintptr_t address = 16;
    *reinterpret_cast<volatile int*>(address) = 0;
}

TEST_F(CrashHandlerTest, EachFatalSignalLeavesOneCompleteReportAndStillKillsTheProcess) {
    struct Case {
        int Signal;
        const char* What;
        std::function<void()> Die;
    };
    // SIGSEGV comes from a real bad write and SIGABRT from std::abort, while the other signals are
    // sent with raise. What is the exact text expected in the report's field of that name.
    const Case cases[] = {
        {SIGSEGV, "SIGSEGV (invalid memory access)", WriteToAnUnmappedAddress},
        {SIGABRT, "SIGABRT (abort)", [] { std::abort(); }},
        {SIGBUS, "SIGBUS (bus error)", [] { raise(SIGBUS); }},
        {SIGFPE, "SIGFPE (arithmetic error)", [] { raise(SIGFPE); }},
        {SIGILL, "SIGILL (illegal instruction)", [] { raise(SIGILL); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Clears the report of the case before, as OnlyReport expects exactly one.
        std::filesystem::remove_all(_dir);
        const int status = StatusOfChild([this] { Prepare(); }, c.Die);
        // After writing its report the handler must let the process die of the same signal, so
        // that whoever waits for it still sees the true cause.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.Signal) << status;
        const CrashReport report = OnlyReport();
        EXPECT_EQ(report.Field("kind"), "signal");
        EXPECT_EQ(report.Field("what"), c.What);
        EXPECT_EQ(report.Field("version"), "1.2.3");
        EXPECT_EQ(report.Field("level"), "2");
        EXPECT_TRUE(report.Field("time"));
        const auto log = report.Section("log");
        // An ASSERT, because front() and back() need a log that is not empty.
        ASSERT_EQ(log.size(), CrashHandler::LogLineCount);
        EXPECT_EQ(log.front(), "[Error] line 5");
        EXPECT_EQ(log.back(), "[Error] line 24 second part");
        EXPECT_FALSE(report.Section("stack").empty());
    }
}

TEST_F(CrashHandlerTest, TerminateLeavesOneReportNamingTheErrorNotASecondOneForItsAbort) {
    int status = StatusOfChild([this] { Prepare(); },
                               [] {
                                   try {
                                       throw InvalidOperationError("boom");
                                   } catch (...) {
                                       // Called inside the catch block, where the error is still
                                       // the current exception and the report can name it.
                                       std::terminate();
                                   }
                               });
    // Termination ends in abort, so the process dies of SIGABRT, a signal that is handled too.
    // OnlyReport then makes sure that the abort did not add a report of its own.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
    const CrashReport report = OnlyReport();
    EXPECT_EQ(report.Field("kind"), "terminate");
    EXPECT_EQ(report.Field("what"), "terminate after InvalidOperationError: boom");

    std::filesystem::remove_all(_dir);
    // No exception is being handled here, so the report has no error to name.
    status = StatusOfChild([this] { Prepare(); }, [] { std::terminate(); });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
    EXPECT_EQ(OnlyReport().Field("what"), "terminate without an error");
}

TEST_F(CrashHandlerTest, AnErrorReportIsWrittenInPlaceOncePerProcessWithTheStackWhereTheErrorWasMade) {
    // An empty path means that no report was written. This call does not use up the one report
    // allowed, as the one after Prepare succeeds.
    EXPECT_TRUE(CrashHandler::WriteErrorReport(std::make_exception_ptr(FatalError("x"))).empty())
        << "nothing is installed";
    Prepare();
    // With its "FatalError: " in front the message comes to 5012 characters, more than the field
    // holds, so the text is cut to WhatBytes and the type name at its start survives.
    const auto file = CrashHandler::WriteErrorReport(crash_test::MakeFatalError(std::string(5000, 'm')));
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.parent_path(), _dir);
    EXPECT_EQ(file.extension(), ".crash");
    // The one report has been written, so a different error is turned away as well.
    EXPECT_TRUE(CrashHandler::WriteErrorReport(std::make_exception_ptr(FatalError("again"))).empty());

    const CrashReport report = OnlyReport();
    EXPECT_EQ(report.Field("kind"), "error");
    EXPECT_EQ(report.Field("what")->size(), CrashHandler::WhatBytes);
    EXPECT_THAT(*report.Field("what"), StartsWith("FatalError: mmm"));
    // The test binary exports its symbols, so the function that made the error is named in the
    // stack, and the writer, which ran after it returned, is not.
    std::string stack;
    for (const auto& frame : report.Section("stack")) {
        stack += CrashReport::SymboliseFrame(frame) + "\n";
    }
    EXPECT_THAT(stack, HasSubstr("crash_test::MakeFatalError"));
    EXPECT_THAT(stack, ::testing::Not(HasSubstr("WriteErrorReport")));
}

TEST_F(CrashHandlerTest, AnErrorOtherThanAFatalOneHasTheWritersStack) {
    Prepare();
    // A std::runtime_error carries no stack, so the report falls back to the stack at the time of
    // writing, in which WriteErrorReport itself appears.
    ASSERT_FALSE(CrashHandler::WriteErrorReport(std::make_exception_ptr(std::runtime_error("odd"))).empty());
    std::string stack;
    for (const auto& frame : OnlyReport().Section("stack")) {
        stack += CrashReport::SymboliseFrame(frame) + "\n";
    }
    EXPECT_THAT(stack, HasSubstr("vanta::CrashHandler::WriteErrorReport"));
}

TEST_F(CrashHandlerTest, ARecordingIsCarriedAsASectionWithItsEndOnlyWhenWhole) {
    const std::string text = "recording 1\nframe\n";
    // Only points to the bytes of `text`. The handler is given the address of this struct, so both
    // have to stay alive until the recording is taken back at the end of the test.
    CrashRecording recording;
    recording.Text = text.data();
    recording.Length = text.size();
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole);
        std::filesystem::remove_all(_dir);
        // Installing again also allows another error report; without it the second round would get
        // an empty path.
        Prepare();
        recording.Whole = whole;
        CrashHandler::SetRecording(&recording);
        ASSERT_FALSE(CrashHandler::WriteErrorReport(std::make_exception_ptr(FatalError("x"))).empty());
        // A recording cut to its bound has no end line, so a replay says it was cut short.
        const auto expected = whole ? std::vector<std::string>{"recording 1", "frame", "end"}
                                    : std::vector<std::string>{"recording 1", "frame"};
        EXPECT_EQ(OnlyReport().Section("recording"), expected);
    }
    // Takes the recording back before the local objects it points to go out of scope.
    CrashHandler::SetRecording(nullptr);
}

TEST_F(CrashHandlerTest, ContextKeysAreLowerCaseLettersOtherThanTheReportsOwn) {
    CrashHandler::Install(_dir);
    // Besides the empty key, a capital, a space or digit and a key that is too long, this refuses
    // names that the report format uses itself: a context line called "end" or "what" could be
    // taken for the report's own.
    for (const char* key :
         {"", "Level", "level 2", "what", "kind", "stack", "end", "averyveryveryverylongkeynameindeed"}) {
        EXPECT_THROW(CrashHandler::SetContext(key, "v"), ArgumentError) << key;
    }
    // Fills all the places with one-letter keys from a onwards. A new key then finds no room,
    // while setting a again only changes its value. The check needs z to be unused, so
    // ContextCount has to stay below 26.
    for (std::size_t i = 0; i < CrashHandler::ContextCount; ++i) {
        CrashHandler::SetContext(std::string(1, static_cast<char>('a' + i)), "v");
    }
    EXPECT_THROW(CrashHandler::SetContext("z", "v"), ArgumentError);
    EXPECT_NO_THROW(CrashHandler::SetContext("a", "again"));
}

TEST(CrashReportTest, ADamagedReportIsRefusedWithItsReason) {
    // The smallest form with all parts: the heading with its format number, the fields kind and
    // what, a section with an indented line, and the end line.
    const std::string good = "crash report 1\nkind: signal\nwhat: SIGSEGV\nstack:\n  f\nend\n";
    EXPECT_NO_THROW(CrashReport::Parse(good));
    // The number in a reason is the line at which reading stopped. Something missing is noticed
    // only at the end: a lost kind is blamed on the end line, here 3, and a lost end on the line
    // after the last, so three lines give 4.
    const std::pair<std::string, std::string> damaged[] = {
        {"", "crash report:1: it is empty"},
        {"crash report 2\nkind: a\nwhat: b\nend\n", "crash report:1: it does not start"},
        {"crash report 1\nkind: a\nwhat: b\n", "crash report:4: it has no end line"},
        {"crash report 1\nkind: a\nwhat: b\nend", "crash report:4: the line has no line end"},
        {"crash report 1\nkind: a\nwhat: b\nend\nmore\n", "crash report:5: text after the end"},
        {"crash report 1\n  loose\nkind: a\nwhat: b\nend\n", "crash report:2: the line is indented outside"},
        {"crash report 1\nkind: a\nwhat: b\nwhatever\nend\n", "crash report:4: the line is neither"},
        {"crash report 1\nwhat: b\nend\n", "crash report:3: it has no kind"},
        {"crash report 1\nkind: a\nend\n", "crash report:3: it has no what"},
        {std::string("\x89PNG\r\n\x1a\n", 8), "crash report:1: it does not start"},
    };
    for (const auto& [text, reason] : damaged) {
        try {
            CrashReport::Parse(text);
            // Notes the failure and goes on, so that the remaining texts are still tried.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const LineError& error) {
            EXPECT_THAT(error.what(), HasSubstr(reason)) << text;
        }
    }
}

TEST(CrashReportTest, FieldsAndSectionsAreReadInOrderUnknownOnesKeptWithLfOrCrlfLineEnds) {
    for (const char* lineEnd : {"\n", "\r\n"}) {
        std::string text;
        // A value runs from the first colon to the end of the line, so "X: a: b" stays whole.
        // Indented lines belong to the section named above them and lose their indent, and the
        // unindented "level: 3" closes the recording section and is a field again.
        for (const char* line : {"crash report 1", "kind: error", "what: X: a: b", "stack:", "  f1", "  f2",
                                 "recording:", "  frame 1", "level: 3", "log:", "end"}) {
            text += std::string(line) + lineEnd;
        }
        const CrashReport report = CrashReport::Parse(text);
        EXPECT_EQ(report.Field("what"), "X: a: b");
        EXPECT_EQ(report.Field("level"), "3");
        EXPECT_FALSE(report.Field("version"));
        EXPECT_THAT(report.Section("stack"), ElementsAre("f1", "f2"));
        EXPECT_THAT(report.Section("recording"), ElementsAre("frame 1"));
        EXPECT_TRUE(report.Section("log").empty());
    }
}

TEST(CrashReportTest, FramesLoseTheirDirectoryAndAreDemangled) {
    // The input has the form of glibc's backtrace_symbols: path(symbol+offset) [address]. The path
    // shrinks to its file name and a C++ name is demangled, while a plain C name such as abort
    // stays as it is. A frame without a symbol gets a question mark, and text of another form is
    // returned unchanged.
    EXPECT_EQ(CrashReport::SymboliseFrame("/home/u/build/app/carvella(_ZN5vanta6Engine3RunEv+0x2a) [0x55d0]"),
              "carvella: vanta::Engine::Run()+0x2a [0x55d0]");
    EXPECT_EQ(CrashReport::SymboliseFrame("./carvella(+0x1234) [0x10]"), "carvella: ?+0x1234 [0x10]");
    EXPECT_EQ(CrashReport::SymboliseFrame("/lib/libc.so.6(abort+0x1) [0x2]"), "libc.so.6: abort+0x1 [0x2]");
    EXPECT_EQ(CrashReport::SymboliseFrame("[0x7f00]"), "[0x7f00]");
}

TEST(CrashReportFolderTest, ReportsAreListedOldestFirstAndTheOldestDropped) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("vanta_crash_folder_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The names are given out of order. The number after "crash-" is padded with zeros to twelve
    // digits, so that sorting by text also sorts by number. The .partial file counts as
    // unfinished, and notes.txt is not listed at all.
    for (const char* name : {"crash-000000000300-1.crash", "crash-000000000100-9.crash",
                             "crash-000000000200-5.crash", "crash-000000000150-2.partial", "notes.txt"}) {
        std::ofstream(dir / name) << "x";
    }
    const CrashReportFolder folder(dir);
    std::vector<std::string> names;
    for (const auto& file : folder.Reports()) {
        names.push_back(file.filename().string());
    }
    EXPECT_THAT(names, ElementsAre("crash-000000000100-9.crash", "crash-000000000200-5.crash",
                                   "crash-000000000300-1.crash"));
    ASSERT_EQ(folder.Unfinished().size(), 1u);
    // The argument is the number of reports to keep, not to drop: with 1 given and three present,
    // two are removed and returned, oldest first.
    const auto dropped = folder.DropOldest(1);
    ASSERT_EQ(dropped.size(), 2u);
    EXPECT_EQ(dropped[0].filename(), "crash-000000000100-9.crash");
    EXPECT_EQ(folder.Reports().size(), 1u);
    // The added ending takes the file out of the list of reports, while its content stays on disk.
    const auto aside = folder.MoveAside(folder.Reports().front());
    EXPECT_EQ(aside.filename(), "crash-000000000300-1.crash.damaged");
    EXPECT_TRUE(folder.Reports().empty());
    EXPECT_TRUE(std::filesystem::exists(aside));
    // A directory that does not exist gives an empty list and no error.
    EXPECT_TRUE(CrashReportFolder(dir / "missing").Reports().empty());
    std::filesystem::remove_all(dir);
}

TEST(CrashReportFolderTest, ReportsOfOneSecondAreListedInTheOrderTheyWereWritten) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("vanta_crash_second_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto now = std::filesystem::file_time_type::clock::now();
    // The later process has a larger id with more digits, which sorts first by name.
    std::ofstream(dir / "crash-000000000100-99999.crash") << "x";
    std::ofstream(dir / "crash-000000000100-100001.crash") << "x";
    // The write times are set by hand, a second apart, because two files made in quick succession
    // could carry the same time. With equal numbers in their names, this time has to decide the
    // order.
    std::filesystem::last_write_time(dir / "crash-000000000100-99999.crash", now - std::chrono::seconds(1));
    std::filesystem::last_write_time(dir / "crash-000000000100-100001.crash", now);
    const auto reports = CrashReportFolder(dir).Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].filename(), "crash-000000000100-99999.crash");
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace vanta
