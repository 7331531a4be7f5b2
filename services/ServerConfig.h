#pragma once
#include "sdk/serialization/FieldTable.h"

#include <string>
#include <tuple>

// One configuration of a collection document; its record travels as JSON text inside a string.
struct ServerConfig {
    std::string ident;
    std::string projectIdent;
    std::string data;

    static constexpr auto Fields =
        std::tuple{korvane::tessel::serialization::Field("ident", &ServerConfig::ident),
                   korvane::tessel::serialization::Field("projectIdent", &ServerConfig::projectIdent),
                   korvane::tessel::serialization::Field("data", &ServerConfig::data)};
};
