#pragma once
// Short display names of types: "int", "Dictionary<string, LogLevel>", "ref Int32".
#include "TypeDescriptor.h"

#include <string>
#include <string_view>

namespace korvane::tessel::utils {

class TypeExtentions {
public:
    static std::string ShortTypeName(const TypeDescriptor& type);
    template <typename T> static std::string ShortTypeName() { return ShortTypeName(TypeOf<T>()); }
    // The language keyword of a runtime type name ("Int32" gives "int"), else the name itself.
    static std::string ValueTypeNameToKeyword(std::string_view name);
};

} // namespace korvane::tessel::utils
