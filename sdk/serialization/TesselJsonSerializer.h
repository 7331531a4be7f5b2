#pragma once
// Writes values as JSON text or UTF-8 bytes and reads them back through their field tables
// (see FieldTable.h). Every failure is a SerializationException holding the cause.
#include "FieldTable.h"
#include "SerializationException.h"

#include "sdk/utils/TypeExtentions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::tessel::serialization {

struct JsonSerializerSettings {
    bool Indented = false;
    MemberMatching Matching = MemberMatching::ExactThenIgnoreCase;
};

class TesselJsonSerializer {
public:
    explicit TesselJsonSerializer(JsonSerializerSettings settings) : _settings(settings) {}
    // Indented when `prettyFormatting` is set, compact otherwise.
    explicit TesselJsonSerializer(bool prettyFormatting = true) : _settings{prettyFormatting} {}

    const JsonSerializerSettings& Settings() const { return _settings; }

    template <typename T> std::string SerializeString(const T& obj) const { return Write(ToJsonToken(obj)); }

    // UTF-8 bytes. An empty pointer raises "Object to serialize is NULL".
    template <typename T> std::vector<std::uint8_t> Serialize(const T& obj) const {
        if constexpr (requires { obj == nullptr; }) {
            if (obj == nullptr) {
                throw SerializationException("Object to serialize is NULL");
            }
        }
        try {
            const std::string text = SerializeString(obj);
            return std::vector<std::uint8_t>(text.begin(), text.end());
        } catch (...) {
            throw SerializationException(std::current_exception(), "Failed to serialize {0}",
                                         utils::TypeExtentions::ShortTypeName<T>());
        }
    }

    // A record or map as a JSON object token; any other value raises vanta::ArgumentError.
    template <typename T> static JsonToken SerializeJObject(const T& data) {
        JsonToken token = ToJsonToken(data);
        if (!token.is_object()) {
            throw vanta::ArgumentError("Object serialized to " + std::string(token.type_name()) +
                                           ". An object was expected.",
                                       "data");
        }
        return token;
    }

    // The document as a token, whatever it holds.
    JsonToken Deserialize(const std::vector<std::uint8_t>& bytes) const;

    template <typename T> T Deserialize(const std::vector<std::uint8_t>& bytes) const {
        return Deserialize<T>(Decode(bytes));
    }
    template <typename T> T Deserialize(std::string_view text) const {
        T value{};
        Populate(text, value);
        return value;
    }
    template <typename T, JsonTokenType Token> T Deserialize(const Token& token) const {
        T value{};
        Populate(token, value);
        return value;
    }
    template <typename T> T DeserializeString(std::string_view text) const { return Deserialize<T>(text); }

    // Fills `obj` in place; on a failure the members read before it keep their new values.
    template <typename T> void Populate(std::string_view text, T& obj) const {
        try {
            ReadInto(Parse(text), obj);
        } catch (...) {
            throw DeserializeFailure<T>(std::string(text));
        }
    }
    template <typename T, JsonTokenType Token> void Populate(const Token& token, T& obj) const {
        try {
            ReadInto(token, obj);
        } catch (...) {
            throw DeserializeFailure<T>(
                token.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace));
        }
    }

private:
    std::string Write(const JsonToken& token) const;
    static std::string Decode(const std::vector<std::uint8_t>& bytes);
    static JsonToken Parse(std::string_view text);

    template <typename T, typename Json> void ReadInto(const Json& token, T& obj) const {
        // A document for a record must be an object: a bare null does not reset it.
        if constexpr (HasFieldTable<T>) {
            if (!token.is_object()) {
                throw JsonMappingError("Unexpected initial token '" + std::string(token.type_name()) +
                                           "' when populating object. Expected JSON object.",
                                       "");
            }
        }
        ReadJsonToken(token, obj, JsonReadOptions{_settings.Matching});
    }

    template <typename T> static SerializationException DeserializeFailure(const std::string& text) {
        return SerializationException(std::current_exception(),
                                      "Failed to deserialize {0} to object of type {1}", text,
                                      utils::TypeExtentions::ShortTypeName<T>());
    }

    JsonSerializerSettings _settings;
};

} // namespace korvane::tessel::serialization
