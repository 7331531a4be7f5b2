#pragma once
#include "game/services/ServerConfig.h"
#include "platform/core/Field.h"

#include <nlohmann/json.hpp>

#include <string>
#include <tuple>

// A configuration collection document: the server's answer, the stored copy and the built-in one.
// Entries keep document order, because a later entry with the same ident replaces an earlier one.
struct ServerConfigsAnswer {
    using Entries = nlohmann::ordered_map<std::string, ServerConfig>;
    Entries data;

    static constexpr auto Fields = std::tuple{vanta::Field("data", &ServerConfigsAnswer::data)};
};

template <> struct korvane::tessel::serialization::JsonMapping<ServerConfigsAnswer::Entries> {
    static JsonToken Write(const ServerConfigsAnswer::Entries& entries) {
        JsonToken object = JsonToken::object();
        for (const auto& [name, entry] : entries) {
            object[name] = ToJsonToken(entry);
        }
        return object;
    }

    static void Read(const JsonToken& token, ServerConfigsAnswer::Entries& target) {
        if (token.is_null()) {
            target.clear();
            return;
        }
        if (!token.is_object()) {
            detail::CannotConvert<ServerConfigsAnswer::Entries>(token, "data");
        }
        ServerConfigsAnswer::Entries read;
        for (auto it = token.begin(); it != token.end(); ++it) {
            ReadJsonToken(it.value(), read[it.key()], {}, detail::MemberPath("data", it.key()));
        }
        target = std::move(read);
    }
};
