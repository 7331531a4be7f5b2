#pragma once
// The payload of a request or response with the headers that describe it.
#include "sdk/http/ContentTypeValue.h"
#include "sdk/http/HttpHeaders.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvane::tessel::network {

class HttpBody {
public:
    // The text's UTF-8 bytes, labelled "<mediaType>; charset=utf-8".
    static HttpBody FromText(const std::string& text, const std::string& mediaType = "text/plain");
    // Bytes without any Content-Type.
    static HttpBody FromBytes(std::vector<std::uint8_t> bytes);

    std::vector<std::uint8_t> Bytes;
    HttpHeaders Headers{HttpHeadersKind::Body};
    // True when the body was made from a text rather than from bytes.
    bool TextOrigin = false;

    // The first Content-Type value, parsed; nullopt when there is none or it does not parse.
    std::optional<ContentTypeValue> ContentType() const;
    // The bytes decoded in the charset named by the Content-Type; UTF-8 when none is named.
    std::string ReadAsText() const;
};

} // namespace korvane::tessel::network
