#pragma once
// Who may see the page and its API. Without a token everyone who reaches the port may (the
// collector then listens on loopback only); with one, a request shows it as a bearer token or
// as the cookie the page's "/?token=TOKEN" sets.
#include "tools/collector/HttpRequest.h"

#include <optional>
#include <string>

namespace collector {

class Access {
public:
    static constexpr const char* CookieName = "collector_token";

    explicit Access(std::optional<std::string> token);

    // nullopt lets the request through; otherwise the answer to give instead: 401, or for the
    // page opened with the right token, a redirect to it that sets the cookie.
    std::optional<HttpResponse> Check(const HttpRequest& request) const;

    // Whether the address (an IP address) is on this machine's loopback.
    static bool IsLoopback(const std::string& address);

private:
    bool Matches(const std::string& offered) const;

    std::optional<std::string> _token;
};

} // namespace collector
