// The reader under the line formats: where lines end, how they are numbered, how words and
// quoted texts are read, and the one form of its faults.
#include "platform/core/LineReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vanta {
namespace {

// What ReadAll collects from a text: the lines without their ends, and in After the line number
// the reader shows once Next has returned false.
struct Read {
    std::vector<std::string> Lines;
    // Whether each line had its end.
    std::vector<bool> Ended;
    int After = 0;
};

Read ReadAll(std::string_view text) {
    Read read;
    LineReader lines("t", text);
    while (lines.Next()) {
        read.Lines.emplace_back(lines.Line());
        read.Ended.push_back(lines.Ended());
    }
    read.After = lines.Number();
    return read;
}

// Returns the message of the LineError that the call throws. A call without a fault gives "no
// error", so it shows up as an ordinary mismatch of texts; exceptions of other types pass through.
std::string ErrorOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const LineError& error) {
        return error.what();
    }
    return "no error";
}

TEST(LineReaderTest, LinesEndAtLfOrCrlfAndTheLastMayBeCutShort) {
    const struct {
        std::string Text;
        std::vector<std::string> Lines;
        std::vector<bool> Ended;
    } cases[] = {
        {"", {}, {}},
        {"a\nb\n", {"a", "b"}, {true, true}},
        {"a\r\nb\r\n", {"a", "b"}, {true, true}},
        {"a\r\n\r\nb", {"a", "", "b"}, {true, true, false}},
        // A CR that ends no line is text: inside a line, or at a cut end.
        {"a\rb\nc\r", {"a\rb", "c\r"}, {true, false}},
        {"\n", {""}, {true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const Read read = ReadAll(c.Text);
        EXPECT_EQ(read.Lines, c.Lines);
        EXPECT_EQ(read.Ended, c.Ended);
        // Lines are numbered from 1, so the reader stands at 3 after two lines and at 1 after an
        // empty text.
        EXPECT_EQ(read.After, static_cast<int>(c.Lines.size()) + 1)
            << "after the last comes the line after it";
    }
}

TEST(LineReaderTest, FaultsNameTheTextAndTheLine) {
    // Fail takes the number of the line last read, which is 2 after two calls of Next.
    EXPECT_EQ(ErrorOf([] {
                  LineReader lines("script", "ok\nok\n");
                  lines.Next();
                  lines.Next();
                  lines.Fail("bad");
              }),
              "script:2: bad");
    EXPECT_EQ(LineError("recording", 0, "cannot read x").Line(), 0);
    EXPECT_EQ(LineError::Prefix("script", 7), "script:7: ");
    // The cap counts the line without its end.
    LineReader capped("t", "1234\r\n12345\n", 4);
    // The first line takes six bytes with its CR and LF but counts as four, which just fits the
    // cap; 12345 counts as five.
    EXPECT_TRUE(capped.Next());
    EXPECT_EQ(ErrorOf([&] { capped.Next(); }), "t:2: the line is longer than 4 bytes");
}

TEST(LineReaderTest, WordsAreSplitBySpacesAndTabsAndReadAsTheirKind) {
    // The calls use up the line from left to right, so their order matters. Next skips blanks and
    // only looks at the coming character: the quote it returns is still there for Quoted. Rest
    // drops the blanks before the text but keeps the one at its end.
    LineWords words(" move\t 12 -3.5  \"a b\\x01\"  rest of\tit ", "t", 4);
    EXPECT_EQ(words.Word("a command"), "move");
    EXPECT_EQ(words.Integer<int>("x"), 12);
    EXPECT_EQ(words.Float("y"), -3.5f);
    EXPECT_EQ(words.Next(), '"');
    EXPECT_EQ(words.Quoted("the name"), "a b\x01");
    EXPECT_EQ(words.Rest("the rest"), "rest of\tit ");
    EXPECT_TRUE(words.AtEnd());
    EXPECT_EQ(words.Next(), '\0');

    // A number must use up its whole word and fit its type: 300 is above the 255 of a
    // std::uint8_t, 1x leaves an x over and 1e99 is beyond a float. A backslash at the end of the
    // line has nothing to escape, so the text counts as unclosed.
    const struct {
        std::string Line;
        std::function<void(LineWords&)> Read;
        std::string Message;
    } faults[] = {
        {"  ", [](LineWords& w) { w.Word("a command"); }, "t:9: missing a command"},
        {"\t", [](LineWords& w) { w.Rest("the path"); }, "t:9: missing the path"},
        {"300", [](LineWords& w) { w.Integer<std::uint8_t>("n"); },
         "t:9: n '300' is not a whole number in range"},
        {"1x", [](LineWords& w) { w.Integer<int>("n"); }, "t:9: n '1x' is not a whole number in range"},
        {"nan", [](LineWords& w) { w.Float("x"); }, "t:9: x 'nan' is not a number"},
        {"1e99", [](LineWords& w) { w.Float("x"); }, "t:9: x '1e99' is not a number"},
        {"a", [](LineWords& w) { w.Quoted("v"); }, "t:9: v must be a text in double quotes"},
        {"\"ab", [](LineWords& w) { w.Quoted("v"); }, "t:9: v has no closing quote"},
        {"\"ab\\", [](LineWords& w) { w.Quoted("v"); }, "t:9: v has no closing quote"},
        {"\"\\x4\"", [](LineWords& w) { w.Quoted("v"); },
         "t:9: v has a \\x not followed by two lower-case hex digits"},
        {"\"\\xAB\"", [](LineWords& w) { w.Quoted("v"); },
         "t:9: v has a \\x not followed by two lower-case hex digits"},
        {"\"\\u\"", [](LineWords& w) { w.Quoted("v"); }, "t:9: v has an unknown escape \\u"},
        {"up now",
         [](LineWords& w) {
             // Takes "up", so that ExpectEnd finds "now" still unread.
             w.Word("c");
             w.ExpectEnd();
         },
         "t:9: unexpected 'now'"},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.Line);
        LineWords line(f.Line, "t", 9);
        EXPECT_EQ(ErrorOf([&] { f.Read(line); }), f.Message);
    }
}

TEST(LineReaderTest, AQuotedTextOfAnyBytesStandsOnOneLineAndReadsBack) {
    // Collects all 256 byte values, among them NUL, both line ends, the quote and the backslash. A
    // std::string knows its length, so the NUL does not cut it short.
    std::string every;
    for (int byte = 0; byte < 256; ++byte) {
        every += static_cast<char>(byte);
    }
    for (const std::string& text : {std::string(), std::string("plain \"quoted\" back\\slash"), every}) {
        // The word behind the quoted text shows that Quoted stops right after the closing quote
        // and leaves the rest readable.
        const std::string line = QuoteText(text) + " next";
        // A raw CR or LF would break the text over two lines of the format, so they must have been
        // escaped.
        EXPECT_EQ(line.find_first_of("\r\n\t"), std::string::npos);
        LineWords words(line, "t", 1);
        EXPECT_EQ(words.Quoted("v"), text);
        EXPECT_EQ(words.Word("w"), "next");
    }
    // A line feed has the short form \n, while 7f and the bytes above ASCII are written as \x with
    // two lower-case digits, the only digits Quoted accepts. The two UTF-8 bytes of one letter
    // become two escapes.
    EXPECT_EQ(QuoteText("a\n\x7f\xc3\xa9"), "\"a\\n\\x7f\\xc3\\xa9\"");
}

} // namespace
} // namespace vanta
