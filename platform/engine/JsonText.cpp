#include "JsonText.h"

#include <simdjson.h>

#include <string>

namespace vanta {

namespace {
using nlohmann::json;

// Builds what nlohmann's parser would: non-negative integers are unsigned and the last of
// duplicate keys wins.
json ToTree(simdjson::dom::element element) {
    switch (element.type()) {
    case simdjson::dom::element_type::OBJECT: {
        json tree(json::value_t::object);
        auto& members = tree.get_ref<json::object_t&>();
        const simdjson::dom::object object = element.get_object().value_unsafe();
        for (const simdjson::dom::key_value_pair member : object) {
            members.insert_or_assign(std::string(member.key), ToTree(member.value));
        }
        return tree;
    }
    case simdjson::dom::element_type::ARRAY: {
        json tree(json::value_t::array);
        auto& items = tree.get_ref<json::array_t&>();
        const simdjson::dom::array array = element.get_array().value_unsafe();
        items.reserve(array.size());
        for (const simdjson::dom::element item : array) {
            items.push_back(ToTree(item));
        }
        return tree;
    }
    case simdjson::dom::element_type::INT64: {
        const std::int64_t value = element.get_int64().value_unsafe();
        return value >= 0 ? json(static_cast<std::uint64_t>(value)) : json(value);
    }
    case simdjson::dom::element_type::UINT64:
        return element.get_uint64().value_unsafe();
    case simdjson::dom::element_type::DOUBLE:
        return element.get_double().value_unsafe();
    case simdjson::dom::element_type::STRING:
        return std::string(element.get_string().value_unsafe());
    case simdjson::dom::element_type::BOOL:
        return element.get_bool().value_unsafe();
    case simdjson::dom::element_type::NULL_VALUE:
        break;
    }
    return nullptr;
}
// nlohmann keeps the sign of an integer written "-0" (a signed zero) where simdjson's tree cannot
// tell it from "0"; such texts, rare in scenes, go to nlohmann whole. A "-0" inside a string only
// sends its text the slow way.
bool HasNegativeIntegerZero(std::string_view text) {
    for (std::size_t at = text.find("-0"); at != std::string_view::npos; at = text.find("-0", at + 2)) {
        const std::size_t next = at + 2;
        if (next == text.size() || (text[next] != '.' && text[next] != 'e' && text[next] != 'E')) {
            return true;
        }
    }
    return false;
}
} // namespace

json ParseJsonText(std::string_view text) {
    if (HasNegativeIntegerZero(text)) {
        return json::parse(text);
    }
    // One parser per thread keeps its buffers from file to file.
    thread_local simdjson::dom::parser parser;
    const simdjson::padded_string padded(text);
    simdjson::dom::element root;
    if (parser.parse(padded).get(root) != simdjson::SUCCESS) {
        return json::parse(text);
    }
    return ToTree(root);
}

} // namespace vanta
