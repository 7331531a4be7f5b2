#include "platform/core/LogQuote.h"

#include "platform/core/Utf.h"

namespace vanta {

std::string QuoteForLog(std::string_view text) {
    // Bytes bound the units from above, so most texts never need counting.
    if (text.size() <= LogQuoteLimit) {
        return std::string(text);
    }
    const std::size_t length = Utf16Length(text);
    if (length <= LogQuoteLimit) {
        return std::string(text);
    }
    return TruncateToUtf16Length(text, LogQuoteLimit) + "... (cut; " + std::to_string(length) +
           " characters in all)";
}

} // namespace vanta
