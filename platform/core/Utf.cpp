/*
 * Converts between UTF-8, UTF-16 and code points, and measures or cuts text without splitting a
 * character. Reading UTF-8 goes through one strict decoder that turns malformed input into the
 * replacement character and moves forward on each call, which is what lets the loops here end.
 * Writing UTF-8 goes through one encoder that accepts any number and replaces those that are not
 * valid code points. The functions share no state.
 */
#include "Utf.h"

namespace vanta {

namespace {

// Continuation bytes have the bit form 10xxxxxx, that is 0x80 to 0xBF.
bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

void AppendUtf8(std::string& out, char32_t codePoint) {
    if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) {
        codePoint = ReplacementCharacter;
    }
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        // The lead byte takes the top four bits and each continuation byte six more: U+20AC
        // becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

std::string EncodeUtf8(char32_t codePoint) {
    std::string out;
    AppendUtf8(out, codePoint);
    return out;
}

std::string EncodeUtf8(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t c : codePoints) {
        AppendUtf8(out, c);
    }
    return out;
}

// The caller must pass a position inside the text, since the lead byte is read without a bounds
// check.
char32_t DecodeUtf8At(std::string_view text, std::size_t& position) {
    const auto lead = static_cast<unsigned char>(text[position]);
    if (lead < 0x80) {
        ++position;
        return lead;
    }
    int length = 0;
    char32_t value = 0;
    // The second byte's allowed range rules out overlong forms, surrogates and values past U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms. They end in the last
    // branch with stray continuation bytes and leads above F4, each consuming one byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        // E0 80 80 would spell U+0000 in three bytes, so E0 needs a second byte of at least A0. ED
        // stops at 9F because ED A0 would begin the surrogates.
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        ++position;
        return ReplacementCharacter;
    }
    std::size_t next = position + 1;
    for (int i = 1; i < length; ++i, ++next) {
        if (next >= text.size()) {
            position = next;
            return ReplacementCharacter;
        }
        const auto byte = static_cast<unsigned char>(text[next]);
        if (i == 1 ? (byte < low || byte > high) : !IsContinuation(byte)) {
            // The offending byte is not consumed, as it may start the next character: E2 82 41
            // yields U+FFFD and then "A".
            position = next;
            return ReplacementCharacter;
        }
        value = (value << 6) | (byte & 0x3F);
    }
    position = next;
    return value;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        out += DecodeUtf8At(text, i);
    }
    return out;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        // A genuine U+FFFD in the text decodes to the same value as an error, so the consumed
        // bytes are compared with its encoding EF BF BD to tell them apart.
        if (DecodeUtf8At(text, i) == ReplacementCharacter &&
            !text.substr(start, i - start).starts_with("\xEF\xBF\xBD")) {
            return false;
        }
    }
    return true;
}

std::string SanitizeUtf8(std::string_view text) {
    if (IsValidUtf8(text)) {
        return std::string(text);
    }
    std::string out;
    // The extra room is only a hint: replacing one bad byte takes three, so the result can outgrow
    // the input.
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        AppendUtf8(out, DecodeUtf8At(text, i));
    }
    return out;
}

std::size_t Utf8EncodedLength(std::string_view text) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t c = DecodeUtf8At(text, i);
        // A replacement takes three bytes whether it was in the text or stands for a bad sequence:
        // 61 FF counts 1 + 3 = 4.
        length += c == ReplacementCharacter ? 3 : i - start;
    }
    return length;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = DecodeUtf8At(text, i);
        if (c >= 0x10000) {
            // The 20 bits left after the subtraction are split in half: U+1F600 leaves 0xF600,
            // giving D83D and DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string FromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            // The low surrogate was used up by the pair and must not be read again.
            ++i;
        }
        AppendUtf8(out, c); // a lone surrogate becomes U+FFFD here
    }
    return out;
}

std::size_t Utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        units += DecodeUtf8At(text, i) >= 0x10000 ? 2 : 1;
    }
    return units;
}

std::string TruncateToUtf16Length(std::string_view text, std::size_t maxUnits) {
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t next = i;
        const std::size_t width = DecodeUtf8At(text, next) >= 0x10000 ? 2 : 1;
        // Stops before a character that would cross the limit: with 2 units allowed, "a" followed
        // by U+1F600 would need 3, so only "a" remains.
        if (units + width > maxUnits) {
            break;
        }
        units += width;
        i = next;
    }
    // Copies the original bytes, so malformed sequences inside the prefix stay as they were,
    // though each counted as one unit.
    return std::string(text.substr(0, i));
}

std::string EncodeUtf8Within(std::string_view text, std::size_t maxBytes, bool& wasTrimmed) {
    std::string out;
    wasTrimmed = false;
    std::string character;
    for (std::size_t i = 0; i < text.size();) {
        character.clear();
        AppendUtf8(character, DecodeUtf8At(text, i));
        // The size is checked on the encoded form, after any replacement: "a" and U+20AC need 4
        // bytes, so a limit of 3 leaves "a". Cutting ends at the first character that does not
        // fit, even if a later, shorter one would.
        if (out.size() + character.size() > maxBytes) {
            wasTrimmed = true;
            break;
        }
        out += character;
    }
    return out;
}

} // namespace vanta
