#pragma once
#include "platform/core/Uri.h"
#include "sdk/http/HttpBody.h"
#include "sdk/http/HttpHeaders.h"

#include <memory>
#include <optional>
#include <string>

namespace korvane::tessel::network {

struct HttpRequest {
    HttpRequest(std::string method, vanta::Uri uri) : Method(std::move(method)), Uri(std::move(uri)) {}

    // The method name as sent, such as "POST" or "HEAD".
    std::string Method;
    vanta::Uri Uri;
    HttpHeaders Headers{HttpHeadersKind::Request};
    std::optional<HttpBody> Body;
};

// A request is shared by whoever sends it and by the response that answers it.
using HttpRequestPtr = std::shared_ptr<HttpRequest>;

} // namespace korvane::tessel::network
