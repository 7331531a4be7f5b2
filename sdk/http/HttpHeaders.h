#pragma once
// An ordered header collection of one kind of message part. Each kind takes only the names that
// belong to it: describing headers of a payload (Content-Type, ...) live with the body, request
// and response headers with their message; names it does not know are taken by every kind.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvane::tessel::network {

enum class HttpHeadersKind { Request, Response, Body };

class HttpHeaders {
public:
    using Entry = std::pair<std::string, std::vector<std::string>>;

    explicit HttpHeaders(HttpHeadersKind kind) : _kind(kind) {}

    HttpHeadersKind Kind() const { return _kind; }
    // Whether a header of this name belongs in this collection (the name must be an HTTP token).
    bool Accepts(std::string_view name) const;
    // Appends the value, unchecked, to the entry of that name (matched ignoring case), or to a new
    // entry at the end; false, and nothing added, when the collection does not take the name.
    bool TryAddWithoutValidation(std::string_view name, std::string value);
    // The values of a name, or nullptr when there is none.
    const std::vector<std::string>* GetValues(std::string_view name) const;
    bool Contains(std::string_view name) const { return GetValues(name) != nullptr; }
    bool Remove(std::string_view name);

    const std::vector<Entry>& Entries() const { return _entries; }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    bool Empty() const { return _entries.empty(); }

private:
    HttpHeadersKind _kind;
    std::vector<Entry> _entries;
};

} // namespace korvane::tessel::network
