/*
 * Keeps headers as an ordered list of entries, one per name, each holding that name's values in
 * the order they were added. Adding goes through Accepts, which checks the spelling of the name
 * and then looks up its lower-case form in a table that is built once. Lookup and removal scan the
 * list and never consult the table. Names are compared by folding ASCII letters only, so the
 * locale plays no part.
 */
#include "sdk/http/HttpHeaders.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace korvane::tessel::network {

namespace {

// The size test has to come first: this form of std::equal reads as many characters from b as a
// holds. Bytes outside A-Z compare exactly.
bool EqualsAsciiIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) {
                   return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

// The empty name needs its own test because std::all_of is true for an empty range. Spaces,
// colons, line breaks and non-ASCII bytes all fail, so "Content Type" is refused.
bool IsToken(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            return true;
        }
        return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
    });
}

enum class HeaderGroup { Body, General, Request, Response };

// Known names, in lower case, by the part of a message they belong to.
const std::unordered_map<std::string_view, HeaderGroup>& KnownNames() {
    // Built on the first call and shared afterwards. The keys are views of string literals, which
    // live as long as the program, so nothing here needs to own them.
    static const std::unordered_map<std::string_view, HeaderGroup> names = [] {
        std::unordered_map<std::string_view, HeaderGroup> map;
        for (auto name : {"allow", "content-disposition", "content-encoding", "content-language",
                          "content-length", "content-location", "content-md5", "content-range",
                          "content-type", "expires", "last-modified"}) {
            map.emplace(name, HeaderGroup::Body);
        }
        for (auto name : {"cache-control", "connection", "date", "pragma", "trailer", "transfer-encoding",
                          "upgrade", "via", "warning"}) {
            map.emplace(name, HeaderGroup::General);
        }
        for (auto name : {"accept",
                          "accept-charset",
                          "accept-encoding",
                          "accept-language",
                          "authorization",
                          "cookie",
                          "expect",
                          "from",
                          "host",
                          "if-match",
                          "if-modified-since",
                          "if-none-match",
                          "if-range",
                          "if-unmodified-since",
                          "max-forwards",
                          "proxy-authorization",
                          "range",
                          "referer",
                          "te",
                          "user-agent"}) {
            map.emplace(name, HeaderGroup::Request);
        }
        for (auto name : {"accept-ranges", "age", "etag", "location", "proxy-authenticate", "retry-after",
                          "server", "set-cookie", "vary", "www-authenticate"}) {
            map.emplace(name, HeaderGroup::Response);
        }
        return map;
    }();
    return names;
}

} // namespace

// For example, "Content-Type" is found as "content-type" in the Body group, so a Request
// collection refuses it and a Body collection takes it. General names go with requests and
// responses but not with bodies.
bool HttpHeaders::Accepts(std::string_view name) const {
    if (!IsToken(name)) {
        return false;
    }
    // The table holds lower-case keys only, so a name looked up in its original case could pass
    // for an unknown one and be accepted everywhere.
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    const auto& known = KnownNames();
    auto found = known.find(lower);
    if (found == known.end()) {
        return true;
    }
    switch (_kind) {
    case HttpHeadersKind::Request:
        return found->second == HeaderGroup::General || found->second == HeaderGroup::Request;
    case HttpHeadersKind::Response:
        return found->second == HeaderGroup::General || found->second == HeaderGroup::Response;
    case HttpHeadersKind::Body:
        return found->second == HeaderGroup::Body;
    }
    return false;
}

bool HttpHeaders::TryAddWithoutValidation(std::string_view name, std::string value) {
    if (!Accepts(name)) {
        return false;
    }
    for (auto& [existing, values] : _entries) {
        // The entry keeps its place and the spelling it was first added with: "Accept" followed by
        // "ACCEPT" gives one entry, "Accept", with two values.
        if (EqualsAsciiIgnoreCase(existing, name)) {
            values.push_back(std::move(value));
            return true;
        }
    }
    _entries.push_back({std::string(name), {std::move(value)}});
    return true;
}

// The pointer refers into the collection, so use it before adding a new name or removing one, as
// either can move the entries.
const std::vector<std::string>* HttpHeaders::GetValues(std::string_view name) const {
    for (const auto& [existing, values] : _entries) {
        if (EqualsAsciiIgnoreCase(existing, name)) {
            return &values;
        }
    }
    return nullptr;
}

bool HttpHeaders::Remove(std::string_view name) {
    auto it = std::find_if(_entries.begin(), _entries.end(),
                           [&](const Entry& entry) { return EqualsAsciiIgnoreCase(entry.first, name); });
    if (it == _entries.end()) {
        return false;
    }
    // Takes out the name with all its values; the remaining entries keep their order.
    _entries.erase(it);
    return true;
}

} // namespace korvane::tessel::network
