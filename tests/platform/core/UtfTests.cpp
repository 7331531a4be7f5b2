/*
 * Checks conversion between code points, UTF-8 and UTF-16, and the two ways of cutting text to a
 * limit, by UTF-16 units and by bytes. Malformed input is expected to turn into U+FFFD instead of
 * failing, and the length and cutting functions must count that replacement. The sample strings
 * below are shared by the tests and cover each multi-byte length.
 */
#include "platform/core/Utf.h"

#include <gtest/gtest.h>

using namespace vanta;

namespace {
// U+00E9 (2 bytes), U+25BA (3 bytes), U+1F600 (4 bytes, a surrogate pair in UTF-16).
const std::string E = "\xC3\xA9";
const std::string Pointer = "\xE2\x96\xBA";
const std::string Smile = "\xF0\x9F\x98\x80";
const std::string Fffd = "\xEF\xBF\xBD";
} // namespace

TEST(Utf, EncodesAndDecodesEveryLength) {
    struct Case {
        char32_t codePoint;
        std::string utf8;
    };
    // A lone surrogate (D800) and a value past 10FFFF have no UTF-8 form, so both encode as
    // U+FFFD.
    for (const auto& c : {Case{U'a', "a"}, Case{0xE9, E}, Case{0x25BA, Pointer}, Case{0x1F600, Smile},
                          Case{0xD800, Fffd}, Case{0x110000, Fffd}}) {
        EXPECT_EQ(EncodeUtf8(c.codePoint), c.utf8) << std::hex << static_cast<unsigned>(c.codePoint);
    }
    EXPECT_EQ(DecodeUtf8("a" + E + Pointer + Smile), (std::u32string{U'a', 0xE9, 0x25BA, 0x1F600}));
}

TEST(Utf, MalformedSequencesBecomeReplacementCharacters) {
    struct Case {
        std::string input;
        std::u32string expected;
    };
    // The number of replacements matters. E2 96 is a good start cut short and counts as one error,
    // while in ED A0 80 the second byte is already not allowed after ED, so each of the three
    // bytes is replaced separately.
    for (const auto& c : {
             Case{"\x80", {0xFFFD}},                         // stray continuation
             Case{"\xC0\xAF", {0xFFFD, 0xFFFD}},             // overlong lead is invalid on its own
             Case{"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}}, // encoded surrogate
             Case{"\xE2\x96", {0xFFFD}},                     // truncated at the end
             Case{"\xE2\x96"
                  "a",
                  {0xFFFD, U'a'}}, // truncated before ASCII keeps the ASCII
             Case{"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}}, // beyond U+10FFFF
         }) {
        EXPECT_EQ(DecodeUtf8(c.input), c.expected);
        EXPECT_FALSE(IsValidUtf8(c.input));
    }
    // A U+FFFD that is really in the text is valid and must not be taken for a decoding error.
    EXPECT_TRUE(IsValidUtf8("ok" + Fffd + Smile));
    EXPECT_EQ(SanitizeUtf8("a\x80"
                           "b"),
              "a" + Fffd + "b");
    // The length is that of the sanitised text: 1 + 3 + 1 = 5 bytes, although the input has three.
    EXPECT_EQ(Utf8EncodedLength("a\x80"
                                "b"),
              5u);
    EXPECT_EQ(Utf8EncodedLength(Smile + Fffd), 7u);
}

TEST(Utf, Utf16RoundTripAndLength) {
    const std::string text = "a" + E + Smile;
    EXPECT_EQ(Utf16Length(text), 4u);
    EXPECT_EQ(ToUtf16(text), (std::u16string{u'a', 0xE9, 0xD83D, 0xDE00}));
    EXPECT_EQ(FromUtf16(ToUtf16(text)), text);
    EXPECT_EQ(FromUtf16(std::u16string{u'x', 0xD83D}), "x" + Fffd); // lone high surrogate
}

TEST(Utf, TruncatesAtUtf16UnitsWithoutSplittingAPair) {
    const std::string text = "ab" + Smile + "c";
    struct Case {
        std::size_t units;
        std::string expected;
    };
    // The text has 2 + 2 + 1 = 5 units. A limit of 3 falls between the two halves of the pair, so
    // the cut moves back to 2.
    for (const auto& c :
         {Case{0, ""}, Case{2, "ab"}, Case{3, "ab"}, Case{4, "ab" + Smile}, Case{5, text}, Case{99, text}}) {
        EXPECT_EQ(TruncateToUtf16Length(text, c.units), c.expected) << c.units;
    }
}

TEST(Utf, ByteLimitedEncodingKeepsWholeCharacters) {
    const std::string text = "a" + Pointer + Smile; // 1 + 3 + 4 bytes
    struct Case {
        std::size_t maxBytes;
        std::string expected;
        bool trimmed;
    };
    // With 7 bytes, "a" and the pointer use 4 and the last character needs 4 more, so it is left
    // out whole and the result is flagged as trimmed.
    for (const auto& c : {Case{0, "", true}, Case{3, "a", true}, Case{4, "a" + Pointer, true},
                          Case{7, "a" + Pointer, true}, Case{8, text, false}, Case{100, text, false}}) {
        // Starts as the opposite of the expected value, so the check fails if the call leaves the
        // flag untouched.
        bool trimmed = !c.trimmed;
        EXPECT_EQ(EncodeUtf8Within(text, c.maxBytes, trimmed), c.expected) << c.maxBytes;
        EXPECT_EQ(trimmed, c.trimmed) << c.maxBytes;
    }
    bool trimmed = false;
    EXPECT_EQ(EncodeUtf8Within("\x80", 3, trimmed), Fffd); // a bad byte counts as its replacement
}
