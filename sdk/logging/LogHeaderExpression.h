#pragma once
// The header of a log line, "[time] [tag] [level] " at the start of the text. Each field is
// one or more characters other than "]" (line feeds included). A linear scan, so lines of
// any length are read without backtracking or recursion.
#include <cstddef>
#include <optional>
#include <string_view>

namespace korvane::tessel::logging {

class LogHeaderExpression {
public:
    struct Match {
        std::string_view Time;
        std::string_view Tag;
        std::string_view Level;
        std::size_t Length = 0; // of the whole header, trailing blank included
    };

    std::optional<Match> MatchAtStart(std::string_view text) const;
};

} // namespace korvane::tessel::logging
