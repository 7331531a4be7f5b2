/*
 * Ties the store, the access check, the API and the HTTP server together. The server passes
 * requests to Handle, which sends page files and "/api/" paths through the access check and
 * everything else, apart from the favicon, to Receive. Receive records the request, stores it if
 * it is one of the game's, and only then answers. Bind comes before Start, and the server's
 * threads share the store and the record file.
 */
#include "tools/collector/Collector.h"

#include "tools/collector/Page.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <sstream>
#include <stdexcept>

namespace collector {

namespace {

// With several threads Handle may run more than once at a time, so what it changes needs guarding,
// as the record file has.
constexpr int ServerThreads = 4;

std::int64_t NowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Method and path must fit together: a POST to "/getconfig" or a GET of "/event" is not the
// game's.
bool IsGameEndpoint(const HttpRequest& request, const std::string& path) {
    if (request.Method == "GET") {
        return path == "/getconfig" || path == "/prodconfig/download/";
    }
    return request.Method == "POST" && (path == "/event" || path == "/addlog");
}

CollectorOptions Checked(CollectorOptions options) {
    if (!options.Token && !Access::IsLoopback(options.ListenAddress)) {
        throw std::invalid_argument("listening on " + options.ListenAddress +
                                    ", which is not a loopback address, needs --token TOKEN");
    }
    return options;
}

} // namespace

// Checked runs in the first initializer, so options that do not go together throw before the store
// opens or creates its file.
Collector::Collector(CollectorOptions options)
    : _options(Checked(std::move(options))), _store(_options.Database, _options.MaxDatabaseBytes),
      _access(_options.Token), _api(_store),
      _server([this](const HttpRequest& request) { return Handle(request); }, _options.Limits) {
    if (_options.RecordFile) {
        // Opened for appending, so lines of earlier runs stay.
        _record.open(*_options.RecordFile, std::ios::app);
        if (!_record) {
            throw std::runtime_error("cannot write " + _options.RecordFile->string());
        }
    }
}

int Collector::Bind(int port) {
    return _server.Bind(_options.ListenAddress, port);
}

void Collector::Start() {
    _server.Start(ServerThreads);
}

void Collector::Stop() {
    _server.Stop();
}

HttpResponse Collector::Handle(const HttpRequest& request) {
    const std::string path = request.Path();
    const bool api = path.starts_with("/api/");
    // Browsers ask for this on their own; answering here keeps it out of the record and needs no
    // token.
    if (path == "/favicon.ico") {
        return HttpResponse::Text(204, "");
    }
    // Anything that is neither the API nor a GET of a page file goes to Receive, ahead of the
    // token check. A POST to "/api/" does not: the API answers it with 405.
    if (!api && (request.Method != "GET" || !ServePageFile(path))) {
        return Receive(request);
    }
    if (auto refused = _access.Check(request)) {
        return *refused;
    }
    // The dereference relies on the test above: a path that is not the API's gets here only if
    // ServePageFile had a file for it.
    HttpResponse response = api ? _api.Answer(request) : *ServePageFile(path);
    response.Headers.emplace_back("Cache-Control", "no-store");
    response.Headers.emplace_back("X-Content-Type-Options", "nosniff");
    return response;
}

HttpResponse Collector::Receive(const HttpRequest& request) {
    // Kept before it is answered: a client that has its answer finds its request stored, and the
    // record keeps the order of arrival.
    Record(request);
    const std::string path = request.Path();
    // An unknown path is recorded but not stored. The configuration requests are game endpoints as
    // well and do reach the store.
    if (!IsGameEndpoint(request, path)) {
        return HttpResponse::Text(404, "");
    }
    _store.Add(request, NowMilliseconds());
    return request.Method == "GET" ? Configuration() : HttpResponse::Text(200, "OK");
}

HttpResponse Collector::Configuration() {
    // Read on every request, so an edit shows at the game's next download.
    std::ifstream in(_options.ConfigDocument, std::ios::binary);
    if (!in) {
        return HttpResponse::Text(500, "cannot read " + _options.ConfigDocument.string());
    }
    std::stringstream text;
    text << in.rdbuf();
    HttpResponse response;
    response.ContentType = "application/json; charset=utf-8";
    response.Body = text.str();
    return response;
}

std::string Collector::RecordLine(const HttpRequest& request) {
    nlohmann::ordered_json headers = nlohmann::ordered_json::object();
    for (const auto& [name, value] : request.Headers) {
        // A new name starts as null. A repeated one is joined, so two headers with values "a" and
        // "b" under one name become "a, b" and neither is lost.
        auto& slot = headers[name];
        slot = slot.is_null() ? value : slot.get<std::string>() + ", " + value;
    }
    const nlohmann::ordered_json line = {
        {"method", request.Method}, {"path", request.Target}, {"headers", headers}, {"body", request.Body}};
    // A body that is not UTF-8 is recorded with U+FFFD rather than dropped.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void Collector::Record(const HttpRequest& request) {
    if (!_options.RecordFile) {
        return;
    }
    // The line is built before the lock is taken; the lock then covers only the write, so lines of
    // different threads do not mix.
    const std::string line = RecordLine(request);
    std::lock_guard lock(_recordMutex);
    // Flushed per line, so a reader sees each request as soon as it was answered.
    _record << line << '\n' << std::flush;
}

} // namespace collector
