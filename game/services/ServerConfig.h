#pragma once
#include "platform/core/Field.h"

#include <string>
#include <tuple>

// One configuration of a collection document; its record travels as JSON text inside a string.
struct ServerConfig {
    std::string ident;
    std::string projectIdent;
    std::string data;

    static constexpr auto Fields = std::tuple{vanta::Field("ident", &ServerConfig::ident),
                                              vanta::Field("projectIdent", &ServerConfig::projectIdent),
                                              vanta::Field("data", &ServerConfig::data)};
};
