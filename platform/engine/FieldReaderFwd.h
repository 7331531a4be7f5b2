#pragma once
// Enough to declare the reader of a new value kind in a type's own header, with its definition
// in a source file, so that header stays free of the JSON library:
//     template <> struct FieldReader<Kind> {
//         static void Read(const nlohmann::json& value, Kind& target, FieldContext& context);
//     };
#include <nlohmann/json_fwd.hpp>

namespace vanta {

class FieldContext;

// Turns a JSON value into a field of type T; see FieldReader.h.
template <typename T, typename Enable = void> struct FieldReader;

} // namespace vanta
