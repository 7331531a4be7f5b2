/*
 * Checks FormatWith, which fills numbered placeholders from ready strings, and Format, which first
 * turns typed arguments into text. The cases fix the placeholder grammar, the padding rules and
 * the text form of each kind of argument. Malformed formats raise FormatError.
 */
#include "platform/core/CompositeFormat.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace vanta;

namespace {
struct Named {
    std::string ToString() const { return "named"; }
};
// The value 3 must not show up in formatted text: the free ToString beside the enum supplies the
// name.
enum class Level { Warning = 3 };
std::string ToString(Level) {
    return "Warning";
}
} // namespace

TEST(CompositeFormat, PlaceholdersAlignmentAndEscapes) {
    struct Case {
        std::string format;
        std::string expected;
    };
    // A positive width pads on the left and a negative one on the right, and a width shorter than
    // the text never cuts it. In "{{{0}}}" the outer pairs become single braces around the
    // placeholder.
    const std::vector<std::string> args{"ab", "x"};
    for (const auto& c : {
             Case{"{0} {1}", "ab x"},
             Case{"{1}{0}{1}", "xabx"},
             Case{"[{0,5}]", "[   ab]"},
             Case{"[{0,-5}]", "[ab   ]"},
             Case{"[{0,1}]", "[ab]"},
             Case{"[{0 , -4 }]", "[ab  ]"},
             Case{"{{{0}}}", "{ab}"},
             Case{"{{0}}", "{0}"},
             Case{"", ""},
         }) {
        EXPECT_EQ(FormatWith(c.format, args), c.expected) << c.format;
    }
    // Width counts UTF-16 units: U+25BA is one unit.
    EXPECT_EQ(Format("{0,5}", "www\xE2\x96\xBA"), " www\xE2\x96\xBA");
}

TEST(CompositeFormat, BadFormatsRaiseFormatError) {
    // Spaces are allowed after the index but not before it, and there are no format specifiers
    // such as ":F2".
    for (const char* format : {"{", "}", "{0", "{x}", "{0,}", "{0,-}", "{-1}", "a}b", "{0:F2}", "{ 0}"}) {
        EXPECT_THROW(FormatWith(format, {"a"}), FormatError) << format;
    }
    // The format is well formed, but index 1 has no argument behind it.
    EXPECT_THROW(Format("{1}", 1), FormatError);
}

TEST(CompositeFormat, ArgumentsUseInvariantText) {
    struct Case {
        std::string actual;
        std::string expected;
    };
    // Floating-point values take a short form that does not show their binary error, so 0.1f gives
    // "0.1"; very large or small ones switch to an exponent. An optional without a value gives no
    // text, and a char stays a character rather than its code.
    for (const auto& c : {
             Case{Format("{0}", 1.5), "1.5"},
             Case{Format("{0}", 30.0), "30"},
             Case{Format("{0}", 1234567.0), "1234567"},
             Case{Format("{0}", 100000.0), "100000"},
             Case{Format("{0}", 0.1), "0.1"},
             Case{Format("{0}", 0.1f), "0.1"},
             Case{Format("{0}", 1e15), "1E+15"},
             Case{Format("{0}", 1e-7), "1E-07"},
             Case{Format("{0}", -2.25), "-2.25"},
             Case{Format("{0}", INT64_MIN), "-9223372036854775808"},
             Case{Format("{0}", UINT64_MAX), "18446744073709551615"},
             Case{Format("{0} {1}", true, false), "True False"},
             Case{Format("{0}|{1}", std::optional<int>{}, std::optional<int>{7}), "|7"},
             Case{Format("{0}", Named{}), "named"},
             Case{Format("[{0,-8}]", Level::Warning), "[Warning ]"},
             Case{Format("{0}", 'c'), "c"},
         }) {
        EXPECT_EQ(c.actual, c.expected);
    }
}
