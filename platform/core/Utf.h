#pragma once
// UTF-8 text helpers. Text is UTF-8 everywhere; where lengths are counted in UTF-16 code
// units (log record sizes, response length limits) these helpers count and cut without
// splitting a surrogate pair. Malformed UTF-8 reads as U+FFFD, one per bad byte sequence.
#include <cstddef>
#include <string>
#include <string_view>

namespace vanta {

inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

// Appends the UTF-8 form of a code point; surrogates and values above U+10FFFF become U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);
std::string EncodeUtf8(char32_t codePoint);

// Reads the code point at `position` and moves `position` past it. A malformed sequence
// yields U+FFFD and advances by its maximal invalid prefix (at least one byte).
char32_t DecodeUtf8At(std::string_view text, std::size_t& position);
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view codePoints);

// The text with every malformed sequence replaced by U+FFFD; well-formed text is unchanged.
std::string SanitizeUtf8(std::string_view text);
// Bytes of the text once malformed sequences are replaced: its size when it is well formed.
std::size_t Utf8EncodedLength(std::string_view text);
bool IsValidUtf8(std::string_view text);

// The text as UTF-16 and back (unpaired surrogates become U+FFFD).
std::u16string ToUtf16(std::string_view text);
std::string FromUtf16(std::u16string_view text);

// Length in UTF-16 code units (a character above U+FFFF counts 2).
std::size_t Utf16Length(std::string_view text);

// The longest prefix whose UTF-16 length is at most `maxUnits`, never splitting a pair.
std::string TruncateToUtf16Length(std::string_view text, std::size_t maxUnits);

// The UTF-8 encoding of the text (malformed sequences as U+FFFD) cut to at most `maxBytes`
// bytes without splitting a character. `wasTrimmed` tells whether characters were left out.
std::string EncodeUtf8Within(std::string_view text, std::size_t maxBytes, bool& wasTrimmed);

} // namespace vanta
