#pragma once
// A parsed Content-Type: the media type ("type/subtype") and its parameters.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvane::tessel::network {

struct ContentTypeValue {
    std::string MediaType;
    std::vector<std::pair<std::string, std::string>> Parameters;

    // nullopt when the text is not "type/subtype" followed by "; name=value" parameters.
    static std::optional<ContentTypeValue> Parse(std::string_view text);
    // The parameter's value (names compared ignoring case), unquoted.
    std::optional<std::string> Parameter(std::string_view name) const;
    // The media type followed by "; name=value" for each parameter.
    std::string ToString() const;
};

} // namespace korvane::tessel::network
