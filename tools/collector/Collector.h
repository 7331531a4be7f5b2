#pragma once
// A stand-in for the game's servers on loopback: hands out a configuration collection on both
// configuration paths, accepts statistics and remote-log posts, and records every request it
// receives as one JSON line.
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

namespace collector {

struct CollectorOptions {
    std::filesystem::path ConfigDocument;
    std::filesystem::path RecordFile;
};

class Collector {
public:
    // Largest request body accepted; the game's statistics batches stay under 5 MiB.
    static constexpr std::size_t MaxBodyBytes = 8 * 1024 * 1024;

    explicit Collector(CollectorOptions options);

    // Binds 127.0.0.1 on the port (0 picks a free one) and returns the bound port, or -1.
    int Bind(int port);
    // Serves until Stop().
    void Listen();
    bool IsRunning() const;
    void Stop();

    // {"method":..., "path": path with query, "headers": {...}, "body": ...}, one line.
    static std::string RecordLine(const httplib::Request& request);

private:
    void Record(const httplib::Request& request);

    CollectorOptions _options;
    httplib::Server _server;
    std::mutex _recordMutex;
    std::ofstream _record;
};

} // namespace collector
