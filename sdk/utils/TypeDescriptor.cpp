/*
 * Splits a qualified type name into simple name and namespace for display: "ns::Box<ns::Item>"
 * gives "Box" and "ns". Generic arguments and the other flags keep their defaults here; the caller
 * adds them where they apply.
 */
#include "TypeDescriptor.h"

namespace korvane::tessel::utils::detail {

TypeDescriptor DescribeNamed(std::string_view qualifiedName, bool isValueType) {
    std::string_view name = qualifiedName;
    // Drop template arguments, then split at the last "::" outside them.
    if (const std::size_t open = name.find('<'); open != std::string_view::npos) {
        name = name.substr(0, open);
    }
    // A leading keyword would otherwise end up in the namespace, or in the name of a global type.
    for (std::string_view prefix : {"struct ", "class ", "enum "}) {
        if (name.starts_with(prefix))
            name.remove_prefix(prefix.size());
    }
    TypeDescriptor type;
    const std::size_t separator = name.rfind("::");
    if (separator == std::string_view::npos) {
        type.Name = std::string(name);
    } else {
        type.Name = std::string(name.substr(separator + 2));
        type.Namespace = std::string(name.substr(0, separator));
    }
    type.IsValueType = isValueType;
    return type;
}

} // namespace korvane::tessel::utils::detail
