/*
 * Trims, compares and splits UTF-8 text. Comparisons that respect case work on the bytes, while
 * those that ignore it decode both sides and fold each code point with ToUpper. Folding maps one
 * code point to exactly one, so a match length counted in code points can be turned back into a
 * byte offset in the original text. Results are thus cut from the caller's text and keep its case.
 */
#include "StringExtensions.h"

#include "platform/core/Utf.h"

#include <algorithm>

namespace korvane::tessel::utils {

namespace {

bool IgnoresCase(StringComparison comparison) {
    return comparison == StringComparison::OrdinalIgnoreCase ||
           comparison == StringComparison::InvariantCultureIgnoreCase;
}

std::u32string Folded(std::string_view text) {
    std::u32string codePoints = vanta::DecodeUtf8(text);
    for (char32_t& c : codePoints)
        c = StringExtensions::ToUpper(c);
    return codePoints;
}

bool StartsWith(std::string_view str, std::string_view prefix, StringComparison comparison) {
    return IgnoresCase(comparison) ? Folded(str).starts_with(Folded(prefix)) : str.starts_with(prefix);
}

bool EndsWith(std::string_view str, std::string_view suffix, StringComparison comparison) {
    return IgnoresCase(comparison) ? Folded(str).ends_with(Folded(suffix)) : str.ends_with(suffix);
}

// Where a case-insensitive match ends, in bytes, after `count` code points of `str`.
std::size_t ByteOffsetOfCodePoint(std::string_view str, std::size_t count) {
    std::size_t position = 0;
    // Stops at the end of the text even when count asks for more.
    for (std::size_t i = 0; i < count && position < str.size(); ++i) {
        vanta::DecodeUtf8At(str, position);
    }
    return position;
}

} // namespace

char32_t StringExtensions::ToUpper(char32_t c) {
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') ? c - 0x20 : c;
    // 0xF7 is the division sign, which sits among the small letters but has no capital.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 0x20;
    // The capital of this letter lies outside Latin-1, so no fixed shift reaches it.
    if (c == 0xFF)
        return 0x178;
    // The micro sign folds to the Greek capital mu, so it equals the Greek small mu when case is
    // ignored.
    if (c == 0xB5)
        return 0x39C;
    // Latin Extended-A pairs capitals and small letters as even/odd, except around the dotless i.
    if (c >= 0x100 && c <= 0x137 && (c & 1))
        return c - 1;
    // In this range the capitals are odd and the small letters even: 0x142 gives 0x141.
    if (c >= 0x139 && c <= 0x148 && !(c & 1))
        return c - 1;
    if (c >= 0x14A && c <= 0x177 && (c & 1))
        return c - 1;
    if (c == 0x17A || c == 0x17C || c == 0x17E)
        return c - 1;
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2)
        return c - 0x20;
    // Final sigma shares the capital of the ordinary sigma, so the two compare equal when case is
    // ignored.
    if (c == 0x3C2)
        return 0x3A3;
    if (c >= 0x430 && c <= 0x44F)
        return c - 0x20;
    // These Cyrillic letters lie 0x50 above their capitals, not 0x20: 0x451 gives 0x401.
    if (c >= 0x450 && c <= 0x45F)
        return c - 0x50;
    return c;
}

bool StringExtensions::IsWhiteSpace(char32_t c) {
    // No-break spaces (0xA0, 0x202F) count as white-space, but the zero-width space 0x200B does
    // not.
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

std::string StringExtensions::TrimStart(std::string_view str, std::string_view prefix,
                                        StringComparison comparison) {
    if (str.empty() || !StartsWith(str, prefix, comparison)) {
        return std::string(str);
    }
    const std::size_t cut = IgnoresCase(comparison)
                                ? ByteOffsetOfCodePoint(str, vanta::DecodeUtf8(prefix).size())
                                : prefix.size();
    return std::string(str.substr(cut));
}

std::string StringExtensions::TrimEnd(std::string_view str, std::string_view suffix,
                                      StringComparison comparison) {
    if (str.empty() || !EndsWith(str, suffix, comparison)) {
        return std::string(str);
    }
    if (!IgnoresCase(comparison)) {
        return std::string(str.substr(0, str.size() - suffix.size()));
    }
    // EndsWith has already held, so the suffix has no more code points than the text and the
    // subtraction cannot wrap. Ignoring case, "Café" without "FÉ" keeps 4 - 2 = 2 code points,
    // "Ca".
    const std::size_t keep = vanta::DecodeUtf8(str).size() - vanta::DecodeUtf8(suffix).size();
    return std::string(str.substr(0, ByteOffsetOfCodePoint(str, keep)));
}

bool StringExtensions::IsBlank(std::string_view str) {
    const std::u32string codePoints = vanta::DecodeUtf8(str);
    // Empty text counts as blank, since all_of is true for an empty range.
    return std::all_of(codePoints.begin(), codePoints.end(), IsWhiteSpace);
}

bool StringExtensions::ContainsIgnoreCase(std::string_view a, std::string_view b) {
    return Folded(a).find(Folded(b)) != std::u32string::npos;
}

bool StringExtensions::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return Folded(a) == Folded(b);
}

std::string StringExtensions::Trim(std::string_view s) {
    std::u32string codePoints = vanta::DecodeUtf8(s);
    const auto first = std::find_if_not(codePoints.begin(), codePoints.end(), IsWhiteSpace);
    // Text of white-space alone must leave here, because the code below dereferences first.
    if (first == codePoints.end()) {
        return {};
    }
    // The backward search stops at first at the latest, and base() gives the position after the
    // last kept character. For " ab " first is 1 and last is 3, so two code points remain.
    const auto last =
        std::find_if_not(codePoints.rbegin(), std::make_reverse_iterator(first), IsWhiteSpace).base();
    // With nothing to trim the original bytes are returned, with no round trip through decoding.
    if (first == codePoints.begin() && last == codePoints.end()) {
        return std::string(s);
    }
    return vanta::EncodeUtf8(std::u32string_view(&*first, static_cast<std::size_t>(last - first)));
}

std::string StringExtensions::SplitCamelCase(std::string_view s) {
    if (s.empty()) {
        return std::string(s);
    }
    std::size_t position = 0;
    const char32_t first = vanta::DecodeUtf8At(s, position);
    std::string text = vanta::EncodeUtf8(ToUpper(first));
    // Decoding has moved position past the first code point, so this appends the rest unchanged.
    text += s.substr(position);
    std::string spaced;
    spaced.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a small ASCII letter followed by an ASCII capital gets a blank, so "HTMLParser"
        // stays whole. Bytes of multi-byte characters match neither range, so no character is
        // split.
        if (i > 0 && text[i] >= 'A' && text[i] <= 'Z' && text[i - 1] >= 'a' && text[i - 1] <= 'z') {
            spaced += ' ';
        }
        spaced += text[i];
    }
    return Trim(spaced);
}

} // namespace korvane::tessel::utils
