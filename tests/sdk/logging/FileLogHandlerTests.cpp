#include "sdk/logging/FileLogHandler.h"
#include "sdk/logging/LogRecord.h"

#include "platform/core/Clock.h"
#include "platform/core/Errors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace korvane::tessel::logging;
namespace fs = std::filesystem;

namespace {

class FileLogHandlerTests : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and pattern
        // holds the real directory name only after the call.
        std::string pattern = (fs::temp_directory_path() / "filelog-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    // remove_all reports zero rather than an error for a path that does not exist, so a test may
    // delete the directory itself.
    void TearDown() override { fs::remove_all(dir); }

    // A limit of 0 makes each logged message trigger a switch, while a larger limit lets a test
    // fill a file gradually. Files are named after the base name and index, such as game_0.log,
    // and begin with HEADER and an empty line.
    FileLogHandler Make(std::uint32_t maxFileSize, std::uint32_t maxFilesCount = 2) {
        return FileLogHandler(std::make_shared<FileLogHandler::Settings>(dir.string(), "game", "HEADER",
                                                                         maxFileSize, maxFilesCount));
    }
    std::string Read(const std::string& name) const {
        // Binary mode keeps line endings untranslated, so comparisons see the exact bytes written.
        std::ifstream file(dir / name, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // The line the handler writes now for `message` at Info under tag "t".
    static std::string Line(const std::string& message) {
        // With the frozen clock and these arguments, a line takes 34 bytes plus the message: 22
        // for the time and its blank, 4 for the tag, 7 for the level and 1 for the line feed.
        return LogRecord::ToLogLine(vanta::DateTime::Now(), "t", LogLevel::Info, message);
    }

    fs::path dir;
    vanta::VirtualClock clock{vanta::DateTime(2026, 5, 4, 3, 2, 1, 0, vanta::DateTimeKind::Utc)};
    vanta::ScopedInstall<vanta::IClock> scopedClock{clock};
};

} // namespace

TEST_F(FileLogHandlerTests, SwitchingCyclesThroughTheFileIndexes) {
    struct Case {
        std::uint32_t maxFilesCount;
        std::vector<int> indexes; // after Init, then after each message
    };
    // With a count of 3 the index wraps after 2, and with a count of 1 the handler keeps returning
    // to file 0. A count of 0 does not wrap: three messages move it on to index 3.
    const Case cases[] = {{3, {0, 1, 2, 0, 1}}, {2, {0, 1, 0}}, {1, {0, 0, 0}}, {0, {0, 1, 2, 3}}};
    for (const auto& c : cases) {
        auto handler = Make(0, c.maxFilesCount); // every message crosses the limit
        handler.Init();
        // The first entry is the index right after Init, which is why the loop over messages
        // starts at 1.
        std::vector<int> seen{handler.CurrentFileIndex()};
        for (std::size_t i = 1; i < c.indexes.size(); ++i) {
            handler.Log("t", LogLevel::Info, "m" + std::to_string(i));
            seen.push_back(handler.CurrentFileIndex());
        }
        EXPECT_EQ(seen, c.indexes) << "MaxFilesCount " << c.maxFilesCount;
    }
}

TEST_F(FileLogHandlerTests, TheFileSwitchedToStartsAfreshWithTheHeader) {
    auto handler = Make(0, 3);
    handler.Init();
    for (const char* message : {"one", "two", "three", "four"}) {
        handler.Log("t", LogLevel::Info, message);
    }
    // "four" went to file 0 again, replacing "one"; the switch after it emptied file 1.
    EXPECT_EQ(Read("game_0.log"), "HEADER\n\n" + Line("four"));
    // The switch writes the header immediately, so the current file holds a header even before its
    // first message, and the earlier "two" is gone.
    EXPECT_EQ(Read("game_1.log"), "HEADER\n\n");
    EXPECT_EQ(Read("game_2.log"), "HEADER\n\n" + Line("three"));
}

TEST_F(FileLogHandlerTests, TheMessageThatCrossesTheLimitStaysInItsFile) {
    // Lines here are 60 bytes. The first fits under 100, the second crosses the limit but is still
    // written to file 0, and the switch follows it, so the third lands in file 1.
    auto handler = Make(100);
    const std::string message(26, 'x');
    ASSERT_EQ(Line(message).size(), 60u);
    handler.Init();
    handler.Log("t", LogLevel::Info, message);
    handler.Log("t", LogLevel::Info, message);
    handler.Log("t", LogLevel::Info, message);
    EXPECT_EQ(Read("game_0.log"), "HEADER\n\n" + Line(message) + Line(message));
    EXPECT_EQ(Read("game_1.log"), "HEADER\n\n" + Line(message));
}

TEST_F(FileLogHandlerTests, SizesCountUtf8BytesAndMalformedTextIsWrittenAsReplacement) {
    auto handler = Make(79);
    handler.Init();
    // The lone byte 0xff is not valid UTF-8 and is written as the three-byte replacement
    // character, giving a line of 34 + 3 = 37 bytes.
    handler.Log("t", LogLevel::Info, "\xff");
    EXPECT_EQ(handler.CurrentFileIndex(), 0);
    const std::string cafe = "caf\xc3\xa9 \xe2\x96\xba"; // 9 bytes, 6 characters
    handler.Log("t", LogLevel::Info, cafe);
    // The byte total of 80 exceeds the limit of 79, whereas a count of 75 characters would not
    // have caused a switch.
    EXPECT_EQ(handler.CurrentFileIndex(), 1); // 37 + 43 bytes; in characters it would be 35 + 40
    EXPECT_EQ(Read("game_0.log"), "HEADER\n\n" + Line("\xef\xbf\xbd") + Line(cafe));
}

TEST_F(FileLogHandlerTests, LoggingNeedsInitAndEveryInitStartsAtTheFirstFile) {
    auto handler = Make(0);
    try {
        handler.Log("t", LogLevel::Info, "early");
        FAIL() << "no error";
    } catch (const vanta::InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "Uninited logHandler used. Call Init() before log anything");
    }
    handler.Init();
    handler.Log("t", LogLevel::Info, "first run");
    handler.Uninit();
    // An index of -1 marks a handler without a current file, both after Uninit and after a failed
    // Init.
    EXPECT_EQ(handler.CurrentFileIndex(), -1);
    EXPECT_THROW(handler.Log("t", LogLevel::Info, "late"), vanta::InvalidOperationError);
    handler.Init();
    // The second Init empties file 0, which held "first run". File 1 still has the header that the
    // switch wrote during the first run.
    EXPECT_EQ(Read("game_0.log"), "HEADER\n\n");
    EXPECT_EQ(Read("game_1.log"), "HEADER\n\n"); // the files stay across runs
}

TEST_F(FileLogHandlerTests, SettingsAreRequiredAndPrintable) {
    EXPECT_THROW(FileLogHandler(nullptr), vanta::ArgumentNullError);
    FileLogHandler::Settings settings("logs", "game", "v1", 1024);
    EXPECT_EQ(settings.MaxFilesCount(), 2u);
    EXPECT_EQ(settings.ToString(),
              "FilePath: logs; FileName: game; Header: v1; MaxFileSize: 1024; MaxFilesCount: 2");
}

TEST_F(FileLogHandlerTests, GetLogFilesListsOnlyThisBaseName) {
    auto handler = Make(0);
    handler.Init();
    handler.Log("t", LogLevel::Info, "m");
    // Near misses for the name pattern: a different base name, no index, another extension, and a
    // base name that merely starts with "game".
    for (const char* other : {"other.log", "game.log", "game_0.txt", "games_1.log"}) {
        std::ofstream(dir / other) << "x";
    }
    EXPECT_EQ(handler.GetLogFiles(),
              (std::vector<std::string>{(dir / "game_0.log").string(), (dir / "game_1.log").string()}));
}

TEST_F(FileLogHandlerTests, FileSystemErrorsReachTheCallerAndKeepTheState) {
    auto missing =
        FileLogHandler(std::make_shared<FileLogHandler::Settings>((dir / "absent").string(), "game", "H", 0));
    EXPECT_THROW(missing.Init(), vanta::IOError);
    EXPECT_EQ(missing.CurrentFileIndex(), -1);
    EXPECT_THROW(missing.GetLogFiles(), vanta::IOError);

    // A non-empty directory where the next file should go: the switch cannot replace it.
    auto handler = Make(10);
    handler.Init();
    fs::create_directories(dir / "game_1.log" / "blocker");
    // The message is written before the switch is attempted. The error therefore reaches the
    // caller although the line is already in file 0, and the index stays at 0.
    EXPECT_THROW(handler.Log("t", LogLevel::Info, "crosses the limit"), vanta::IOError);
    EXPECT_EQ(handler.CurrentFileIndex(), 0);
    EXPECT_EQ(Read("game_0.log"), "HEADER\n\n" + Line("crosses the limit"));

    fs::remove_all(dir / "game_1.log");
    // File 0 is still current and over its limit, so "retry" is appended there first, and the
    // switch that failed before now succeeds.
    handler.Log("t", LogLevel::Info, "retry");
    EXPECT_EQ(handler.CurrentFileIndex(), 1);
    EXPECT_EQ(Read("game_0.log"), "HEADER\n\n" + Line("crosses the limit") + Line("retry"));

    // The current file's directory vanishing fails the write.
    fs::remove_all(dir);
    EXPECT_THROW(handler.Log("t", LogLevel::Info, "lost"), vanta::IOError);
    EXPECT_EQ(handler.CurrentFileIndex(), 1);
}
