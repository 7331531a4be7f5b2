#pragma once
// Helpers over JSON tokens. A missing token is a null pointer.
#include "FieldTable.h"

#include <optional>
#include <string_view>

namespace korvane::tessel::serialization {

class JsonTokenExtensions {
public:
    // A missing token or a JSON null.
    template <JsonTokenType Json> static bool IsNull(const Json* token) {
        return token == nullptr || token->is_null();
    }
    // Also an array or object without elements, or an empty string.
    template <JsonTokenType Json> static bool IsNullOrEmpty(const Json* token) {
        if (IsNull(token))
            return true;
        if (token->is_array() || token->is_object())
            return token->empty();
        return token->is_string() && token->template get_ref<const std::string&>().empty();
    }
    template <JsonTokenType Json> static const Json* ValueOrNull(const Json* token) {
        return IsNull(token) ? nullptr : token;
    }
    // With a path ("a.b[0]", "['odd name'].c"), the token there first; a null or missing
    // token gives `defaultValue`, anything else is read as a T (booleans by BoolConverter).
    template <typename T, JsonTokenType Json>
    static T ValueOrDefault(const Json* token, std::optional<std::string_view> path = std::nullopt,
                            T defaultValue = T{}) {
        const Json* selected = path ? SelectToken(token, *path) : token;
        if (IsNull(selected)) {
            return defaultValue;
        }
        T value{};
        ReadJsonToken(*selected, value);
        return value;
    }

    // The token at `path` under `token`, or nullptr when any step is missing. Throws
    // vanta::ArgumentError for a malformed path.
    template <JsonTokenType Json> static const Json* SelectToken(const Json* token, std::string_view path);
};

namespace detail {

// One step of a token path: a member name or an array index.
struct PathStep {
    std::string Member;
    std::optional<std::size_t> Index;
};
std::vector<PathStep> ParseTokenPath(std::string_view path);

} // namespace detail

template <JsonTokenType Json>
const Json* JsonTokenExtensions::SelectToken(const Json* token, std::string_view path) {
    for (const detail::PathStep& step : detail::ParseTokenPath(path)) {
        if (token == nullptr) {
            return nullptr;
        }
        if (step.Index) {
            if (!token->is_array() || *step.Index >= token->size())
                return nullptr;
            token = &(*token)[*step.Index];
        } else {
            if (!token->is_object())
                return nullptr;
            const auto member = token->find(step.Member);
            if (member == token->end())
                return nullptr;
            token = &*member;
        }
    }
    return token;
}

} // namespace korvane::tessel::serialization
