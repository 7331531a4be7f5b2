/*
 * Checks that QuoteForLog shortens only texts above LogQuoteLimit and then states their full
 * length. The limit counts characters, not bytes.
 */
#include "platform/core/LogQuote.h"

#include <gtest/gtest.h>

using vanta::LogQuoteLimit;
using vanta::QuoteForLog;

TEST(LogQuote, ShortTextsStayWholeAndLongOnesSayTheirLength) {
    const std::string fits(LogQuoteLimit, 'a');
    EXPECT_EQ(QuoteForLog(fits), fits);
    EXPECT_EQ(QuoteForLog(""), "");

    const std::string longer(LogQuoteLimit + 1, 'b');
    // The fixed 4097 is LogQuoteLimit + 1, so this text must change if the limit does.
    EXPECT_EQ(QuoteForLog(longer), std::string(LogQuoteLimit, 'b') + "... (cut; 4097 characters in all)");

    // Two-byte characters: more bytes than the limit, but within it in characters.
    std::string accented;
    for (std::size_t i = 0; i < LogQuoteLimit; ++i) {
        accented += "\xC3\xA9";
    }
    EXPECT_EQ(QuoteForLog(accented), accented);
    // One character too many: the "x" goes, the two-byte characters before it stay whole, and the
    // note is added.
    EXPECT_EQ(QuoteForLog(accented + "x").size(),
              accented.size() + std::string("... (cut; 4097 characters in all)").size());
}
