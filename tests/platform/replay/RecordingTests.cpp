// A recording's text read back: what each line means, and the line named when it is damaged.
#include "platform/replay/Recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace vanta {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr const char* Header = "recording 1\n"
                               "build 1.2.3\n"
                               "clock 639028656000000000\n"
                               "step 0.0166667\n"
                               "seed 42\n"
                               "screen 720 1280 0 40 720 1200 1 440\n"
                               "begin\n";

// The header goes through HeaderText and back, while the frame lines are spelled out by hand, so a
// change of the frame format shows here even if writer and reader change together.
TEST(RecordingTest, TheHeaderAndEachFramesLinesAreReadAsTheRecorderWroteThem) {
    Recording written;
    written.Build = "1.2.3";
    written.Device = "0123456789abcdef0123456789abcdef";
    written.StartUtc = DateTime(639028656000000000, DateTimeKind::Utc);
    // A tick is 100 ns, so this is 0.0166667 s, written with seven decimals.
    written.Step = TimeSpan::FromTicks(166667);
    written.Seed = 42;
    written.Screen = ScreenMetrics::Portrait(720, 1280);
    written.Settings = {{"ads_seconds", "3"}, {"stats_endpoint", "http://recorded.invalid"}};
    // The text value mixes quotes, a backslash, a line break, a control byte and a byte that is
    // not valid UTF-8, so it comes back whole only if the writer and the parser agree on escapes.
    written.Store = {{"Coins", std::int64_t{-7}}, {"Model", std::string("{\"a\":\"b\\\\c\"}\n\x01\xff")}};
    written.Scene = "GameLevel_2";
    written.FirstRequest = 3;
    WebRequestAnswer answer;
    answer.Number = 4;
    answer.Result = WebRequestResult::ProtocolError;
    answer.Status = 500;
    answer.Error = "HTTP/1.1 500 Internal Server Error";
    answer.Headers = {{"Content-Type", "text/plain"}, {"X-Two", "a b"}};
    // The explicit length of 27 keeps the NUL and the three letters after it; built from the bare
    // literal, the string would end at the NUL.
    answer.Body = std::string("line one\nline \"two\"\ttab\0nul", 27);
    const std::string text = written.HeaderText() +
                             "frame\n"
                             "seed 7\n"
                             "down 540 300.5\n"
                             "press Cameras/Intro/Start Button\n"
                             "frame 0.0171234\n"
                             "# a comment, and a blank line\n"
                             "\n"
                             "move 541 301\n"
                             "screen 1280 720 0 0 1280 720 3 160\n"
                             "console level 2\n"
                             "screenshot after.png\n" +
                             RecordingText::AnswerLines(answer, 10) +
                             "frame\n"
                             "up\n"
                             "pause\n"
                             "resume\n"
                             "quit\n"
                             "end\n";

    const Recording read = Recording::Parse(text);
    EXPECT_EQ(read.Build, "1.2.3");
    EXPECT_EQ(read.Device, written.Device);
    EXPECT_EQ(read.StartUtc.Ticks(), written.StartUtc.Ticks());
    EXPECT_EQ(read.Step.Ticks(), 166667);
    EXPECT_EQ(read.Seed, 42u);
    EXPECT_TRUE(RecordingText::SameScreen(read.Screen, written.Screen));
    EXPECT_EQ(read.Settings, written.Settings);
    ASSERT_EQ(read.Store.size(), 2u);
    EXPECT_EQ(read.Store[0].Value, written.Store[0].Value);
    EXPECT_EQ(read.Store[1].Value, written.Store[1].Value);
    EXPECT_EQ(read.Scene, "GameLevel_2");
    EXPECT_EQ(read.FirstRequest, 3u);

    ASSERT_EQ(read.Frames.size(), 3u);
    const RecordedFrame& first = read.Frames[0];
    // The first frame line gives no step and takes the one from the header. The second gives
    // 0.0171234, which is 171234 ticks.
    EXPECT_EQ(first.Step.Ticks(), 166667);
    EXPECT_EQ(first.Seed, 7u);
    EXPECT_TRUE(first.Pressed);
    EXPECT_EQ(first.Position.y, 300.5f);
    ASSERT_EQ(first.Actions.size(), 1u);
    EXPECT_EQ(first.Actions[0].What, RecordedAction::Kind::Press);
    EXPECT_EQ(first.Actions[0].Text, "Cameras/Intro/Start Button");

    const RecordedFrame& second = read.Frames[1];
    EXPECT_EQ(second.Step.Ticks(), 171234);
    // A seed belongs to the frame that names it and is not carried over, unlike the pointer and
    // the screen.
    EXPECT_FALSE(second.Seed);
    EXPECT_TRUE(second.Pressed) << "the pointer stays down until an up";
    EXPECT_EQ(second.Position.x, 541.0f);
    EXPECT_EQ(second.Screen.Width, 1280);
    EXPECT_EQ(second.Screen.Orientation, ScreenOrientation::LandscapeLeft);
    // The console and screenshot lines keep their written order, and the comment and blank lines
    // before them add nothing.
    ASSERT_EQ(second.Actions.size(), 2u);
    EXPECT_EQ(second.Actions[0].Text, "level 2");
    EXPECT_EQ(second.Actions[1].What, RecordedAction::Kind::Screenshot);
    ASSERT_EQ(second.Answers.size(), 1u);
    const RecordedAnswer& got = second.Answers[0];
    EXPECT_TRUE(got.Cut);
    EXPECT_EQ(got.Answer.Number, 4u);
    EXPECT_EQ(got.Answer.Result, WebRequestResult::ProtocolError);
    EXPECT_EQ(got.Answer.Status, 500);
    EXPECT_EQ(got.Answer.Error, answer.Error);
    EXPECT_EQ(got.Answer.Headers, answer.Headers);
    // The answer was written with a limit of 10 bytes, so the body stops at "line one", the line
    // break and one more letter, and Cut tells that the rest is missing.
    EXPECT_EQ(got.Answer.Body, answer.Body.substr(0, 10));

    const RecordedFrame& third = read.Frames[2];
    EXPECT_FALSE(third.Pressed);
    EXPECT_EQ(third.Screen.Width, 1280) << "the screen stays until it changes";
    // The pause, resume and quit lines set these three flags in turn, and one frame may hold them
    // together.
    EXPECT_TRUE(third.Events.FocusLost && third.Events.FocusRegained && third.Events.QuitRequested);

    // CRLF line ends read as LF ones: no text keeps a CR.
    std::string crlf;
    for (char c : text) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    const Recording again = Recording::Parse(crlf);
    // Comparing the rewritten headers covers the header fields in one step; the loop below then
    // compares the action texts and the answer counts.
    EXPECT_EQ(again.HeaderText(), read.HeaderText());
    ASSERT_EQ(again.Frames.size(), read.Frames.size());
    for (std::size_t i = 0; i < read.Frames.size(); ++i) {
        // The sizes are asserted, not just expected, because the inner loop indexes both
        // recordings by the count of one.
        ASSERT_EQ(again.Frames[i].Actions.size(), read.Frames[i].Actions.size());
        for (std::size_t j = 0; j < read.Frames[i].Actions.size(); ++j) {
            EXPECT_EQ(again.Frames[i].Actions[j].Text, read.Frames[i].Actions[j].Text);
        }
        ASSERT_EQ(again.Frames[i].Answers.size(), read.Frames[i].Answers.size());
    }
    EXPECT_EQ(again.Frames[1].Answers[0].Answer.Body, got.Answer.Body);
    EXPECT_TRUE(again.Frames[1].Answers[0].Cut);
}

TEST(RecordingTest, ADamagedOrCutRecordingIsRefusedNamingItsLine) {
    const std::string header = Header;
    const struct {
        std::string Text;
        std::string Message;
    } cases[] = {
        {"", "recording:1: a recording starts with \"recording 1\""},
        {"script 1\n", "recording:1: a recording starts with \"recording 1\""},
        {"recording 1\nbuild 1\nbegin\nend\n", "recording:3: the header has no clock line"},
        {"recording 1\nbuild 1\nclock 5\nstep 0.1\nscreen 1 1 0 0 1 1 1 1\nframe\n",
         "recording:6: 'frame' is not a header line (or 'begin' is missing)"},
        {"recording 1\nbuild 1\nclock 5\n",
         "recording:4: the recording ends inside its header: it was cut short"},
        {header + "frame\ndown 1 2\n",
         "recording:10: the recording ends without its end line: it was cut short"},
        {header + "down 1 2\nend\n", "recording:8: 'down' before the first frame line"},
        {header + "frame\ndown 1\nend\n", "recording:9: missing y"},
        {header + "frame\nmove 1 x\nend\n", "recording:9: y 'x' is not a number"},
        {header + "frame 2.12345678\nend\n", "recording:8: the frame's step '2.12345678' is not seconds"},
        {header + "frame\njump 3\nend\n", "recording:9: 'jump' is not a line of a recording"},
        {header + "frame\nanswer 0 Fine 200 - \"\"\nend\n", "recording:9: 'Fine' is not a request result"},
        {header + "frame\nanswer 0 Success 200 - \"open\nend\n",
         "recording:9: the body has no closing quote"},
        {header + "frame\nanswer 0 Success 200 - \"\\q\"\nend\n",
         "recording:9: the body has an unknown escape \\q"},
        {header + "frame\nheader 1 \"a\" \"b\"\nanswer 0 Success 200 - \"\"\nend\n",
         "recording:10: the answer to request 0 follows headers of request 1"},
        {header + "frame\nseed -1\nend\n", "recording:9: the seed '-1' is not a whole number in range"},
        {header + "frame\nup now\nend\n", "recording:9: unexpected 'now'"},
        {header + "end\nframe\n", "recording:9: text after the end line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        try {
            Recording::Parse(c.Text);
            // Reached only when Parse returns, which means that a damaged text was taken as a good
            // one.
            ADD_FAILURE() << "accepted";
        } catch (const LineError& error) {
            // Only the start is compared, so a message may go on with more detail.
            EXPECT_THAT(error.what(), StartsWith(c.Message));
        }
    }
}

// Covers no time, a single tick (0.0000001 s), common frame steps, a whole second and 1.2345678 s.
// A writer that rounded to fewer than seven decimals would lose the single tick.
TEST(RecordingTest, StepsAreWrittenAndReadBackToTheTick) {
    for (std::int64_t ticks : {0LL, 1LL, 166667LL, 171234LL, 10'000'000LL, 12'345'678LL}) {
        SCOPED_TRACE(ticks);
        const std::string text =
            std::string(Header) + "frame " + RecordingText::Seconds(TimeSpan::FromTicks(ticks)) + "\nend\n";
        EXPECT_EQ(Recording::Parse(text).Frames.at(0).Step.Ticks(), ticks);
    }
}

TEST(RecordingTest, AFileThatCannotBeReadOrIsTooLargeIsAnErrorOfLineZero) {
    EXPECT_THROW(Recording::Load("/nonexistent/recording.txt"), LineError);
    // The process id keeps test processes running at the same time from sharing the file.
    const auto big =
        std::filesystem::temp_directory_path() / ("vanta_big_recording_" + std::to_string(::getpid()));
    {
        // The inner block closes the stream, so the header is on disk before the file is resized.
        std::ofstream out(big, std::ios::binary);
        out << Header;
    }
    // Growing the file this way fills it with zero bytes without writing 64 MiB from here. One
    // byte over the limit is the smallest size that has to be refused.
    std::filesystem::resize_file(big, Recording::MaxFileBytes + 1);
    try {
        Recording::Load(big);
        ADD_FAILURE() << "read";
    } catch (const LineError& error) {
        // The file has no end line and would be refused for that too, so the message is checked to
        // show that the size was the reason.
        EXPECT_THAT(error.what(), HasSubstr("is larger than 64 MiB"));
    }
    std::filesystem::remove(big);
}

} // namespace
} // namespace vanta
