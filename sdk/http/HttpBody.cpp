/*
 * Builds HTTP bodies from text or raw bytes and decodes the bytes to UTF-8 text by the charset in
 * the Content-Type header. FromText writes the header that ReadAsText later consults; FromBytes
 * sets none, so such a body reads as UTF-8 unless the caller adds one.
 */
#include "sdk/http/HttpBody.h"

#include "platform/core/Utf.h"

#include <algorithm>
#include <cctype>

namespace korvane::tessel::network {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string DecodeUtf16(const std::vector<std::uint8_t>& bytes, std::size_t start, bool bigEndian) {
    std::u16string units;
    units.reserve((bytes.size() - start) / 2);
    for (std::size_t i = start; i + 1 < bytes.size(); i += 2) {
        // The bytes 41 00 give the unit 0x0041, "A", in little-endian order. An odd last byte
        // cannot form a unit and becomes one replacement character below.
        units.push_back(bigEndian ? static_cast<char16_t>((bytes[i] << 8) | bytes[i + 1])
                                  : static_cast<char16_t>((bytes[i + 1] << 8) | bytes[i]));
    }
    std::string text = vanta::FromUtf16(units);
    if (bytes.size() > start && (bytes.size() - start) % 2 != 0) {
        vanta::AppendUtf8(text, vanta::ReplacementCharacter);
    }
    return text;
}

} // namespace

HttpBody HttpBody::FromText(const std::string& text, const std::string& mediaType) {
    HttpBody body;
    body.Bytes.assign(text.begin(), text.end());
    body.Headers.TryAddWithoutValidation("Content-Type", mediaType + "; charset=utf-8");
    body.TextOrigin = true;
    return body;
}

HttpBody HttpBody::FromBytes(std::vector<std::uint8_t> bytes) {
    HttpBody body;
    body.Bytes = std::move(bytes);
    return body;
}

std::optional<ContentTypeValue> HttpBody::ContentType() const {
    const auto* values = Headers.GetValues("Content-Type");
    if (!values || values->empty()) {
        return std::nullopt;
    }
    // Just the first header value is parsed; a malformed one gives nullopt, which ReadAsText
    // treats like a missing header.
    return ContentTypeValue::Parse(values->front());
}

std::string HttpBody::ReadAsText() const {
    std::string charset = "utf-8";
    if (auto contentType = ContentType()) {
        if (auto named = contentType->Parameter("charset")) {
            charset = Lower(*named);
        }
    }
    const bool leMark = Bytes.size() >= 2 && Bytes[0] == 0xFF && Bytes[1] == 0xFE;
    const bool beMark = Bytes.size() >= 2 && Bytes[0] == 0xFE && Bytes[1] == 0xFF;
    if (charset == "utf-16" || charset == "unicode") {
        // The byte-order mark picks the order here and is skipped; without one the text is read as
        // little-endian.
        return DecodeUtf16(Bytes, leMark || beMark ? 2 : 0, beMark);
    }
    if (charset == "utf-16le") {
        // A charset that names its order keeps it, and just the mark of that same order is
        // skipped.
        return DecodeUtf16(Bytes, leMark ? 2 : 0, false);
    }
    if (charset == "utf-16be") {
        return DecodeUtf16(Bytes, beMark ? 2 : 0, true);
    }
    if (charset == "iso-8859-1" || charset == "latin1" || charset == "us-ascii" || charset == "ascii") {
        const bool ascii = charset == "us-ascii" || charset == "ascii";
        std::string text;
        text.reserve(Bytes.size());
        for (std::uint8_t byte : Bytes) {
            // Latin-1 bytes equal their code points, so E9 becomes U+00E9. ASCII has nothing from
            // 0x80 up, so those bytes become replacement characters.
            vanta::AppendUtf8(text, ascii && byte >= 0x80 ? vanta::ReplacementCharacter
                                                          : static_cast<char32_t>(byte));
        }
        return text;
    }
    // UTF-8, and any charset we cannot decode, read as UTF-8; a leading byte-order mark is dropped.
    std::size_t start =
        (Bytes.size() >= 3 && Bytes[0] == 0xEF && Bytes[1] == 0xBB && Bytes[2] == 0xBF) ? 3 : 0;
    std::string_view raw(reinterpret_cast<const char*>(Bytes.data()) + start, Bytes.size() - start);
    // Valid text is returned byte for byte; the sanitizer runs just on invalid input.
    return vanta::IsValidUtf8(raw) ? std::string(raw) : vanta::SanitizeUtf8(raw);
}

} // namespace korvane::tessel::network
