/*
 * Checks string helpers for trimming affixes, testing for blank text, comparing without case and
 * splitting camel case. Text is UTF-8, and several cases use multi-byte letters or spaces to show
 * that whole characters are handled, not single bytes.
 */
#include "sdk/utils/StringExtensions.h"

#include <gtest/gtest.h>

using korvane::tessel::utils::StringComparison;
using korvane::tessel::utils::StringExtensions;

TEST(StringExtensions, TrimStartAndEndRemoveOneAffix) {
    struct Case {
        std::string str, affix;
        StringComparison comparison;
        std::string start, end;
    };
    // One call removes one affix at most, so "abab" keeps an "ab". In the accented case the text
    // starts with a capital É and ends with a small é: ignoring case, each end matches the affix
    // é. An empty affix changes nothing.
    for (const auto& c : {
             Case{"abab", "ab", StringComparison::InvariantCulture, "ab", "ab"},
             Case{"Abc", "ab", StringComparison::InvariantCulture, "Abc", "Abc"},
             Case{"Abc", "ab", StringComparison::OrdinalIgnoreCase, "c", "Abc"},
             Case{"xyZ", "YZ", StringComparison::InvariantCultureIgnoreCase, "xyZ", "x"},
             Case{"\xC3\x89t\xC3\xA9", "\xC3\xA9", StringComparison::OrdinalIgnoreCase, "t\xC3\xA9",
                  "\xC3\x89t"},
             Case{"", "a", StringComparison::Ordinal, "", ""},
             Case{"abc", "", StringComparison::Ordinal, "abc", "abc"},
         }) {
        EXPECT_EQ(StringExtensions::TrimStart(c.str, c.affix, c.comparison), c.start)
            << c.str << " " << c.affix;
        EXPECT_EQ(StringExtensions::TrimEnd(c.str, c.affix, c.comparison), c.end) << c.str << " " << c.affix;
    }
}

TEST(StringExtensions, EmptinessAndBlankness) {
    struct Case {
        const char* str;
        bool notEmpty;
        bool blank;
    };
    // The two checks are not opposites: three spaces are both not empty and blank. The escaped
    // bytes are a no-break space and an ideographic space, which count as blank too.
    for (const auto& c :
         {Case{nullptr, false, true}, Case{"", false, true}, Case{"   ", true, true},
          Case{"\t\n\r", true, true}, Case{"\xC2\xA0\xE3\x80\x80", true, true}, Case{" a ", true, false}}) {
        EXPECT_EQ(StringExtensions::IsNotEmpty(c.str), c.notEmpty);
        EXPECT_EQ(StringExtensions::IsBlank(c.str), c.blank);
        EXPECT_EQ(StringExtensions::IsNotBlank(c.str), !c.blank);
    }
}

TEST(StringExtensions, IgnoringCase) {
    EXPECT_TRUE(StringExtensions::EqualsIgnoreCase("Content-Type", "content-type"));
    // The second letter is D1 80 in lower case and D0 A0 in upper case, so even the lead byte
    // differs and folding has to work on decoded characters.
    EXPECT_TRUE(StringExtensions::EqualsIgnoreCase("\xD0\x9F\xD1\x80\xD0\xB8",
                                                   "\xD0\xBF\xD0\xA0\xD0\x98")); // Cyrillic
    EXPECT_FALSE(StringExtensions::EqualsIgnoreCase("abc", "abd"));
    EXPECT_FALSE(StringExtensions::EqualsIgnoreCase("abc", "ab"));
    EXPECT_TRUE(StringExtensions::ContainsIgnoreCase("Hello World", "LO wo"));
    // An empty search text is found in any string, whereas one longer than the string never is.
    EXPECT_TRUE(StringExtensions::ContainsIgnoreCase("abc", ""));
    EXPECT_FALSE(StringExtensions::ContainsIgnoreCase("abc", "abcd"));
}

TEST(StringExtensions, SplitCamelCase) {
    struct Case {
        std::string input, expected;
    };
    // A space goes in where a lowercase letter meets an uppercase one, so "HTTPServer" stays whole
    // because P and S are both capitals. The first letter is raised, é included, and outer spaces
    // are trimmed.
    for (const auto& c :
         {Case{"playerCoinsCount", "Player Coins Count"}, Case{"alreadySplit", "Already Split"},
          Case{"HTTPServer", "HTTPServer"}, Case{"", ""}, Case{" padded ", "padded"}, Case{"a", "A"},
          Case{"\xC3\xA9tatInitial", "\xC3\x89tat Initial"}}) {
        EXPECT_EQ(StringExtensions::SplitCamelCase(c.input), c.expected) << c.input;
    }
}
