/*
 * Holds the untemplated steps between bytes, text and tokens. Deserialize runs Decode and then
 * Parse, and wraps a parse failure with its cause.
 */
#include "TesselJsonSerializer.h"

namespace korvane::tessel::serialization {

std::string TesselJsonSerializer::Write(const JsonToken& token) const {
    // Malformed UTF-8 in a string is written as U+FFFD rather than failing the whole document.
    return token.dump(_settings.Indented ? 2 : -1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

std::string TesselJsonSerializer::Decode(const std::vector<std::uint8_t>& bytes) {
    std::string text(bytes.begin(), bytes.end());
    // Drops a UTF-8 byte order mark, which then does not show up in failure messages either.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.erase(0, 3);
    }
    return text;
}

JsonToken TesselJsonSerializer::Parse(std::string_view text) {
    // The last two arguments make errors throw and let comments in the document be skipped.
    return JsonToken::parse(text, nullptr, true, true);
}

JsonToken TesselJsonSerializer::Deserialize(const std::vector<std::uint8_t>& bytes) const {
    // Decoded outside the try so that the handler can quote the text.
    const std::string text = Decode(bytes);
    try {
        return Parse(text);
    } catch (...) {
        throw SerializationException(std::current_exception(),
                                     "Failed to deserialize {0} to object of type {1}", text, "object");
    }
}

} // namespace korvane::tessel::serialization
