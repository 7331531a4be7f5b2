/*
 * Reads the three bracketed header fields from left to right, each ReadField call starting where
 * the previous one stopped. The first field that fails ends the match, and the last position
 * becomes the header length. The returned views point into the caller's text, which must outlive
 * them.
 */
#include "sdk/logging/LogHeaderExpression.h"

namespace korvane::tessel::logging {

namespace {

// Reads "[field]" from `position`, followed by `separator`; moves `position` past both.
std::optional<std::string_view> ReadField(std::string_view text, std::size_t& position,
                                          std::string_view separator) {
    if (position >= text.size() || text[position] != '[') {
        return std::nullopt;
    }
    std::size_t close = text.find(']', position + 1);
    if (close == std::string_view::npos || close == position + 1) {
        return std::nullopt;
    }
    // The first "]" ends the field, so "[a]b] " fails here. At the end of the text substr gives an
    // empty view, which fails too.
    if (text.substr(close + 1, separator.size()) != separator) {
        return std::nullopt;
    }
    std::string_view field = text.substr(position + 1, close - position - 1);
    position = close + 1 + separator.size();
    return field;
}

} // namespace

std::optional<LogHeaderExpression::Match> LogHeaderExpression::MatchAtStart(std::string_view text) const {
    std::size_t position = 0;
    auto time = ReadField(text, position, " ");
    if (!time) {
        return std::nullopt;
    }
    auto tag = ReadField(text, position, " ");
    if (!tag) {
        return std::nullopt;
    }
    auto level = ReadField(text, position, " ");
    if (!level) {
        return std::nullopt;
    }
    return Match{*time, *tag, *level, position};
}

} // namespace korvane::tessel::logging
