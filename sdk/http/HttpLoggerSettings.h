#pragma once
#include "sdk/http/HttpResponse.h"

#include <cstdint>
#include <functional>

namespace korvane::tessel::network {

using ResponsePredicate = std::function<bool(const HttpResponsePtr&)>;

class HttpLoggerSettings {
public:
    // Response texts longer than this, in UTF-16 code units, are not written out.
    std::int32_t MaxResponseLength = 2147483647;
    // When it returns true for a response, the response text is not written out.
    ResponsePredicate ShouldSuppressBodyPredicate;
};

} // namespace korvane::tessel::network
