/*
 * Splits a textual token path into the steps that SelectToken follows one by one. Names are
 * separated by dots, and brackets hold an index or a quoted name. "$.a.b[0]" gives the steps a, b
 * and 0, while "" and "$" give none and so select the starting token.
 */
#include "JsonTokenExtensions.h"

#include "platform/core/Errors.h"

namespace korvane::tessel::serialization::detail {

std::vector<PathStep> ParseTokenPath(std::string_view path) {
    auto invalid = [&]() {
        return vanta::ArgumentError("Invalid JSON path: '" + std::string(path) + "'", "path");
    };
    std::vector<PathStep> steps;
    std::size_t i = 0;
    if (path.starts_with('$')) {
        i = 1; // the root itself
        if (i < path.size() && path[i] == '.')
            ++i;
    }
    while (i < path.size()) {
        if (path[i] == '[') {
            ++i;
            if (i < path.size() && (path[i] == '\'' || path[i] == '"')) {
                const char quote = path[i];
                const std::size_t end = path.find(quote, i + 1);
                // A quoted name ends at the next quote of the same kind; there is no escaping. It
                // may hold dots and brackets: ['a.b'] is one step.
                if (end == std::string_view::npos || end + 1 >= path.size() || path[end + 1] != ']')
                    throw invalid();
                steps.push_back({std::string(path.substr(i + 1, end - i - 1)), std::nullopt});
                i = end + 2;
            } else {
                std::size_t index = 0;
                const std::size_t start = i;
                while (i < path.size() && path[i] >= '0' && path[i] <= '9') {
                    index = index * 10 + static_cast<std::size_t>(path[i] - '0');
                    ++i;
                }
                // Needs at least one digit and the closing bracket, so "[]", "[-1]" and "[1" are
                // refused.
                if (i == start || i >= path.size() || path[i] != ']')
                    throw invalid();
                steps.push_back({{}, index});
                ++i;
            }
        } else {
            const std::size_t end = path.find_first_of(".[", i);
            const std::string_view name =
                path.substr(i, end == std::string_view::npos ? path.size() - i : end - i);
            // Catches a leading dot and a doubled one, as in "a..b".
            if (name.empty())
                throw invalid();
            steps.push_back({std::string(name), std::nullopt});
            i += name.size();
        }
        // A dot after a step promises another, so "a." is refused.
        if (i < path.size() && path[i] == '.') {
            ++i;
            if (i == path.size())
                throw invalid();
        }
    }
    return steps;
}

} // namespace korvane::tessel::serialization::detail
