#pragma once
// How every boolean is read from JSON: true only for the literal true or a value whose text
// is "1" (so 1, 1.0 and "1" are true; "true", "True", 0 and "0" are false). Written as a literal.
#include "platform/core/CompositeFormat.h"

#include <nlohmann/json.hpp>

namespace korvane::tessel::serialization {

class BoolConverter {
public:
    template <typename Json> static bool Read(const Json* token) {
        if (token == nullptr || token->is_null() || token->is_discarded()) {
            return false;
        }
        if (token->is_boolean()) {
            return token->template get<bool>();
        }
        return TextOf(*token) == "1";
    }
    template <typename Json> static bool Read(const Json& token) { return Read(&token); }
    static nlohmann::ordered_json Write(bool value) { return value; }

private:
    template <typename Json> static std::string TextOf(const Json& token) {
        if (token.is_string())
            return token.template get<std::string>();
        if (token.is_number_integer())
            return vanta::ToInvariantString(token.template get<long long>());
        if (token.is_number_unsigned())
            return vanta::ToInvariantString(token.template get<unsigned long long>());
        if (token.is_number_float())
            return vanta::ToInvariantString(token.template get<double>());
        return {}; // objects and arrays have no text of their own
    }
};

} // namespace korvane::tessel::serialization
