/*
 * Decides whether a request may see the page or its API. Check tries the token in three places,
 * the Authorization header, the cookie, and the query of "/", and compares each through Matches. A
 * wrong token in one place does not end the search, so a valid cookie still counts beside a wrong
 * header. IsLoopback stands apart and needs no token.
 */
#include "tools/collector/Access.h"

#include <boost/asio/ip/address.hpp>

#include <strings.h>

#include <algorithm>

namespace collector {

namespace {

// Strips spaces and tabs at both ends; text of nothing else becomes empty.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// Searches each Cookie header, its name in any case, and returns the first match. In "a=1;
// collector_token=xyz" the second pair, trimmed, gives "xyz".
std::optional<std::string> CookieValue(const HttpRequest& request, std::string_view name) {
    for (const auto& [header, value] : request.Headers) {
        if (header.size() != 6 || strncasecmp(header.c_str(), "cookie", 6) != 0) {
            continue;
        }
        std::string_view rest = value;
        while (!rest.empty()) {
            // find gives npos for the last pair, which min turns into the remaining length.
            const std::size_t end = std::min(rest.find(';'), rest.size());
            const std::string_view pair = Trimmed(rest.substr(0, end));
            // Steps over the semicolon too, but not past the end, so the loop finishes.
            rest.remove_prefix(std::min(end + 1, rest.size()));
            const std::size_t equals = pair.find('=');
            if (equals != std::string_view::npos && pair.substr(0, equals) == name) {
                return std::string(pair.substr(equals + 1));
            }
        }
    }
    return std::nullopt;
}

} // namespace

Access::Access(std::optional<std::string> token) : _token(std::move(token)) {}

// Needs _token to be set; Check returns early when it is not.
bool Access::Matches(const std::string& offered) const {
    // In time that does not depend on where the first wrong character is.
    if (offered.size() != _token->size()) {
        return false;
    }
    // Gathers the differing bits of all characters and stays 0 only if every pair is equal.
    unsigned char difference = 0;
    for (std::size_t i = 0; i < offered.size(); ++i) {
        difference |= static_cast<unsigned char>(offered[i] ^ (*_token)[i]);
    }
    return difference == 0;
}

std::optional<HttpResponse> Access::Check(const HttpRequest& request) const {
    if (!_token) {
        return std::nullopt;
    }
    // The 7 is the length of "Bearer " with its space.
    if (const auto authorization = request.Header("Authorization");
        authorization && authorization->starts_with("Bearer ") && Matches(authorization->substr(7))) {
        return std::nullopt;
    }
    if (const auto cookie = CookieValue(request, CookieName); cookie && Matches(*cookie)) {
        return std::nullopt;
    }
    if (const auto offered = request.Query("token"); offered && request.Path() == "/" && Matches(*offered)) {
        // The token leaves the address bar and the history; the cookie carries it from now on.
        HttpResponse redirect = HttpResponse::Text(303, "The page is at /.");
        redirect.Headers = {
            {"Location", "/"},
            {"Set-Cookie", std::string(CookieName) + "=" + *_token + "; Path=/; HttpOnly; SameSite=Strict"}};
        return redirect;
    }
    HttpResponse refused =
        HttpResponse::Text(401, "This collector asks for its token: open /?token=TOKEN, or send the header "
                                "\"Authorization: Bearer TOKEN\".\n");
    refused.Headers = {{"WWW-Authenticate", "Bearer"}};
    return refused;
}

// Text that is not an IP address, such as a host name, gives false rather than an exception.
bool Access::IsLoopback(const std::string& address) {
    boost::system::error_code error;
    const auto ip = boost::asio::ip::make_address(address, error);
    return !error && ip.is_loopback();
}

} // namespace collector
