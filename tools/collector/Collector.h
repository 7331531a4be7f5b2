#pragma once
// A stand-in for the game's servers and the studio's view of what they receive: hands out a
// configuration collection on both configuration paths, accepts statistics and remote-log posts
// into the store, and shows the store on a page at "/" with a JSON API under "/api/". Every
// request but the page's may also be written to a record file as one JSON line.
#include "tools/collector/Access.h"
#include "tools/collector/Api.h"
#include "tools/collector/HttpServer.h"
#include "tools/collector/Store.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>

namespace collector {

struct CollectorOptions {
    std::filesystem::path ConfigDocument;
    std::filesystem::path Database = "collector.sqlite";
    std::uint64_t MaxDatabaseBytes = 256 * 1024 * 1024;
    // Written only when set.
    std::optional<std::filesystem::path> RecordFile;
    // Any address but a loopback one needs a token.
    std::string ListenAddress = "127.0.0.1";
    std::optional<std::string> Token;
    HttpLimits Limits;
};

class Collector {
public:
    // Throws StoreRefused for a store file it cannot use, std::invalid_argument for options that
    // do not go together, std::runtime_error for a record file it cannot write.
    explicit Collector(CollectorOptions options);

    // Binds the listening address on the port (0 picks a free one); returns the bound port.
    int Bind(int port);
    // Serves on threads of its own until Stop().
    void Start();
    void Stop();

    HttpResponse Handle(const HttpRequest& request);

    // {"method":..., "path": path with query, "headers": {...}, "body": ...}, one line.
    static std::string RecordLine(const HttpRequest& request);

private:
    // The game's endpoints and any other path but the page's: recorded, and kept when the game sent it.
    HttpResponse Receive(const HttpRequest& request);
    HttpResponse Configuration();
    void Record(const HttpRequest& request);

    CollectorOptions _options;
    Store _store;
    Access _access;
    Api _api;
    std::mutex _recordMutex;
    std::ofstream _record;
    // Last, so that it stops before what its handler uses goes.
    HttpServer _server;
};

} // namespace collector
