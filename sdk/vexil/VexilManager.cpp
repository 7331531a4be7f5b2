/*
 * Turns log entries into the text the backend sends: a JSON object of named values, a blank line,
 * then the log text. The header takes the entry's parameters, the configured version and, if
 * enabled, the package versions, which are read once during construction. A uid parameter is
 * lifted out of the header and passed separately. Byte bodies go to the backend without a header.
 */
#include "sdk/vexil/VexilManager.h"

#include "platform/core/Errors.h"
#include "platform/engine/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace korvane::tessel::vexil {

using zelotasks::IZeloTaskPtr;

namespace {

bool IsUid(const std::string& key) {
    return key.size() == 3 && std::tolower(static_cast<unsigned char>(key[0])) == 'u' &&
           std::tolower(static_cast<unsigned char>(key[1])) == 'i' &&
           std::tolower(static_cast<unsigned char>(key[2])) == 'd';
}

// Escapes the text as a JSON string, keeping non-ASCII characters as they are. Malformed UTF-8 is
// replaced, since the default handler would throw and lose the log.
void AppendJsonString(std::string& out, const std::string& text) {
    out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Ends each pair with a comma and a line feed; Send relies on exactly these two characters when it
// removes the last comma.
void AppendLine(std::string& body, const std::string& key, const std::string& value) {
    AppendJsonString(body, key);
    body += ": ";
    AppendJsonString(body, value);
    body += ",\n";
}

// Every scalar of the document under the name of the member it belongs to.
class PackagesCollector : public nlohmann::json_sax<nlohmann::json> {
public:
    std::vector<std::pair<std::string, std::string>> Pairs;

    // A null adds no pair, and returning true keeps the parser going.
    bool null() override { return true; }
    bool boolean(bool value) override { return Add(value ? "true" : "false"); }
    bool number_integer(number_integer_t value) override { return Add(std::to_string(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Add(std::to_string(value)); }
    // Keeps the number as written in the source, so 1.10 does not turn into 1.1.
    bool number_float(number_float_t, const string_t& text) override { return Add(text); }
    bool string(string_t& value) override { return Add(value); }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t& name) override {
        // Nesting is flattened: {"a": {"b": "1"}} gives only the pair b, 1, and the elements of an
        // array all repeat the array's name.
        _name = name;
        return true;
    }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& error) override {
        // Throwing leaves the parser at once, so sax_parse's result needs no check.
        throw vanta::FormatError("The package version list is not valid JSON at byte " +
                                 std::to_string(position) + ": " + error.what());
    }

private:
    bool Add(std::string value) {
        Pairs.emplace_back(_name, std::move(value));
        return true;
    }
    std::string _name;
};

std::optional<std::string> LoadFromEngine(std::string_view name) {
    auto asset = vanta::Resources::LoadText(std::string(name));
    return asset ? std::optional<std::string>(asset->Text()) : std::nullopt;
}

} // namespace

VexilManager::VexilManager(VexilConfigPtr config, IVexilBackendPtr backend,
                           const TextResourceLoader& loadTextResource)
    : _config(std::move(config)), _backend(std::move(backend)) {
    if (!_config) {
        throw vanta::ArgumentNullError("config");
    }
    if (!_backend) {
        throw vanta::ArgumentNullError("backend");
    }
    // Runs after the null checks because it already reads the configuration. A malformed list
    // makes construction fail.
    if (_config->IncludePackageVersions()) {
        LoadPackagesVersions(loadTextResource ? loadTextResource : TextResourceLoader(LoadFromEngine));
    }
}

void VexilManager::LoadPackagesVersions(const TextResourceLoader& loadTextResource) {
    auto text = loadTextResource(PackagesVersionsResource);
    // A missing or empty resource is accepted: _packagesVersions stays unset and Send adds no
    // package lines.
    if (!text || text->empty()) {
        return;
    }
    PackagesCollector collector;
    nlohmann::json::sax_parse(*text, &collector);
    _packagesVersions = std::move(collector.Pairs);
}

IZeloTaskPtr<> VexilManager::Send(const LogEntry& entry) {
    std::string body = "{";
    std::optional<std::string> uid;
    for (const auto& [key, value] : entry) {
        if (IsUid(key)) {
            // With several uid pairs the last one wins, and none of them appears in the header.
            uid = value;
            continue;
        }
        AppendLine(body, key, value);
    }
    if (const auto& version = _config->Version(); version && !version->empty()) {
        AppendLine(body, "version", *version);
    }
    if (_packagesVersions) {
        for (const auto& [name, version] : *_packagesVersions) {
            AppendLine(body, name, version);
        }
    }
    // Drops the last comma but keeps its line feed: for one pair a, b the text is 11 characters
    // long and the comma sits at index 9. With no pairs the body is just "{" and must stay
    // untouched.
    if (body.size() > 2) {
        body.erase(body.size() - 2, 1);
    }
    body += "}\n\n";
    body += entry.Body;
    // The version goes into the query as well as the header.
    return _backend->Send(_config->ProjectName(), body, entry.Type, uid, _config->Version());
}

IZeloTaskPtr<> VexilManager::Send(const std::vector<std::uint8_t>& logBody,
                                  const std::optional<std::string>& logType,
                                  const std::optional<std::string>& uid) {
    // Checked here first, so an empty body raises ArgumentNullError rather than the backend's
    // ArgumentError.
    if (logBody.empty()) {
        throw vanta::ArgumentNullError("logBody");
    }
    return _backend->Send(_config->ProjectName(), logBody, logType, uid, _config->Version());
}

} // namespace korvane::tessel::vexil
