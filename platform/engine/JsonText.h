#pragma once
// Reads the JSON text of scenes and templates into a tree. simdjson scans the text several
// times faster than nlohmann's parser, which stays the judge of everything simdjson refuses, so
// a bad file fails with nlohmann's own message.
#include <nlohmann/json.hpp>

#include <string_view>

namespace vanta {

// The tree nlohmann::json::parse builds from text; throws its nlohmann::json::exception on
// invalid text.
nlohmann::json ParseJsonText(std::string_view text);

} // namespace vanta
