#pragma once
// A stand-in for the game's servers on loopback: hands out a configuration collection on both
// configuration paths, accepts statistics and remote-log posts, and records every request it
// receives as one JSON line. The recording a crash report carries is saved as a file of its own.
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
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
    // The recording a crash report's body carries after its "Recording of the level:" line, up
    // to its end line (or to the end of a body cut short); nullopt when it carries none.
    static std::optional<std::string> CrashRecording(const std::string& body);

private:
    void Record(const httplib::Request& request);
    // Saves the recording of a crash report next to the record file, as a file --replay takes.
    void SaveCrashRecording(const httplib::Request& request);

    CollectorOptions _options;
    httplib::Server _server;
    std::mutex _recordMutex;
    std::ofstream _record;
    int _savedRecordings = 0;
};

} // namespace collector
