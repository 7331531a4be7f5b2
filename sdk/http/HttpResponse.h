#pragma once
#include "sdk/http/HttpBody.h"
#include "sdk/http/HttpHeaders.h"
#include "sdk/http/HttpRequest.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace korvane::tessel::network {

struct HttpResponse {
    // 0 when no HTTP status was received.
    std::int32_t StatusCode = 0;
    // The transport's error text; nullopt when it reported none.
    std::optional<std::string> ReasonPhrase;
    HttpHeaders Headers{HttpHeadersKind::Response};
    std::optional<HttpBody> Body;
    HttpRequestPtr Request;

    bool Success() const { return StatusCode >= 200 && StatusCode <= 299; }
};

using HttpResponsePtr = std::shared_ptr<HttpResponse>;

} // namespace korvane::tessel::network
