/*
 * Renders a type descriptor as short, source-like text. Void and object are settled first, then
 * by-reference names are rewritten, and last come keyword lookup for plain types or recursion for
 * generic ones.
 */
#include "TypeExtentions.h"

#include <array>
#include <utility>

namespace korvane::tessel::utils {

namespace {

// The size must match the entries: a larger one would add empty pairs, and an empty name would
// match them.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> _valueTypeNameToKeywordMap{{
    {"String", "string"},
    {"Boolean", "bool"},
    {"Byte", "byte"},
    {"Char", "char"},
    {"Decimal", "decimal"},
    {"Double", "double"},
    {"Single", "float"},
    {"Int32", "int"},
    {"SByte", "sbyte"},
    {"UInt32", "uint"},
    {"UInt64", "ulong"},
    {"UInt16", "ushort"},
    {"Int16", "short"},
    {"Int64", "long"},
}};

} // namespace

std::string TypeExtentions::ValueTypeNameToKeyword(std::string_view name) {
    for (const auto& [typeName, keyword] : _valueTypeNameToKeywordMap) {
        if (typeName == name) {
            return std::string(keyword);
        }
    }
    return std::string(name);
}

std::string TypeExtentions::ShortTypeName(const TypeDescriptor& type) {
    // These two tests also check the namespace, so a type called "Object" elsewhere keeps its own
    // name.
    if (type.IsVoid()) {
        return "void";
    }
    if (type.IsObject()) {
        return "object";
    }
    std::string name = type.Name;
    if (name.ends_with('&')) {
        // Looked up whole, so a by-reference name stays unmapped.
        name = "ref " + name.substr(0, name.size() - 1);
    }
    if (!type.IsGenericType()) {
        return ValueTypeNameToKeyword(name);
    }
    // The arity mark is cut off and each argument is rendered in turn: "Dictionary`2" over String
    // and Int32 gives "Dictionary<string, int>".
    std::string text = name.substr(0, name.find('`')) + "<";
    for (std::size_t i = 0; i < type.GenericArguments.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += ShortTypeName(type.GenericArguments[i]);
    }
    return text + ">";
}

} // namespace korvane::tessel::utils
