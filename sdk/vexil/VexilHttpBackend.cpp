/*
 * Posts log bodies over HTTP. Both Send overloads check their arguments at once and then meet in
 * SendInternal, a coroutine that applies the size limit, builds the request, waits for the
 * response and fails its task on a bad status. The text overload first strips forbidden characters
 * and trims at a character boundary; the byte overload passes its data on unchanged. The base
 * address is fixed at construction, and each send extends a copy of it with its own query.
 */
#include "sdk/vexil/VexilHttpBackend.h"

#include "platform/core/CompositeFormat.h"
#include "platform/core/Errors.h"
#include "platform/core/LogQuote.h"
#include "platform/core/Uri.h"
#include "sdk/http/HttpUtils.h"
#include "sdk/tasks/ZeloTasksUtilities.h"
#include "sdk/vexil/StringLengthLimiter.h"
#include "sdk/vexil/VexilException.h"

#include <algorithm>

namespace korvane::tessel::vexil {

using zelotasks::IZeloTaskPtr;

namespace {

// Line feed and carriage return stay: they shape the log text.
constexpr bool IsForbidden(unsigned char c) {
    // Tab (0x09) counts as forbidden too. Bytes from 0x80 up pass, which keeps multi-byte
    // characters whole.
    return (c < 0x20 && c != '\n' && c != '\r') || c == 0x7F;
}

std::string TooLongMessage(std::int32_t maxLogSize) {
    return "Log message exceeds maximum length of " + std::to_string(maxLogSize) + " bytes";
}

// A missing or empty value leaves its parameter out entirely. The leading '&' relies on the
// address already having a query.
void AppendQuery(std::string& uri, const char* key, const std::optional<std::string>& value) {
    if (value && !value->empty()) {
        uri += '&';
        uri += key;
        uri += '=';
        uri += vanta::EscapeDataString(*value);
    }
}

} // namespace

VexilHttpBackend::VexilHttpBackend(VexilConfigPtr config, HttpManagerPtr httpManager)
    : _config(std::move(config)), _httpManager(std::move(httpManager)) {
    if (!_config) {
        throw vanta::ArgumentNullError("config");
    }
    if (!_httpManager) {
        throw vanta::ArgumentNullError("httpManager");
    }
    // The query is opened here, so BuildRequestUri can append each further parameter with '&'.
    _url = _config->VexilURI() + "?v=2";
}

std::vector<char32_t> VexilHttpBackend::GetDefaultFrobiddenSymbols() {
    std::vector<char32_t> symbols;
    // Asks the same predicate that Send filters with, so the reported list and the actual cleaning
    // cannot drift apart.
    for (char32_t c = 0; c <= 0x7F; ++c) {
        if (IsForbidden(static_cast<unsigned char>(c))) {
            symbols.push_back(c);
        }
    }
    return symbols;
}

// This overload is not a coroutine, so the argument errors reach the caller directly instead of
// through the task.
IZeloTaskPtr<> VexilHttpBackend::Send(const std::string& project, const std::string& logBody,
                                      const std::optional<std::string>& logType,
                                      const std::optional<std::string>& uid,
                                      const std::optional<std::string>& version) {
    if (project.empty()) {
        throw vanta::ArgumentError("Project name cannot be null or empty", "project");
    }
    if (logBody.empty()) {
        throw vanta::ArgumentError("Log body cannot be null or empty", "logBody");
    }
    // The forbidden characters are all ASCII, so they never occur inside a multi-byte sequence.
    std::string cleaned;
    cleaned.reserve(logBody.size());
    std::copy_if(logBody.begin(), logBody.end(), std::back_inserter(cleaned),
                 [](char c) { return !IsForbidden(static_cast<unsigned char>(c)); });
    // Cleaning comes before measuring, so removed characters do not count towards the limit: with
    // a limit of 4, "ab", a tab and "cd" fit untrimmed.
    bool wasTrimmed = false;
    auto bytes = StringLengthLimiter::GetBytes(cleaned, _config->MaxLogSize(), wasTrimmed);
    if (wasTrimmed && _config->ThrowWhenLogTooLong()) {
        // A throw here would escape to the caller, so the error is wrapped in a task, the way
        // SendInternal reports the same condition.
        return zelotasks::ZeloTasksUtilities::GetTaskWithError(
            std::make_exception_ptr(LogTooLongException(TooLongMessage(_config->MaxLogSize()))));
    }
    // The bytes already fit the limit here, so the size check in SendInternal has no effect on
    // text bodies.
    return SendInternal(project, std::move(bytes), logType, uid, version);
}

IZeloTaskPtr<> VexilHttpBackend::Send(const std::string& projectName,
                                      const std::vector<std::uint8_t>& logBody,
                                      const std::optional<std::string>& logType,
                                      const std::optional<std::string>& uid,
                                      const std::optional<std::string>& version) {
    if (projectName.empty()) {
        throw vanta::ArgumentError("Project name cannot be null or empty", "project");
    }
    if (logBody.empty()) {
        throw vanta::ArgumentError("Log body cannot be null or empty", "logBody");
    }
    return SendInternal(projectName, logBody, logType, uid, version);
}

// Takes its arguments by value because the coroutine can outlive the caller's strings and buffer.
// Exceptions thrown in here reject the returned task.
IZeloTaskPtr<> VexilHttpBackend::SendInternal(std::string project, std::vector<std::uint8_t> bytes,
                                              std::optional<std::string> logType,
                                              std::optional<std::string> uid,
                                              std::optional<std::string> version) {
    const auto maxLogSize = static_cast<std::size_t>(_config->MaxLogSize());
    // Matters for byte bodies: with a limit of 100, a body of 100 bytes passes whole and one of
    // 101 is rejected or loses its last byte.
    if (bytes.size() > maxLogSize) {
        if (_config->ThrowWhenLogTooLong()) {
            throw LogTooLongException(TooLongMessage(_config->MaxLogSize()));
        }
        bytes.resize(maxLogSize);
    }
    auto request = std::make_shared<network::HttpRequest>(
        "POST", vanta::Uri(BuildRequestUri(project, logType, uid, version)));
    request->Body = network::HttpBody::FromBytes(std::move(bytes));
    request->Body->Headers.TryAddWithoutValidation("Content-Type", "text/plain");

    // Nothing of this backend is used after the wait: it may be gone by then.
    auto sending = _httpManager->RegisterRequest(std::move(request), vanta::CancellationToken());
    network::HttpResponsePtr response = co_await sending;
    // The wait ending only means that a response arrived; a failure status has to be turned into
    // an error here, or the task would complete normally.
    if (!response->Success()) {
        // The reason phrase comes from the server and may be absent, so it is defaulted to empty
        // and quoted for the log.
        throw VexilSendException("Got unexpected status from server: response.statusCode == " +
                                 httpsystem::HttpUtils::StatusName(response->StatusCode) +
                                 " reason=" + vanta::QuoteForLog(response->ReasonPhrase.value_or("")));
    }
}

std::string VexilHttpBackend::BuildRequestUri(const std::string& project,
                                              const std::optional<std::string>& logType,
                                              const std::optional<std::string>& uid,
                                              const std::optional<std::string>& version) const {
    // Works on a copy, since _url is shared by all sends of this backend.
    std::string uri = _url;
    AppendQuery(uri, "project", project);
    AppendQuery(uri, "type", logType);
    AppendQuery(uri, "uid", uid);
    AppendQuery(uri, "version", version);
    return uri;
}

} // namespace korvane::tessel::vexil
